/*
 * Picks the table that names an opened order and compares two sets of new-order choices.
 */
#include "app/application/order_start/order_start.h"

namespace brevane {

std::optional<Table> OrderStart::firstTable() const
{
    if (posTables.isEmpty())
        return std::nullopt;
    return posTables.first();
}

bool OrderStart::operator==(const OrderStart &other) const
{
    // Unlike the customer, an absent reservation never equals a present one, even a default one.
    return reservation == other.reservation && posTables == other.posTables &&
           guest == other.guest && regionCode == other.regionCode &&
           customer.value_or(Customer{}) == other.customer.value_or(Customer{}) &&
           productRecommends == other.productRecommends;
}

} // namespace brevane
