#include "app/domain/settlement/shift_work.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kShiftWorkFields = [] {
    using namespace record;
    return fields(field(&ShiftWork::quantity, "quantity", Compared),
                  field(&ShiftWork::totalAmount, "total_amount", Compared),
                  field(&ShiftWork::timeName, "time_name", Compared));
}();

BREVANE_RECORD_JSON(ShiftWork, kShiftWorkFields)

BREVANE_RECORD_EQUALITY(ShiftWork, kShiftWorkFields)

} // namespace brevane::settle_report
