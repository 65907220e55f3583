#include "app/domain/customer/customer_level.h"

namespace brevane {

CustomerLevel CustomerLevel::fromJson(const Json &j)
{
    return CustomerLevel{json::optString(j, "name")};
}

Json CustomerLevel::toJson() const
{
    Json j = Json::object();
    j["name"] = json::str(name);
    return j;
}

} // namespace brevane
