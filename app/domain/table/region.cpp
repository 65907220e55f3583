#include "app/domain/table/region.h"

namespace brevane {

Region Region::fromJson(const Json &j)
{
    Region r;
    r.race = json::optString(j, "race");
    r.raceName = json::optString(j, "race_name");
    return r;
}

Json Region::toJson() const
{
    Json j = Json::object();
    j["race"] = json::str(race);
    j["race_name"] = json::str(raceName);
    return j;
}

size_t qHash(const Region &r, size_t seed)
{
    return qHashMulti(seed, r.race, r.raceName);
}

} // namespace brevane
