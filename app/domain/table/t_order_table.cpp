#include "app/domain/table/t_order_table.h"

namespace brevane {

TOrderTable TOrderTable::fromJson(const Json &j)
{
    TOrderTable t;
    t.orderSequence = json::optInt(j, "order_sequence");
    t.openDate = json::optString(j, "open_date");
    t.tableCode = json::optString(j, "table_code");
    t.tableName = json::optString(j, "table_name");
    t.externalTablename = json::optString(j, "external_tablename");
    return t;
}

Json TOrderTable::toJson() const
{
    Json j = Json::object();
    j["order_sequence"] = orderSequence;
    j["open_date"] = json::str(openDate);
    j["table_code"] = json::str(tableCode);
    j["table_name"] = json::str(tableName);
    j["external_tablename"] = json::str(externalTablename);
    return j;
}

size_t qHash(const TOrderTable &t, size_t seed)
{
    return qHashMulti(seed, t.orderSequence, t.openDate, t.tableCode, t.tableName,
                      t.externalTablename);
}

} // namespace brevane
