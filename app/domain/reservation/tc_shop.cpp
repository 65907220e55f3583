/*
 * The field table below ties the shop's members to their JSON keys and drives its reading, writing
 * and comparison.
 */
#include "app/domain/reservation/tc_shop.h"

#include "app/core/record_fields.h"

namespace brevane {

// Every field here is marked as compared, both translation records included.
BREVANE_RECORD(TCShop, field(&TCShop::id, "id", Required | Compared),
               field(&TCShop::slug, "slug", Compared), field(&TCShop::country, "country", Compared),
               field(&TCShop::currency, "currency", Compared),
               field(&TCShop::timeZone, "time_zone", Compared),
               field(&TCShop::nameTranslations, "name_translations", Compared),
               field(&TCShop::internalNameTranslations, "internal_name_translations", Compared))

} // namespace brevane
