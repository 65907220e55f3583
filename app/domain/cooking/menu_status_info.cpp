/*
 * Maps a line's status and its child statuses to JSON, with both parts taking part in equality.
 */
#include "app/domain/cooking/menu_status_info.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(MenuStatusInfo, field(&MenuStatusInfo::info, "info", Required | Compared),
               field(&MenuStatusInfo::children, "children", Required | Compared))

} // namespace brevane
