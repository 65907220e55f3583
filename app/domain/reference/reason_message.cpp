#include "app/domain/reference/reason_message.h"

namespace brevane {

ReasonMessage ReasonMessage::fromJson(const Json &j)
{
    ReasonMessage r;
    r.reasonCode = json::reqString(j, "reason_code");
    r.reasonDetail = json::optString(j, "reason_detail");
    r.aboveShortName = json::optString(j, "above_short_name");
    r.belowShortName = json::optString(j, "below_short_name");
    return r;
}

Json ReasonMessage::toJson() const
{
    Json j = Json::object();
    j["reason_code"] = json::str(reasonCode);
    j["reason_detail"] = json::str(reasonDetail);
    j["above_short_name"] = json::str(aboveShortName);
    j["below_short_name"] = json::str(belowShortName);
    return j;
}

size_t qHash(const ReasonMessage &r, size_t seed)
{
    return qHashMulti(seed, r.reasonCode, r.reasonDetail, r.aboveShortName, r.belowShortName);
}

} // namespace brevane
