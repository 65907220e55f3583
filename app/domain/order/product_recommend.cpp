#include "app/domain/order/product_recommend.h"

#include "app/core/file_reader.h"
#include "app/core/record_fields.h"
#include "app/core/uuid.h"

namespace brevane {

namespace {

// Recommended products are sold at the reduced rate.
const QString kTaxCode = QStringLiteral("01");
const QString kTaxName = QStringLiteral("Reduced");
constexpr double kTaxValue = 8;

} // namespace

BREVANE_RECORD(ProductRecommend, field(&ProductRecommend::id, "id", Compared),
               field(&ProductRecommend::menucd, "menucd", Compared),
               field(&ProductRecommend::bumoncd, "bumoncd", Compared),
               field(&ProductRecommend::bunruicd, "bunruicd", Compared),
               field(&ProductRecommend::menunm, "menunm", Compared),
               field(&ProductRecommend::totalBought, "total_bought", Compared),
               field(&ProductRecommend::menuName, "menu_name", Compared),
               field(&ProductRecommend::imagePath, "image_path", Compared),
               field(&ProductRecommend::allergycds, "allergycds", Compared),
               field(&ProductRecommend::stuckb, "stuckb", Compared),
               field(&ProductRecommend::baika, "baika", Compared),
               field(&ProductRecommend::quantity, "quantity", Compared))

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
    line.orderBy = FileReader::settings()->orderByHandy;
    line.totalPrice = baika * static_cast<double>(quantity);
    line.totalPriceExcludeVat = line.totalPrice;
    line.taxCode = kTaxCode;
    line.taxName = kTaxName;
    line.taxValue = kTaxValue;
    return line;
}

} // namespace brevane
