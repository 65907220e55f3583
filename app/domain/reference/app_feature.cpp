/*
 * Maps a feature switch to JSON, with only its id required, and looks up whether a feature is on.
 */
#include "app/domain/reference/app_feature.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(AppFeature, field(&AppFeature::featureId, "feature_id", Required | Compared),
               field(&AppFeature::featureName, "feature_name", Compared),
               field(&AppFeature::isActive, "is_active", Compared),
               field(&AppFeature::mandatory, "mandatory", Compared))

bool AppFeature::isOn(const QList<AppFeature> &features, const QString &featureId)
{
    // An inactive entry does not end the search, so among duplicates of an id one active entry is
    // enough.
    for (const AppFeature &f : features) {
        if (f.featureId == featureId && f.isActive)
            return true;
    }
    return false;
}

} // namespace brevane
