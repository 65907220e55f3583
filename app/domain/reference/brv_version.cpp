#include "app/domain/reference/brv_version.h"

namespace brevane {

BRVVersion BRVVersion::fromJson(const Json &j)
{
    BRVVersion v;
    v.id = json::reqInt(j, "id");
    v.appName = json::reqString(j, "app_name");
    v.appVersion = json::reqString(j, "app_version");
    v.appType = json::reqString(j, "app_type");
    v.indexVersion = json::reqInt(j, "index_version");
    v.changeLog = json::reqString(j, "change_log");
    v.downloadLink = json::reqString(j, "download_link");
    v.isActive = json::optBool(j, "is_active", false);
    return v;
}

Json BRVVersion::toJson() const
{
    Json j = Json::object();
    j["id"] = id;
    j["app_name"] = json::str(appName);
    j["app_version"] = json::str(appVersion);
    j["app_type"] = json::str(appType);
    j["index_version"] = indexVersion;
    j["change_log"] = json::str(changeLog);
    j["download_link"] = json::str(downloadLink);
    j["is_active"] = isActive;
    return j;
}

size_t qHash(const BRVVersion &v, size_t seed)
{
    return qHashMulti(seed, v.id, v.appName, v.appVersion, v.appType, v.indexVersion, v.changeLog,
                      v.downloadLink, v.isActive);
}

} // namespace brevane
