#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace brevane {

// Where the application keeps its files.
class AppPaths
{
public:
    // %APPDATA%: the environment variable when set, else the platform's roaming
    // application-data folder.
    static QString appData();
    // %APPDATA%/brv: configuration files and the log folder.
    static QString brvDir();
    static QString logDir();
    // The application's own folder ("custom device path"): the platform's application-data
    // folder; empty when the platform gives none.
    static QString customDevicePath();
    // The documents folder: the persisted-state box and the local database live here.
    static QString documentsDir();
    // The preference store (an INI file in the user's config folder).
    static std::unique_ptr<QSettings> openPreferences();
};

} // namespace brevane
