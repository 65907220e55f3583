/*
 * Registers width and height as the record fields of ScreenResolution, both marked Compared.
 */
#include "app/core/screen_resolution.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(ScreenResolution, field(&ScreenResolution::width, "width", Compared),
               field(&ScreenResolution::height, "height", Compared))

} // namespace brevane
