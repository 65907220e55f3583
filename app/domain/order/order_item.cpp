/*
 * Turns one order line into JSON and back through a single table, `kOrderItemFields`, which
 * decoding, encoding and equality share. Keys that don't map straight onto a member go through
 * small read and write helpers. Both readers fill the keys first and then run the same completion
 * step, which rebuilds the line's product and derives totals, sign and pending print choice.
 * Writing from a const line leaves it untouched, while the non-const form tidies the option groups
 * on the line itself beforehand. The rest makes fresh copies of a line and derives its display
 * texts and print colour.
 */
#include "app/domain/order/order_item.h"

#include "app/core/clock.h"
#include "app/core/common_color.h"
#include "app/core/record_fields.h"

#include <cmath>
#include <utility>

namespace brevane {

namespace {

const QString kPrint = QStringLiteral("Print");
const QString kHold = QStringLiteral("Hold");

// Only looks, so callers can skip copying or detaching a shared list when there is nothing to
// remove.
bool needsPrune(const QList<ProductOption> &groups)
{
    for (const ProductOption &g : groups) {
        if (g.items.isEmpty())
            return true;
        for (const ProductOptionItem &i : g.items) {
            if (!i.keepInLine)
                return true;
        }
    }
    return false;
}

void prune(QList<ProductOption> &groups)
{
    groups.removeIf([](const ProductOption &g) { return g.items.isEmpty(); });
    for (ProductOption &g : groups)
        g.items.removeIf([](const ProductOptionItem &i) { return !i.keepInLine; });
}

// The keys whose reading or writing needs more than their own member.

// A new line is numbered by the server: its turn and line go as null.
void readOrderTurn(OrderItem &it, const Json *v)
{
    record::read(it.orderTurn, "order_turn", v);
}

Json writeOrderTurn(const OrderItem &it)
{
    return it.isNew ? Json(nullptr) : Json(it.orderTurn);
}

void readOrderLine(OrderItem &it, const Json *v)
{
    record::read(it.orderLine, "order_line", v);
}

Json writeOrderLine(const OrderItem &it)
{
    return it.isNew ? Json(nullptr) : Json(it.orderLine);
}

// The server's product object is checked but not kept: the line's own keys rebuild it.
void checkProduct(OrderItem &, const Json *v)
{
    // Decoded into a local that ends with the function: the read matters only for the error it
    // raises on a malformed product.
    std::optional<Product> product;
    record::read(product, "product", v);
}

Json orderTimeOrNow(const QString &time)
{
    // The current local time goes into the JSON only, not into the line, so a line without a time
    // encoded at 09:59 and again at 10:00 sends "0959", then "1000".
    return json::str(time.isEmpty()
                         ? Clock::instance().now().toLocalTime().toString(QStringLiteral("HHmm"))
                         : time);
}

// Option groups are known to the server only through topping lines and halves: read, they are
// checked, then dropped; a half-and-half line sends none.
void checkOptionGroups(OrderItem &, const Json *v)
{
    QList<ProductOption> groups;
    record::read(groups, "nested_toppings", v);
}

Json writeOptionGroups(const OrderItem &it)
{
    if (it.isHalf)
        return Json::array();
    // The usual case writes the line's own list without making a copy.
    if (!needsPrune(it.toppings))
        return record::write(it.toppings);
    // The line is const here, so the pruning works on a copy and the line keeps its groups.
    QList<ProductOption> groups = it.toppings;
    prune(groups);
    return record::write(groups);
}

// What the server is to do with the line: "__all__" for a new line, "printout" or null for a
// sent line whose print choice changed or that was never printed, else false.
Json writeIsNew(const OrderItem &it)
{
    if (it.isNew)
        return "__all__";
    // A sent line going from "Hold" to "Print" gives "printout", and from "Print" to "Hold" null;
    // with the choice unchanged and a print status present the answer is false. A status holding
    // the text "Null" counts as present, since only a missing value satisfies the second test.
    if (it.printout != it.printoutTemp || !it.printStatus)
        return it.printoutTemp == kPrint ? Json("printout") : Json(nullptr);
    return false;
}

// The name as the line's product has it.
void readMenuName(OrderItem &it, const Json *v)
{
    record::read(it.menuName, "menu_name", v, record::Required);
}

Json writeMenuName(const OrderItem &it)
{
    // The name comes from the product, not from `menuName`. A decoded line sends back the name it
    // was read with because `completeDecodedLine` copies it into the product; a line without a
    // product sends null.
    return it.product ? json::str(it.product->name) : Json(nullptr);
}

// The server holds the print choice; the one pending on this terminal is sent.
void readPrintout(OrderItem &it, const Json *v)
{
    record::read(it.printout, "printout", v);
}

Json writePrintout(const OrderItem &it)
{
    return json::str(it.printoutTemp);
}

// Who ordered the line; a line given back without it (no key, null or an empty text) reads as
// "0", not known.
void readOrderBy(OrderItem &it, const Json *v)
{
    // The order of the tests matters: the pointer is checked before it is used, and the text is
    // fetched only once the value is known to be a string. `orderByKnown` then tells this
    // filled-in "0" from a "0" the server really sent.
    if (!v || v->is_null() || (v->is_string() && v->get_ref<const std::string &>().empty())) {
        it.orderBy = QStringLiteral("0");
        it.orderByKnown = false;
        return;
    }
    record::read(it.orderBy, "order_by", v);
    it.orderByKnown = true;
}

Json writeOrderBy(const OrderItem &it)
{
    return record::write(it.orderBy);
}

Json writeReasonCode(const OrderItem &it)
{
    return json::str(it.reasonMessage ? it.reasonMessage->reasonCode : QString());
}

} // namespace

// A `custom` entry with nullptr for one side works in one direction: "product" is only read,
// "is_new" and "reason_code" are only written. The `local` entries at the end have no JSON key and
// are listed so that equality takes them in.
BREVANE_RECORD_FIELDS(
    kOrderItemFields, field(&OrderItem::storeId, "store_code"),
    field(&OrderItem::primaryPosId, "primary_pos_code"), field(&OrderItem::posId, "pos_code"),
    field(&OrderItem::date, "open_date"), field(&OrderItem::orderCode, "order_sequence"),
    custom<OrderItem>("order_turn", readOrderTurn, writeOrderTurn),
    custom<OrderItem>("order_line", readOrderLine, writeOrderLine),
    custom<OrderItem>("product", checkProduct, nullptr), field(&OrderItem::genSequence, "geneseq"),
    field(&OrderItem::productType, "meisaikb"), field(&OrderItem::productParentId, "parent_code"),
    field(&OrderItem::subOrderLine, "smenucd"), field(&OrderItem::quantity, "quantity", Required),
    field(&OrderItem::price, "price", Required),
    field(&OrderItem::priceExcludeVat, "price_exclude_vat"),
    field(&OrderItem::totalPrice, "total_price"),
    field(&OrderItem::totalPriceExcludeVat, "total_price_exclude_vat"),
    field(&OrderItem::orderTime, "order_time").writeWith(orderTimeOrNow),
    field(&OrderItem::printStatus, "print_status"), field(&OrderItem::printkb, "printkb"),
    field(&OrderItem::menuCode, "menu_code", Required),
    field(&OrderItem::isHalf, "is_half", Compared),
    field(&OrderItem::taxType, "tax_type", Required | Compared),
    custom<OrderItem>("nested_toppings", checkOptionGroups, writeOptionGroups),
    field(&OrderItem::translate, "translate"), custom<OrderItem>("is_new", nullptr, writeIsNew),
    custom<OrderItem>("menu_name", readMenuName, writeMenuName),
    field(&OrderItem::totalDiscount, "total_discount"),
    field(&OrderItem::totalDiscountExcludeVat, "total_discount_exclude_vat"),
    custom<OrderItem>("order_by", readOrderBy, writeOrderBy),
    field(&OrderItem::promotions, "promotions"), field(&OrderItem::menuType, "menu_type"),
    custom<OrderItem>("printout", readPrintout, writePrintout),
    field(&OrderItem::toppingItems, "toppings", Compared),
    field(&OrderItem::toppingType, "topping_type"),
    field(&OrderItem::comments, "comments", Compared), field(&OrderItem::comment, "comment"),
    field(&OrderItem::leftTopping, "nested_left"), field(&OrderItem::rightTopping, "nested_right"),
    field(&OrderItem::fromOrderTurn, "from_order_turn"),
    field(&OrderItem::fromOrderLine, "from_order_line"),
    field(&OrderItem::taxCode, "tax_code", Required),
    field(&OrderItem::taxName, "tax_name", Required), field(&OrderItem::taxValue, "tax_value"),
    field(&OrderItem::totalTax, "total_tax"),
    field(&OrderItem::totalTaxExclude, "total_tax_exclude"),
    field(&OrderItem::totalDiscountIncludeVATForItemDics, "total_discount_itemdics"),
    field(&OrderItem::totalDiscountExcludeVATForItemDics, "total_discount_exclude_vat_itemdics"),
    field(&OrderItem::toppingGroupId, "topping_gyono"),
    field(&OrderItem::aboveShortName, "above_short_name"),
    field(&OrderItem::belowShortName, "below_short_name"),
    field(&OrderItem::hasLevel2, "has_level_2"), field(&OrderItem::barcd, "barcd"),
    field(&OrderItem::combinedMenuCode, "combined_menucd"),
    field(&OrderItem::serviceFlag, "service_flag"),
    field(&OrderItem::totalServiceCharge, "total_service_charge"),
    field(&OrderItem::totalServiceChargeExcludeVat, "total_service_charge_exclude_vat"),
    field(&OrderItem::serviceChargeVat, "service_charge_vat"),
    custom<OrderItem>("reason_code", nullptr, writeReasonCode),
    local(&OrderItem::product, Compared), local(&OrderItem::toppings, Compared))

namespace {

// What a line read from the server holds beside its keys.
void completeDecodedLine(OrderItem &it)
{
    const double p = it.price;
    // Runs after all keys are read, since the product is built from them. Each decoded line gets a
    // product object of its own.
    auto product = std::make_shared<Product>();
    product->code = it.menuCode;
    product->name = it.menuName;
    product->price = p;
    product->taxType = it.taxType;
    product->toppingType = it.toppingType;
    product->taxCode = it.taxCode;
    product->taxName = it.taxName;
    product->taxValue = it.taxValue;
    it.product = std::move(product);

    // Replaces the server's total: a price of 500 and a quantity of 3 give 1500. A quantity below
    // zero marks a reduction line; zero does not.
    it.totalPrice = p * static_cast<double>(it.quantity);
    it.isNegative = it.quantity < 0;
    // A server that has not worked out the prices without tax sends 0 or a stray fraction; a real
    // amount (negative ones of reduction lines included) is kept.
    if (std::abs(it.priceExcludeVat) < 1)
        it.priceExcludeVat = p;
    // Falls back on the total computed just above, so it must come after it. With a price of 500,
    // a quantity of -2 and 0.4 received, the result is -1000.
    if (std::abs(it.totalPriceExcludeVat) < 1)
        it.totalPriceExcludeVat = it.totalPrice;
    // Starting equal to the server's choice means no change is pending; otherwise `writeIsNew`
    // would report one for an untouched line.
    it.printoutTemp = it.printout;
}

} // namespace

OrderItem OrderItem::fromJson(const Json &j)
{
    OrderItem it = record::decode<OrderItem>(j, kOrderItemFields);
    completeDecodedLine(it);
    return it;
}

bool OrderItem::readJsonText(json::TextReader &in, OrderItem &out, int depth)
{
    // On false the completion step has not run, so `out` has no rebuilt product or derived totals
    // from this read and must not be used as a line.
    if (!record::decodeText(in, kOrderItemFields, out, depth))
        return false;
    completeDecodedLine(out);
    return true;
}

// Goes down through the topping lines at every depth. The check before pruning avoids detaching a
// list of groups shared with another copy of the line.
void OrderItem::pruneOptionGroups()
{
    if (needsPrune(toppings))
        prune(toppings);
    for (OrderItem &child : toppingItems)
        child.pruneOptionGroups();
}

Json OrderItem::toJson()
{
    pruneOptionGroups();
    // The const view selects the other overload; without it this function would call itself
    // without end.
    return std::as_const(*this).toJson();
}

Json OrderItem::toJson() const
{
    return record::encode(*this, kOrderItemFields);
}

// Copies all members, then replaces the nested lists with copies made element by element; the
// product stays the same shared object. A new quantity changes `quantity` alone: a line of 3 at
// 500 copied with quantity 1 still carries a total of 1500 until `setTotalsFromQuantity` is run on
// it.
OrderItem OrderItem::copyWith(std::optional<qint64> newQuantity) const
{
    OrderItem c = *this;
    if (newQuantity)
        c.quantity = *newQuantity;
    c.toppings.clear();
    c.toppings.reserve(toppings.size());
    for (const ProductOption &g : toppings)
        c.toppings.append(g.copyWith());
    c.toppingItems.clear();
    c.toppingItems.reserve(toppingItems.size());
    // Topping lines are copied without a quantity, so they keep their own even when the parent's
    // is replaced.
    for (const OrderItem &t : toppingItems)
        c.toppingItems.append(t.copyWith());
    // Discount results, topping group labels, the comment and the selection mark belong to the
    // original line and start blank on the copy. The promotions are not cleared.
    c.totalDiscountIncludeVATForItemDics = 0;
    c.totalDiscountExcludeVATForItemDics = 0;
    c.toppingGroupId.reset();
    c.aboveShortName.reset();
    c.belowShortName.reset();
    c.hasLevel2 = false;
    c.totalDiscount = 0;
    c.totalDiscountExcludeVat = 0;
    c.comment.clear();
    c.selectedHasPromotion = false;
    return c;
}

QString OrderItem::orderNo() const
{
    return QString::number(orderTurn) + QLatin1Char('-') + QString::number(orderLine);
}

QStringList OrderItem::displayToppingTitleArrow() const
{
    QStringList rows;
    const auto service = [](bool flag) { return flag ? QStringLiteral("[S] ") : QString(); };
    // Option groups are listed only for a new line; a sent line, or a new one without groups,
    // shows its topping lines instead.
    if (isNew && !toppings.isEmpty()) {
        for (const ProductOption &g : toppings) {
            for (const ProductOptionItem &i : g.items)
                rows.append(QStringLiteral("      >>>") + service(i.serviceFlag) + i.name +
                            QStringLiteral(", "));
        }
        return rows;
    }
    const auto row = [&service](const QString &arrow, const OrderItem &t) {
        return arrow + service(t.serviceFlag) + QLatin1Char('x') + QString::number(t.quantity) +
               QLatin1Char(' ') + t.menuName;
    };
    // Two levels are shown, the deeper one with the longer arrow; anything below that is left out.
    // Two units of a first-level topping named Cheese read "    >>x2 Cheese", with "[S] " before
    // the "x" when its service flag is set.
    for (const OrderItem &t : toppingItems) {
        rows.append(row(QStringLiteral("    >>"), t));
        for (const OrderItem &tt : t.toppingItems)
            rows.append(row(QStringLiteral("      >>>"), tt));
    }
    return rows;
}

QString OrderItem::displayReasonMessage() const
{
    // A reason is shown only on a reduction line, even if another line carries one.
    if (!isNegative || !reasonMessage)
        return {};
    return reasonMessage->reasonDetail;
}

QRgb OrderItem::getColorPrintout() const
{
    if (printoutTemp == kHold)
        return getColorByPrint();
    // For "Print" just two statuses have a colour of their own. Other statuses, a missing one and
    // an unknown print choice all fall through to the last return.
    if (printoutTemp == kPrint) {
        if (printStatus == QLatin1String("NotPrintedYet"))
            return OrderePrintStatus::notPrintedYet;
        if (printStatus == QLatin1String("Null"))
            return OrderePrintStatus::other;
    }
    return OrderePrintStatus::error;
}

// Only entries marked `Compared` count, so two lines that differ just in quantity, price or turn
// are equal.
BREVANE_RECORD_EQUALITY(OrderItem, kOrderItemFields)

} // namespace brevane
