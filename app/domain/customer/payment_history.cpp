#include "app/domain/customer/payment_history.h"

namespace brevane {

PaymentHistory PaymentHistory::fromJson(const Json &j)
{
    PaymentHistory h;
    if (const Json *v = json::find(j, "id"))
        h.id = *v;
    h.invoiceNumber = json::optString(j, "invoice_number");
    h.systemDate = json::optString(j, "system_date");
    h.systemTime = json::optString(j, "system_time");
    h.total = json::optDouble(j, "total");
    h.createdAt = json::optString(j, "created_at");
    h.pposno = json::optString(j, "pposno");
    h.posno = json::optString(j, "posno");
    h.staffcd = json::optString(j, "staffcd");
    h.tablestaff = json::optString(j, "tablestaff");
    h.tableno = json::optString(j, "tableno");
    h.nyutentm = json::optString(j, "nyutentm");
    h.kjymd = json::optString(j, "kjymd");
    h.sonin = json::optInt(j, "sonin");
    h.discountAble = json::optDouble(j, "discount_able");
    h.store = json::optRecord<StoreCrm>(j, "store", StoreCrm::fromJson);
    return h;
}

Json PaymentHistory::toJson() const
{
    Json j = Json::object();
    j["id"] = id;
    j["invoice_number"] = json::str(invoiceNumber);
    j["system_date"] = json::str(systemDate);
    j["system_time"] = json::str(systemTime);
    j["total"] = total;
    j["created_at"] = json::str(createdAt);
    j["pposno"] = json::str(pposno);
    j["posno"] = json::str(posno);
    j["staffcd"] = json::str(staffcd);
    j["tablestaff"] = json::str(tablestaff);
    j["tableno"] = json::str(tableno);
    j["nyutentm"] = json::str(nyutentm);
    j["kjymd"] = json::str(kjymd);
    j["sonin"] = sonin;
    j["discount_able"] = discountAble;
    j["store"] = store ? store->toJson() : Json(nullptr);
    return j;
}

} // namespace brevane
