/*
 * Moves a row's unit count and its promotion record's quantity together, then takes the row's
 * value from the record again.
 */
#include "app/domain/order/promotion_dto.h"

namespace brevane {

PromotionDTO PromotionDTO::createDefaultObject(PromotionPtr promotion)
{
    PromotionDTO d;
    d.quantity = 1;
    // Read before the move below, which leaves the parameter empty.
    d.value = promotion ? promotion->value : 0;
    d.promotion = std::move(promotion);
    return d;
}

void PromotionDTO::increament(int decimalPlaces)
{
    ++quantity;
    if (!promotion)
        return;
    promotion->increaseQuantity();
    value = promotion->getApplyValueItem(0, decimalPlaces);
}

void PromotionDTO::decreament(int decimalPlaces)
{
    // At 0 the record's quantity is left alone too.
    if (quantity <= 0)
        return;
    --quantity;
    if (!promotion)
        return;
    promotion->decreaseQuantity();
    value = promotion->getApplyValueItem(0, decimalPlaces);
}

} // namespace brevane
