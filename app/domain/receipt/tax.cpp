#include "app/domain/receipt/tax.h"

namespace brevane {

Tax Tax::fromJson(const Json &j)
{
    Tax t;
    t.taxName = json::optString(j, "tax_name");
    t.startDate = json::optString(j, "start_date");
    t.endDate = json::optString(j, "end_date");
    t.tax = json::optDouble(j, "tax");
    return t;
}

Json Tax::toJson() const
{
    Json j = Json::object();
    j["tax_name"] = json::str(taxName);
    j["start_date"] = json::str(startDate);
    j["end_date"] = json::str(endDate);
    j["tax"] = tax;
    return j;
}

size_t qHash(const Tax &t, size_t seed)
{
    return qHashMulti(seed, t.taxName, t.startDate, t.endDate, t.tax);
}

} // namespace brevane
