/*
 * Maps a TOrderTable between JSON and record. The key "external_tablename" has no underscore
 * before "name", unlike "table_name", and must keep that spelling to match.
 */
#include "app/domain/table/t_order_table.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(TOrderTable, field(&TOrderTable::orderSequence, "order_sequence", Compared),
               field(&TOrderTable::openDate, "open_date", Compared),
               field(&TOrderTable::tableCode, "table_code", Compared),
               field(&TOrderTable::tableName, "table_name", Compared),
               field(&TOrderTable::externalTablename, "external_tablename", Compared))

} // namespace brevane
