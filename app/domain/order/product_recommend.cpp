#include "app/domain/order/product_recommend.h"

#include "app/core/file_reader.h"
#include "app/core/uuid.h"

namespace brevane {

namespace {

// Recommended products are sold at the reduced rate.
const QString kTaxCode = QStringLiteral("01");
const QString kTaxName = QStringLiteral("Reduced");
constexpr double kTaxValue = 8;

} // namespace

ProductRecommend ProductRecommend::fromJson(const Json &j)
{
    ProductRecommend p;
    if (const Json *v = json::find(j, "id"))
        p.id = *v;
    p.menucd = json::optString(j, "menucd");
    p.bumoncd = json::optString(j, "bumoncd");
    p.bunruicd = json::optString(j, "bunruicd");
    p.menunm = json::optString(j, "menunm");
    p.totalBought = json::optInt(j, "total_bought");
    p.menuName = json::optString(j, "menu_name");
    p.imagePath = json::optString(j, "image_path");
    p.allergycds = json::optStringList(j, "allergycds");
    p.stuckb = json::optString(j, "stuckb");
    p.baika = json::optDouble(j, "baika");
    p.quantity = json::optInt(j, "quantity");
    return p;
}

Json ProductRecommend::toJson() const
{
    Json j = Json::object();
    j["id"] = id;
    j["menucd"] = json::str(menucd);
    j["bumoncd"] = json::str(bumoncd);
    j["bunruicd"] = json::str(bunruicd);
    j["menunm"] = json::str(menunm);
    j["total_bought"] = totalBought;
    j["menu_name"] = json::str(menuName);
    j["image_path"] = json::str(imagePath);
    j["allergycds"] = json::stringList(allergycds);
    j["stuckb"] = json::str(stuckb);
    j["baika"] = baika;
    j["quantity"] = quantity;
    return j;
}

ProductRecommend ProductRecommend::copyWiths(std::optional<qint64> newQuantity) const
{
    ProductRecommend p = *this;
    if (newQuantity)
        p.quantity = *newQuantity;
    return p;
}

QString ProductRecommend::taxType() const
{
    if (stuckb == QLatin1String("1"))
        return QStringLiteral("price_before_tax");
    if (stuckb == QLatin1String("2"))
        return QStringLiteral("price_after_tax");
    return QStringLiteral("no_tax");
}

OrderItem ProductRecommend::orderItem() const
{
    const QString tax = taxType();

    auto product = std::make_shared<Product>();
    product->code = menucd;
    product->name = menunm;
    product->aboveShortName = menunm;
    product->price = baika;
    product->taxType = tax;
    product->taxCode = kTaxCode;
    product->taxName = kTaxName;
    product->taxValue = kTaxValue;

    OrderItem line;
    line.menuCode = menucd;
    line.quantity = quantity;
    line.isHalf = false;
    line.taxType = tax;
    line.isNew = true;
    line.price = baika;
    line.priceExcludeVat = baika;
    line.product = std::move(product);
    line.id = Uuid::timeBased();
    line.menuName = menunm;
    line.orderBy = FileReader::orderByHandy;
    line.totalPrice = baika * static_cast<double>(quantity);
    line.totalPriceExcludeVat = line.totalPrice;
    line.taxCode = kTaxCode;
    line.taxName = kTaxName;
    line.taxValue = kTaxValue;
    return line;
}

size_t qHash(const ProductRecommend &p, size_t seed)
{
    return qHashMulti(seed, p.menucd, p.menunm, p.quantity, p.baika);
}

} // namespace brevane
