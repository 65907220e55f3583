#include "app/core/screen_resolution.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kScreenResolutionFields = [] {
    using namespace record;
    return fields(field(&ScreenResolution::width, "width", Compared),
                  field(&ScreenResolution::height, "height", Compared));
}();

BREVANE_RECORD_JSON(ScreenResolution, kScreenResolutionFields)

BREVANE_RECORD_EQUALITY(ScreenResolution, kScreenResolutionFields)

} // namespace brevane
