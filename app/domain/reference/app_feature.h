#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace brevane {

// A feature switch of the store. A feature is on when the fetched list holds its code with
// `isActive` true; a code missing from the list is off.
struct AppFeature
{
    QString featureId;
    QString featureName;
    bool isActive = true;
    bool mandatory = false;

    static AppFeature fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const AppFeature &other) const;

    static bool isOn(const QList<AppFeature> &features, const QString &featureId);
};

size_t qHash(const AppFeature &f, size_t seed = 0);

} // namespace brevane
