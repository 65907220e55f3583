/*
 * Declares the record of a published application version, with its JSON conversion, equality and
 * hash.
 */
#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// An application version published on the version server.
struct BRVVersion
{
    qint64 id = 0;
    QString appName;
    QString appVersion;
    QString appType;
    // A number, unlike the textual appVersion, so 10 ranks above 9, where text would sort "10"
    // first.
    qint64 indexVersion = 0;
    QString changeLog;
    QString downloadLink;
    bool isActive = false;

    static BRVVersion fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const BRVVersion &other) const;
};

size_t qHash(const BRVVersion &v, size_t seed = 0);

} // namespace brevane
