#pragma once

#include "app/database/cooking_status_local.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace brevane {

// A failure of the local database (opening, a statement, a transaction), with SQLite's message.
class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    DatabaseError(const std::string &what, bool damaged)
        : std::runtime_error(what), m_damaged(damaged)
    {
    }

    // Whether SQLite found the file damaged: not a database at all, or a database whose pages
    // are corrupt. Such a file is never read, however long the till waits; a file another
    // program holds locked (or one that cannot be opened or written for now) may be later.
    bool damaged() const { return m_damaged; }

private:
    bool m_damaged = false;
};

// The terminal's local database `brevane.db`: the last known cooking-status stamp of every order
// line seen, so that each kitchen change is notified only once, and the settling posts whose
// outcome the till does not know yet (kept across a restart), and what it knows of the receipts
// of the orders it recalled a receipt of. Each user makes its own handler;
// it keeps its own connection until it is destroyed. Every statement binds its values.
class DatabaseHandler
{
public:
    static constexpr int kSchemaVersion = 4;

    // The database file in the documents folder (where the application keeps its local data).
    static QString defaultPath();

    // `busyTimeoutMs`: how long a statement waits for a lock another connection or program holds
    // on the file before it fails; none keeps the driver's (five seconds).
    explicit DatabaseHandler(QString path = defaultPath(),
                             std::optional<int> busyTimeoutMs = std::nullopt);
    ~DatabaseHandler();
    DatabaseHandler(const DatabaseHandler &) = delete;
    DatabaseHandler &operator=(const DatabaseHandler &) = delete;

    // Opens the file once per handler, creating it with its tables when it is new (a file of an
    // earlier version gets the tables it lacks); later calls return the same connection. Throws
    // DatabaseError when it cannot be opened.
    QSqlDatabase getDb();

    // Writes the rows in list order. A row whose key is already stored replaces the stored one,
    // and all rows go in one transaction: either every row is written or none. Returns the row
    // id of the last row written, 0 for an empty list.
    qint64 insertCookingStatus(const QList<CookingStatusLocal> &rows);
    // Sets all three columns of the stored row with the same key.
    void updateCookingStatus(const CookingStatusLocal &row);
    // The stored rows whose key is one of `keys`.
    QList<CookingStatusLocal> retrieveCookingStatus(const QStringList &keys);
    // Removes the rows written two or more days before today (local calendar): rows of today
    // and yesterday stay.
    void deleteCookingStatusDaysPast();

    // The settling post whose outcome is not known yet, stored under the order's key: `record`
    // replaces what was stored under that key.
    void savePendingSettlement(const QString &orderKey, const QString &record);
    // The record stored under `orderKey`, if any.
    std::optional<QString> pendingSettlement(const QString &orderKey);
    void deletePendingSettlement(const QString &orderKey);
    // Every stored settlement record: its key and its record.
    QList<std::pair<QString, QString>> pendingSettlements();

    // What this terminal knows of an order's receipts, stored under the order's key: `record`
    // replaces what was stored under that key.
    void saveOrderReceipts(const QString &orderKey, const QString &record);
    // The record stored under `orderKey`, if any.
    std::optional<QString> orderReceipts(const QString &orderKey);
    void deleteOrderReceipts(const QString &orderKey);
    // The keys of every stored record of an order's receipts.
    QStringList orderReceiptKeys();

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws (the
    // error is passed on). Writes made inside join this transaction.
    void inTransaction(const std::function<void()> &work);

private:
    QSqlDatabase openedDb() const;

    QString m_path;
    QString m_connectionName;
    std::optional<int> m_busyTimeoutMs;
    bool m_opened = false;
    bool m_inTransaction = false;
};

} // namespace brevane
