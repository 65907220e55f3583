#include "app/domain/catalog/product.h"
#include "app/domain/domain_log.h"

#include "app/domain/catalog/base_child_category.h"

#include <QDebug>

namespace brevane {

namespace {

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

Product Product::fromJson(const Json &j)
{
    Product p;
    p.name = json::reqString(j, "menu_name");
    p.code = json::reqString(j, "menu_code");
    p.row = json::reqInt(j, "row");
    p.column = json::reqInt(j, "column");
    p.color = json::optSharedString(j, "color");
    p.aboveShortName = json::reqString(j, "above_short_name");
    p.belowShortName = json::reqString(j, "below_short_name");
    p.txtColor = json::optSharedString(j, "text_color");
    p.zIndex = json::optInt(j, "z_index", 99);
    p.price = json::optDouble(j, "price");
    p.taxType = json::optSharedString(j, "tax_type");
    p.toppingType = json::optSharedString(j, "topping_type");
    p.toppings = json::optList<ProductOption>(j, "toppings", &ProductOption::fromJson);
    p.translate = json::optString(j, "translate");
    p.remainingQuantity = json::nullableInt(j, "remaining_quantity");
    p.isPriceChange = json::optBool(j, "price_change_flag");
    p.taxCode = json::optSharedString(j, "tax_code");
    p.taxName = json::optSharedString(j, "tax_name");
    p.taxValue = json::optDouble(j, "tax_value");
    p.barcd = json::optString(j, "barcd");
    p.serviceFlag = json::optBool(j, "service_flag");
    p.display = true;
    p.isSoldOut = p.remainingQuantity == 0;
    return p;
}

Json Product::toJson() const
{
    Json j = Json::object();
    j["menu_name"] = json::str(name);
    j["menu_code"] = json::str(code);
    j["row"] = row;
    j["column"] = column;
    j["color"] = json::str(color);
    j["above_short_name"] = json::str(aboveShortName);
    j["below_short_name"] = json::str(belowShortName);
    j["text_color"] = json::str(txtColor);
    j["z_index"] = zIndex;
    j["price"] = price;
    j["tax_type"] = json::str(taxType);
    j["topping_type"] = json::str(toppingType);
    j["toppings"] = json::list(toppings, [](const ProductOption &o) { return o.toJson(); });
    j["translate"] = json::str(translate);
    j["remaining_quantity"] = json::nullable(remainingQuantity);
    j["price_change_flag"] = isPriceChange;
    j["tax_code"] = json::str(taxCode);
    j["tax_name"] = json::str(taxName);
    j["tax_value"] = taxValue;
    j["barcd"] = json::str(barcd);
    j["service_flag"] = serviceFlag;
    return j;
}

QString Product::toString() const
{
    return QString::fromStdString(toJson().dump());
}

std::optional<Product> Product::clone() const
{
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

double Product::taxFee() const
{
    return isPriceAfterTax() ? 1.0 + taxValue / 100.0 : 1.0;
}

double Product::valueIncludeTax(double x) const
{
    if (taxType == QLatin1String("price_before_tax"))
        return x * taxValue / 100.0;
    return 0.0;
}

double Product::valueExcludeTax(double x) const
{
    // The amount already holds the tax at the product's own rate.
    if (isPriceAfterTax())
        return x - x / (1.0 + taxValue / 100.0);
    return 0.0;
}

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

void Product::decreaseRemainingQty()
{
    if (remainingQuantity && *remainingQuantity > 0)
        --*remainingQuantity;
}

bool Product::filterByText(const QString &query) const
{
    return aboveShortName.toLower().contains(query) || belowShortName.toLower().contains(query) ||
           name.toLower().contains(query) || barcd.toLower().contains(query);
}

} // namespace brevane
