/*
 * Maps a table's pushed status lines to JSON; all three fields are compared and none is required.
 */
#include "app/domain/cooking/fcm_cooking_status.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(FCMCookingStatus, field(&FCMCookingStatus::storeCode, "store_code", Compared),
               field(&FCMCookingStatus::tableCode, "table_code", Compared),
               field(&FCMCookingStatus::menuList, "menu_list", Compared))

} // namespace brevane
