#include "app/domain/cooking/menu_status_info.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kMenuStatusInfoFields = [] {
    using namespace record;
    return fields(field(&MenuStatusInfo::info, "info", Required | Compared),
                  field(&MenuStatusInfo::children, "children", Required | Compared));
}();

BREVANE_RECORD_JSON(MenuStatusInfo, kMenuStatusInfoFields)

BREVANE_RECORD_EQUALITY(MenuStatusInfo, kMenuStatusInfoFields)

} // namespace brevane
