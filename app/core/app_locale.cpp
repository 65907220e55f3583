#include "app/core/app_locale.h"

namespace brevane {

AppLocale AppLocale::fromJson(const Json &j)
{
    AppLocale l;
    l.languageCode = json::reqString(j, "languageCode");
    l.flagImageName = json::optString(j, "flagImageName");
    l.displayName = json::optString(j, "displayName");
    return l;
}

Json AppLocale::toJson() const
{
    Json j = Json::object();
    j["languageCode"] = json::str(languageCode);
    j["flagImageName"] = json::str(flagImageName);
    j["displayName"] = json::str(displayName);
    return j;
}

size_t qHash(const AppLocale &l, size_t seed)
{
    return qHashMulti(seed, l.languageCode, l.flagImageName, l.displayName);
}

} // namespace brevane
