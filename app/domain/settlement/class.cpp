/*
 * Binds a class sales row to its JSON keys through one field table.
 */
#include "app/domain/settlement/class.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

// Equality covers the figures as well as the code and name.
BREVANE_RECORD(Class, field(&Class::quantity, "quantity", Compared),
               field(&Class::totalAmount, "total_amount", Compared),
               field(&Class::classCode, "class_code", Compared),
               field(&Class::className, "class_name", Compared),
               field(&Class::displayOrder, "display_order", Compared))

} // namespace brevane::settle_report
