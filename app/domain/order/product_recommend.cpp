/*
 * Maps a recommended product to and from its JSON form, makes copies with a chosen quantity and
 * translates its tax code into the tax type names that order lines use.
 */
#include "app/domain/order/product_recommend.h"

#include "app/core/record_fields.h"

namespace brevane {

// The quantity is compared like the other fields, so a copy with another quantity no longer equals
// its source.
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
    // Tests whether a quantity was given, not its value: a given 0 is stored as 0.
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
    // An empty or unknown code ends here too, as "0" does.
    return QStringLiteral("no_tax");
}

} // namespace brevane
