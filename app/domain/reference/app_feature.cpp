#include "app/domain/reference/app_feature.h"

namespace brevane {

AppFeature AppFeature::fromJson(const Json &j)
{
    AppFeature f;
    f.featureId = json::reqString(j, "feature_id");
    f.featureName = json::optString(j, "feature_name");
    f.isActive = json::optBool(j, "is_active", true);
    f.mandatory = json::optBool(j, "mandatory", false);
    return f;
}

Json AppFeature::toJson() const
{
    Json j = Json::object();
    j["feature_id"] = json::str(featureId);
    j["feature_name"] = json::str(featureName);
    j["is_active"] = isActive;
    j["mandatory"] = mandatory;
    return j;
}

bool AppFeature::isOn(const QList<AppFeature> &features, const QString &featureId)
{
    for (const AppFeature &f : features) {
        if (f.featureId == featureId && f.isActive)
            return true;
    }
    return false;
}

size_t qHash(const AppFeature &f, size_t seed)
{
    return qHashMulti(seed, f.featureId, f.featureName, f.isActive, f.mandatory);
}

} // namespace brevane
