#include "app/domain/order/order_item.h"

#include "app/core/clock.h"
#include "app/core/common_color.h"
#include "app/domain/order/object_writer.h"

#include <QHashFunctions>

#include <cmath>

namespace brevane {

namespace {

const QString kPrint = QStringLiteral("Print");
const QString kHold = QStringLiteral("Hold");

template <class T, class Decode>
QList<T> objectList(const Json &j, const char *key, Decode &&decode)
{
    return json::optList<T>(j, key, [key, &decode](const Json &e) {
        if (!e.is_object())
            json::wrongKind(key, "object", e);
        return decode(e);
    });
}

std::optional<ProductOption> optionGroup(const Json &j, const char *key)
{
    return json::optRecord<ProductOption>(j, key, ProductOption::fromJson);
}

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

Json groupsJson(const QList<ProductOption> &groups)
{
    return json::list(groups, [](const ProductOption &g) { return g.toJson(); });
}

Json nullableGroup(const std::optional<ProductOption> &g)
{
    return g ? g->toJson() : Json(nullptr);
}

QString nowHhmm()
{
    return Clock::instance().now().toLocalTime().toString(QStringLiteral("HHmm"));
}

} // namespace

OrderItem OrderItem::fromJson(const Json &j)
{
    OrderItem it;
    it.storeId = json::optString(j, "store_code");
    it.primaryPosId = json::optString(j, "primary_pos_code");
    it.posId = json::optString(j, "pos_code");
    it.date = json::optString(j, "open_date");
    it.orderCode = json::optInt(j, "order_sequence");
    it.orderTurn = json::optInt(j, "order_turn");
    it.orderLine = json::optInt(j, "order_line");
    // The server's product object is checked but not kept: the line's own keys rebuild it.
    (void)json::optRecord<Product>(j, "product", Product::fromJson);
    it.genSequence = json::optString(j, "geneseq");
    it.productType = json::optString(j, "meisaikb");
    it.productParentId = json::optString(j, "parent_code");
    it.subOrderLine = json::optString(j, "smenucd");
    it.quantity = json::reqInt(j, "quantity");
    it.priceExcludeVat = json::optDouble(j, "price_exclude_vat");
    it.totalPriceExcludeVat = json::optDouble(j, "total_price_exclude_vat");
    (void)json::optDouble(j, "total_price"); // recomputed below
    it.orderTime = json::optString(j, "order_time");
    it.printStatus = json::nullableString(j, "print_status");
    it.printkb = json::optString(j, "printkb", QStringLiteral("0"));
    it.menuCode = json::reqString(j, "menu_code");
    it.isHalf = json::optBool(j, "is_half");
    it.taxType = json::reqString(j, "tax_type");
    // Option groups are known to the server only through topping lines and halves: checked,
    // then dropped.
    (void)objectList<ProductOption>(j, "nested_toppings", ProductOption::fromJson);
    it.translate = json::optString(j, "translate");
    it.menuName = json::reqString(j, "menu_name");
    it.totalDiscount = json::optDouble(j, "total_discount");
    it.totalDiscountExcludeVat = json::optDouble(j, "total_discount_exclude_vat");
    it.orderBy = json::optString(j, "order_by", QStringLiteral("0"));
    it.promotions = objectList<PromotionPtr>(j, "promotions", [](const Json &e) {
        return std::make_shared<Promotion>(Promotion::fromJson(e));
    });
    it.menuType = json::optString(j, "menu_type", QStringLiteral("0"));
    it.printout = json::optString(j, "printout", kPrint);
    it.toppingItems = objectList<OrderItem>(j, "toppings", OrderItem::fromJson);
    it.toppingType = json::optString(j, "topping_type");
    it.comments = objectList<Comment>(j, "comments", Comment::fromJson);
    it.comment = json::optString(j, "comment");
    it.leftTopping = optionGroup(j, "nested_left");
    it.rightTopping = optionGroup(j, "nested_right");
    it.fromOrderTurn = json::optInt(j, "from_order_turn");
    it.fromOrderLine = json::optInt(j, "from_order_line");
    it.taxCode = json::reqString(j, "tax_code");
    it.taxName = json::reqString(j, "tax_name");
    it.taxValue = json::optDouble(j, "tax_value");
    it.totalTax = json::optDouble(j, "total_tax");
    it.totalTaxExclude = json::optDouble(j, "total_tax_exclude");
    it.totalDiscountIncludeVATForItemDics = json::optDouble(j, "total_discount_itemdics");
    it.totalDiscountExcludeVATForItemDics =
        json::optDouble(j, "total_discount_exclude_vat_itemdics");
    it.toppingGroupId = json::nullableInt(j, "topping_gyono");
    it.aboveShortName = json::nullableString(j, "above_short_name");
    it.belowShortName = json::nullableString(j, "below_short_name");
    it.hasLevel2 = json::optBool(j, "has_level_2");
    it.barcd = json::optString(j, "barcd");
    it.combinedMenuCode = json::optString(j, "combined_menucd");
    it.serviceFlag = json::optBool(j, "service_flag");
    it.totalServiceCharge = json::optDouble(j, "total_service_charge");
    it.totalServiceChargeExcludeVat = json::optDouble(j, "total_service_charge_exclude_vat");
    it.serviceChargeVat = json::optDouble(j, "service_charge_vat");

    const Json *priceValue = json::find(j, "price");
    if (!priceValue || priceValue->is_null())
        json::missing("price");
    const double p = json::numberValue("price", *priceValue);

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

    it.isNew = false;
    it.selected = false;
    it.selectedHasPromotion = false;
    it.totalPrice = p * static_cast<double>(it.quantity);
    it.price = p;
    it.isNegative = it.quantity < 0;
    // A server that has not worked out the prices without tax sends 0 or a stray fraction; a real
    // amount (negative ones of reduction lines included) is kept.
    if (std::abs(it.priceExcludeVat) < 1)
        it.priceExcludeVat = p;
    if (std::abs(it.totalPriceExcludeVat) < 1)
        it.totalPriceExcludeVat = it.totalPrice;
    it.printoutTemp = it.printout;
    return it;
}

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
    return encode(toppings);
}

Json OrderItem::toJson() const
{
    if (!needsPrune(toppings))
        return encode(toppings);
    QList<ProductOption> groups = toppings;
    prune(groups);
    return encode(groups);
}

Json OrderItem::encode(const QList<ProductOption> &groups) const
{
    Json isNewValue = false;
    Json turn = orderTurn;
    Json line = orderLine;
    if (isNew) {
        // The server numbers a new line.
        isNewValue = "__all__";
        turn = nullptr;
        line = nullptr;
    } else if (printout != printoutTemp || !printStatus) {
        isNewValue = printoutTemp == kPrint ? Json("printout") : Json(nullptr);
    }

    ObjectWriter w(58);
    w.add("store_code", json::str(storeId))
        .add("primary_pos_code", json::str(primaryPosId))
        .add("pos_code", json::str(posId))
        .add("open_date", json::str(date))
        .add("order_sequence", orderCode)
        .add("order_turn", std::move(turn))
        .add("order_line", std::move(line))
        .add("geneseq", json::str(genSequence))
        .add("meisaikb", json::str(productType))
        .add("parent_code", json::str(productParentId))
        .add("smenucd", json::str(subOrderLine))
        .add("quantity", quantity)
        .add("price", price)
        .add("price_exclude_vat", priceExcludeVat)
        .add("total_price", totalPrice)
        .add("total_price_exclude_vat", totalPriceExcludeVat)
        .add("order_time", json::str(orderTime.isEmpty() ? nowHhmm() : orderTime))
        .add("print_status", json::nullable(printStatus))
        .add("printkb", json::str(printkb))
        .add("menu_code", json::str(menuCode))
        .add("is_half", isHalf)
        .add("tax_type", json::str(taxType))
        .add("nested_toppings", isHalf ? Json::array() : groupsJson(groups))
        .add("translate", json::str(translate))
        .add("is_new", std::move(isNewValue))
        .add("menu_name", product ? json::str(product->name) : Json(nullptr))
        .add("total_discount", totalDiscount)
        .add("total_discount_exclude_vat", totalDiscountExcludeVat)
        .add("order_by", json::str(orderBy))
        .add("promotions",
             json::list(promotions, [](const PromotionPtr &p) { return p->toJson(); }))
        .add("menu_type", json::str(menuType))
        .add("printout", json::str(printoutTemp))
        .add("toppings", json::list(toppingItems, [](const OrderItem &c) { return c.toJson(); }))
        .add("topping_type", json::str(toppingType))
        .add("comments", json::list(comments, [](const Comment &c) { return c.toJson(); }))
        .add("comment", json::str(comment))
        .add("nested_left", nullableGroup(leftTopping))
        .add("nested_right", nullableGroup(rightTopping))
        .add("from_order_turn", fromOrderTurn)
        .add("from_order_line", fromOrderLine)
        .add("tax_code", json::str(taxCode))
        .add("tax_name", json::str(taxName))
        .add("tax_value", taxValue)
        .add("total_tax", totalTax)
        .add("total_tax_exclude", totalTaxExclude)
        .add("total_discount_itemdics", totalDiscountIncludeVATForItemDics)
        .add("total_discount_exclude_vat_itemdics", totalDiscountExcludeVATForItemDics)
        .add("topping_gyono", json::nullable(toppingGroupId))
        .add("above_short_name", json::nullable(aboveShortName))
        .add("below_short_name", json::nullable(belowShortName))
        .add("has_level_2", hasLevel2)
        .add("barcd", json::str(barcd))
        .add("combined_menucd", json::str(combinedMenuCode))
        .add("service_flag", serviceFlag)
        .add("total_service_charge", totalServiceCharge)
        .add("total_service_charge_exclude_vat", totalServiceChargeExcludeVat)
        .add("service_charge_vat", serviceChargeVat)
        .add("reason_code", json::str(reasonMessage ? reasonMessage->reasonCode : QString()));
    return w.take();
}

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
    for (const OrderItem &t : toppingItems)
        c.toppingItems.append(t.copyWith());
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
    for (const OrderItem &t : toppingItems) {
        rows.append(row(QStringLiteral("    >>"), t));
        for (const OrderItem &tt : t.toppingItems)
            rows.append(row(QStringLiteral("      >>>"), tt));
    }
    return rows;
}

QString OrderItem::displayReasonMessage() const
{
    if (!isNegative || !reasonMessage)
        return {};
    return reasonMessage->reasonDetail;
}

QRgb OrderItem::getColorPrintout() const
{
    if (printoutTemp == kHold)
        return getColorByPrint();
    if (printoutTemp == kPrint) {
        if (printStatus == QLatin1String("NotPrintedYet"))
            return OrderePrintStatus::notPrintedYet;
        if (printStatus == QLatin1String("Null"))
            return OrderePrintStatus::other;
    }
    return OrderePrintStatus::error;
}

bool OrderItem::operator==(const OrderItem &o) const
{
    const bool sameProduct =
        (!product && !o.product) || (product && o.product && *product == *o.product);
    return sameProduct && isHalf == o.isHalf && taxType == o.taxType && toppings == o.toppings &&
           comments == o.comments && toppingItems == o.toppingItems;
}

size_t qHash(const OrderItem &item, size_t seed)
{
    size_t h = qHashMulti(seed, item.isHalf, item.taxType,
                          qHashRange(item.toppings.cbegin(), item.toppings.cend()),
                          qHashRange(item.comments.cbegin(), item.comments.cend()));
    h = qHashMulti(h, item.product ? qHash(*item.product) : size_t(0x5bd1e995));
    for (const OrderItem &t : item.toppingItems)
        h = qHashMulti(h, qHash(t));
    return h;
}

} // namespace brevane
