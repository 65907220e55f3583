/*
 * Maps one time slot's sales row between JSON and ShiftWork; all three fields count in equality.
 */
#include "app/domain/settlement/shift_work.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

BREVANE_RECORD(ShiftWork, field(&ShiftWork::quantity, "quantity", Compared),
               field(&ShiftWork::totalAmount, "total_amount", Compared),
               field(&ShiftWork::timeName, "time_name", Compared))

} // namespace brevane::settle_report
