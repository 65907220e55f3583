/*
 * Turns product records into menu cells and back, and works out their labels, taxes, stock and
 * search matches. Decoding runs through one field table and then derives the two flags the table
 * leaves out, display and isSoldOut; clone() takes the same path through JSON text. The tax
 * functions each act on a single tax type and give a neutral 0 or 1 for the others.
 */
#include "app/domain/catalog/product.h"
#include "app/domain/domain_log.h"

#include "app/core/record_fields.h"
#include "app/domain/catalog/base_child_category.h"

#include <QDebug>

namespace brevane {

namespace {

// Compares whole comma-separated parts without trimming them: "show,noShow" lists "show", but
// "showAndChoose" does not, although it starts with the same letters.
bool listsMode(const QString &modes, QLatin1String mode)
{
    if (modes.isEmpty())
        return false;
    for (const QStringView part : QStringView(modes).split(QLatin1Char(','))) {
        if (part == mode)
            return true;
    }
    return false;
}

} // namespace

// Name, code, price and option groups decide equality; stock, tax and grid position do not. A
// member without an entry here is lost in toJson() and therefore in clone() too.
BREVANE_RECORD_FIELDS(
    kProductFields, field(&Product::name, "menu_name", Required | Compared),
    field(&Product::code, "menu_code", Required | Compared), field(&Product::row, "row", Required),
    field(&Product::column, "column", Required), field(&Product::color, "color", Shared),
    field(&Product::aboveShortName, "above_short_name", Required),
    field(&Product::belowShortName, "below_short_name", Required),
    field(&Product::txtColor, "text_color", Shared),
    field(&Product::zIndex, "z_index", Optional, 99), field(&Product::price, "price", Compared),
    field(&Product::taxType, "tax_type", Shared),
    field(&Product::toppingType, "topping_type", Shared),
    field(&Product::toppings, "toppings", Compared), field(&Product::translate, "translate"),
    field(&Product::remainingQuantity, "remaining_quantity"),
    field(&Product::isPriceChange, "price_change_flag"),
    field(&Product::taxCode, "tax_code", Shared), field(&Product::taxName, "tax_name", Shared),
    field(&Product::taxValue, "tax_value"), field(&Product::barcd, "barcd"),
    field(&Product::serviceFlag, "service_flag"))

Product Product::fromJson(const Json &j)
{
    Product p = record::decode<Product>(j, kProductFields);
    p.display = true;
    // An absent quantity is not equal to 0, so a product whose stock is not counted is never
    // decoded as sold out.
    p.isSoldOut = p.remainingQuantity == 0;
    return p;
}

Json Product::toJson() const
{
    return record::encode(*this, kProductFields);
}

BREVANE_RECORD_EQUALITY(Product, kProductFields)

QString Product::toString() const
{
    return QString::fromStdString(toJson().dump());
}

std::optional<Product> Product::clone() const
{
    // Encoding, parsing and decoding can each throw; any standard exception ends here as a log
    // line and an empty result, so callers must test the result before using it.
    try {
        return fromJson(Json::parse(toJson().dump()));
    } catch (const std::exception &e) {
        qCDebug(lcDomain) << "Product" << code << "could not be copied:" << e.what();
        return std::nullopt;
    }
}

Product Product::placeholder(qint64 row, qint64 column)
{
    Product p;
    const QString key = QString::number(row) + QString::number(column);
    p.code = key;
    p.name = key;
    p.row = row;
    p.column = column;
    p.aboveShortName = QStringLiteral("above");
    p.belowShortName = QStringLiteral("below");
    // This flag, not the filler texts above, tells an empty cell from a real product.
    p.display = false;
    p.taxCode = QStringLiteral("01");
    p.taxName = QStringLiteral("Reduced");
    p.taxValue = 8;
    return p;
}

QColor Product::buttonColor() const
{
    return BaseChildCategory::buttonColor(color);
}

QColor Product::textColor() const
{
    return BaseChildCategory::textColor(txtColor);
}

QString Product::displayName(const QString &mode) const
{
    if (mode == QLatin1String("above_short_name"))
        return aboveShortName;
    if (mode == QLatin1String("below_short_name"))
        return belowShortName;
    if (mode == QLatin1String("short_name"))
        return aboveShortName + QLatin1Char(' ') + belowShortName;
    return name;
}

bool Product::isShowAndChoose() const
{
    return listsMode(toppingType, QLatin1String("showAndChoose"));
}

bool Product::isShow() const
{
    return listsMode(toppingType, QLatin1String("show"));
}

bool Product::isNoShow() const
{
    // The whole text, not split: a product listing several modes is not "noShow".
    return toppingType.isEmpty() || toppingType == QLatin1String("noShow");
}

// The divisor that takes a tax-included amount back to its net value: at a taxValue of 8 it is
// 1.08, and 108 / 1.08 = 100.
double Product::taxFee() const
{
    return isPriceAfterTax() ? 1.0 + taxValue / 100.0 : 1.0;
}

// taxValue is a percentage, so 200 at 8 gives 200 * 8 / 100 = 16.
double Product::valueIncludeTax(double x) const
{
    if (taxType == QLatin1String("price_before_tax"))
        return x * taxValue / 100.0;
    return 0.0;
}

// Subtracts the net part from the amount: 108 at 8 gives 108 - 108 / 1.08 = 8.
double Product::valueExcludeTax(double x) const
{
    // The amount already holds the tax at the product's own rate.
    if (isPriceAfterTax())
        return x - x / (1.0 + taxValue / 100.0);
    return 0.0;
}

// Works as a toggle. The flag and the stock change together so that they agree with the rule in
// fromJson() and survive a clone(). A stock of 5 becomes 0 on the first call and uncounted on the
// second; the 5 is not restored.
void Product::soldOut()
{
    isSoldOut = !isSoldOut;
    if (isSoldOut)
        remainingQuantity = 0;
    else
        remainingQuantity.reset();
}

void Product::increaseRemainingQty(qint64 qty)
{
    if (remainingQuantity)
        *remainingQuantity += qty;
}

// Stops at 0 and leaves an uncounted stock absent.
void Product::decreaseRemainingQty()
{
    if (remainingQuantity && *remainingQuantity > 0)
        --*remainingQuantity;
}

// Only the product's texts are lowered here, so a query with capitals would miss them. An empty
// query matches every product.
bool Product::filterByText(const QString &query) const
{
    return aboveShortName.toLower().contains(query) || belowShortName.toLower().contains(query) ||
           name.toLower().contains(query) || barcd.toLower().contains(query);
}

} // namespace brevane
