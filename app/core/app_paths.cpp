/*
 * Works out the application's folders and opens its preference store. Environment variables win
 * over Qt's standard locations, and brvDir() and logDir() build on appData(), so APPDATA moves
 * both. The functions only compute paths and create no folder.
 */
#include "app/core/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace brevane {

QString AppPaths::appData()
{
    const QString fromEnv = qEnvironmentVariable("APPDATA");
    // A variable that is set but empty counts as unset.
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString AppPaths::brvDir()
{
    return QDir(appData()).filePath(QStringLiteral("brv"));
}

QString AppPaths::logDir()
{
    return QDir(brvDir()).filePath(QStringLiteral("logs"));
}

QString AppPaths::customDevicePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString AppPaths::documentsDir()
{
    const QString fromEnv = qEnvironmentVariable("BREVANE_DOCUMENTS_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

std::unique_ptr<QSettings> AppPaths::openPreferences()
{
    // Each call makes a new QSettings object, owned by the caller.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("brv"), QStringLiteral("brevane"));
}

} // namespace brevane
