#include "app/domain/reference/app_feature.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kAppFeatureFields = [] {
    using namespace record;
    return fields(field(&AppFeature::featureId, "feature_id", Required | Compared),
                  field(&AppFeature::featureName, "feature_name", Compared),
                  field(&AppFeature::isActive, "is_active", Compared),
                  field(&AppFeature::mandatory, "mandatory", Compared));
}();

AppFeature AppFeature::fromJson(const Json &j)
{
    return record::decode<AppFeature>(j, kAppFeatureFields);
}

Json AppFeature::toJson() const
{
    return record::encode(*this, kAppFeatureFields);
}

bool AppFeature::isOn(const QList<AppFeature> &features, const QString &featureId)
{
    for (const AppFeature &f : features) {
        if (f.featureId == featureId && f.isActive)
            return true;
    }
    return false;
}

bool AppFeature::operator==(const AppFeature &other) const
{
    return record::equal(*this, other, kAppFeatureFields);
}

size_t qHash(const AppFeature &r, size_t seed)
{
    return record::hash(r, seed, kAppFeatureFields);
}

} // namespace brevane
