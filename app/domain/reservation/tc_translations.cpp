#include "app/domain/reservation/tc_translations.h"

namespace brevane {

TCTranslations TCTranslations::fromJson(const Json &j)
{
    return TCTranslations{json::optString(j, "en")};
}

Json TCTranslations::toJson() const
{
    Json j = Json::object();
    j["en"] = json::str(en);
    return j;
}

} // namespace brevane
