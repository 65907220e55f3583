#pragma once

#include "app/database/database_handler.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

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

// Another program that opens the terminal's local database (made as the till makes it) and holds
// it in a write lock while it lives, or until `free`.
class HeldLocalStore
{
public:
    HeldLocalStore()
    {
        DatabaseHandler{}.getDb();
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        other.setDatabaseName(DatabaseHandler::defaultPath());
        m_held = other.open() && QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~HeldLocalStore() { free(); }
    HeldLocalStore(const HeldLocalStore &) = delete;
    HeldLocalStore &operator=(const HeldLocalStore &) = delete;

    bool held() const { return m_held; }
    void free()
    {
        if (!QSqlDatabase::contains(kConnection))
            return;
        {
            QSqlDatabase other = QSqlDatabase::database(kConnection, false);
            other.rollback();
            other.close();
        }
        QSqlDatabase::removeDatabase(kConnection);
        m_held = false;
    }

private:
    static constexpr auto kConnection = "another program holding the local store";
    bool m_held = false;
};

// The keys of the records of orders' receipts the local database holds, sorted, as another
// program reads them.
inline QStringList storedOrderReceiptKeys()
{
    DatabaseHandler store;
    store.getDb();
    QStringList keys = store.orderReceiptKeys();
    keys.sort();
    return keys;
}

} // namespace brevane::test
