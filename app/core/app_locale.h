#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QLocale>
#include <QString>

namespace brevane {

// A display language offered by the terminal (config.json "LANGUAGE_SUPPORT"; keys in camel
// case). The flag picture is shown from "images/flags/" followed by `flagImageName`.
struct AppLocale
{
    QString languageCode;
    QString flagImageName;
    QString displayName;

    static AppLocale fromJson(const Json &j);
    Json toJson() const;

    // The platform locale made of the language code alone.
    QLocale locale() const { return QLocale(languageCode); }

    bool operator==(const AppLocale &other) const;
};

size_t qHash(const AppLocale &l, size_t seed = 0);

} // namespace brevane
