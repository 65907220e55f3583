#include "app/domain/reference/system_language.h"

namespace brevane {

SystemLanguage SystemLanguage::fromJson(const Json &j)
{
    SystemLanguage l;
    l.langcd = json::reqString(j, "langcd");
    return l;
}

Json SystemLanguage::toJson() const
{
    Json j = Json::object();
    j["langcd"] = json::str(langcd);
    return j;
}

size_t qHash(const SystemLanguage &l, size_t seed)
{
    return qHash(l.langcd, seed);
}

} // namespace brevane
