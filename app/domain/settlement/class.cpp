#include "app/domain/settlement/class.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kClassFields = [] {
    using namespace record;
    return fields(field(&Class::quantity, "quantity", Compared),
                  field(&Class::totalAmount, "total_amount", Compared),
                  field(&Class::classCode, "class_code", Compared),
                  field(&Class::className, "class_name", Compared),
                  field(&Class::displayOrder, "display_order", Compared));
}();

BREVANE_RECORD_JSON(Class, kClassFields)

BREVANE_RECORD_EQUALITY(Class, kClassFields)

} // namespace brevane::settle_report
