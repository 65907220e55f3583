#pragma once

#include "app/domain/order/promotion.h"

#include <QHashFunctions>

namespace brevane {

// A promotion chosen on the payment or check-bill screen with the number of units chosen and
// their value (vouchers handed over several times, for instance). The row holds the promotion
// record the order holds, so its quantity moves with the row's.
struct PromotionDTO
{
    PromotionPtr promotion;
    qint64 quantity = 0; // never below 0
    double value = 0;
    bool selected = false;

    // One unit of the promotion, valued at its nominal value.
    static PromotionDTO createDefaultObject(PromotionPtr promotion);

    // One unit more, valued again for the new quantity.
    void increament(int decimalPlaces);
    // One unit less (nothing at 0), valued again; a caller that sees 0 removes the row and the
    // promotion from the order.
    void decreament(int decimalPlaces);

    bool operator==(const PromotionDTO &o) const
    {
        const bool samePromotion = (!promotion && !o.promotion) ||
                                   (promotion && o.promotion && *promotion == *o.promotion);
        return samePromotion && value == o.value;
    }
};

inline size_t qHash(const PromotionDTO &d, size_t seed = 0)
{
    return qHashMulti(seed, d.promotion ? qHash(*d.promotion) : size_t(0), d.value);
}

} // namespace brevane
