#include "app/domain/cooking/fcm_cooking_status.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kFCMCookingStatusFields = [] {
    using namespace record;
    return fields(field(&FCMCookingStatus::storeCode, "store_code", Compared),
                  field(&FCMCookingStatus::tableCode, "table_code", Compared),
                  field(&FCMCookingStatus::menuList, "menu_list", Compared));
}();

BREVANE_RECORD_JSON(FCMCookingStatus, kFCMCookingStatusFields)

BREVANE_RECORD_EQUALITY(FCMCookingStatus, kFCMCookingStatusFields)

} // namespace brevane
