#include "app/domain/table/t_order_table.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kTOrderTableFields = [] {
    using namespace record;
    return fields(field(&TOrderTable::orderSequence, "order_sequence", Compared),
                  field(&TOrderTable::openDate, "open_date", Compared),
                  field(&TOrderTable::tableCode, "table_code", Compared),
                  field(&TOrderTable::tableName, "table_name", Compared),
                  field(&TOrderTable::externalTablename, "external_tablename", Compared));
}();

BREVANE_RECORD_JSON(TOrderTable, kTOrderTableFields)

BREVANE_RECORD_EQUALITY(TOrderTable, kTOrderTableFields)

} // namespace brevane
