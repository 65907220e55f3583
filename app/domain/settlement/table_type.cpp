#include "app/domain/settlement/table_type.h"

namespace brevane::settle_report {

TableType TableType::fromJson(const Json &j)
{
    TableType r;
    r.quantity = json::optInt(j, "quantity");
    r.totalAmount = json::optDouble(j, "total_amount");
    r.tableType = json::optString(j, "table_type");
    r.guest = json::optInt(j, "guest");
    r.averageSales = json::optDouble(j, "average_sales");
    r.tableTypeString = json::optString(j, "table_type_string");
    return r;
}

Json TableType::toJson() const
{
    Json j = Json::object();
    j["quantity"] = quantity;
    j["total_amount"] = totalAmount;
    j["table_type"] = json::str(tableType);
    j["guest"] = guest;
    j["average_sales"] = averageSales;
    j["table_type_string"] = json::str(tableTypeString);
    return j;
}

size_t qHash(const TableType &r, size_t seed)
{
    return qHashMulti(seed, r.quantity, r.totalAmount, r.tableType, r.guest, r.averageSales,
                      r.tableTypeString);
}

} // namespace brevane::settle_report
