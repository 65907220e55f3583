#pragma once

#include "app/database/database_handler.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brevane::test {

// Overwrites the terminal's local database with bytes that make no database at all, as a disk
// fault or a stray program leaves the file. False when the file could not be written.
inline bool damageLocalStore()
{
    const QString path = DatabaseHandler::defaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const QByteArray garbage(16384, '\x5a');
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(garbage) == garbage.size();
}

} // namespace brevane::test
