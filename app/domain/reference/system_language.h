#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// A menu language of the store.
struct SystemLanguage
{
    QString langcd;

    static SystemLanguage fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const SystemLanguage &other) const;
};

size_t qHash(const SystemLanguage &l, size_t seed = 0);

} // namespace brevane
