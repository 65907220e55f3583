#include "app/domain/settlement/table_type.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kTableTypeFields = [] {
    using namespace record;
    return fields(field(&TableType::quantity, "quantity", Compared),
                  field(&TableType::totalAmount, "total_amount", Compared),
                  field(&TableType::tableType, "table_type", Compared),
                  field(&TableType::guest, "guest", Compared),
                  field(&TableType::averageSales, "average_sales", Compared),
                  field(&TableType::tableTypeString, "table_type_string", Compared));
}();

BREVANE_RECORD_JSON(TableType, kTableTypeFields)

BREVANE_RECORD_EQUALITY(TableType, kTableTypeFields)

} // namespace brevane::settle_report
