#include "app/domain/customer/store_crm.h"

namespace brevane {

StoreCrm StoreCrm::fromJson(const Json &j)
{
    return StoreCrm{json::optString(j, "name"), json::optString(j, "code")};
}

Json StoreCrm::toJson() const
{
    Json j = Json::object();
    j["name"] = json::str(name);
    j["code"] = json::str(code);
    return j;
}

} // namespace brevane
