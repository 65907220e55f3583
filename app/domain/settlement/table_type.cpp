/*
 * Maps one table type's sales row between JSON and TableType. All six fields count in equality, so
 * two rows that differ only in average sales are different.
 */
#include "app/domain/settlement/table_type.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

BREVANE_RECORD(TableType, field(&TableType::quantity, "quantity", Compared),
               field(&TableType::totalAmount, "total_amount", Compared),
               field(&TableType::tableType, "table_type", Compared),
               field(&TableType::guest, "guest", Compared),
               field(&TableType::averageSales, "average_sales", Compared),
               field(&TableType::tableTypeString, "table_type_string", Compared))

} // namespace brevane::settle_report
