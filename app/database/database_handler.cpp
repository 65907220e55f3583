/*
 * Keeps the terminal's records in one SQLite file, through a Qt connection that each handler
 * registers under its own name. getDb() has to come first: it opens the file and creates or
 * upgrades its tables, and the calls that read or write rows then reach the same connection
 * through openedDb(). Their statements go through prepared() and run(), which turn a failure into
 * a DatabaseError that also says whether the file is damaged. inTransaction() groups writes, and
 * m_inTransaction lets a nested call join the outer transaction.
 */
#include "app/database/database_handler.h"

#include "app/core/app_paths.h"
#include "app/core/clock.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace brevane {

namespace {

// SQLite refuses statements with too many bound values; a read of more keys than this is split.
constexpr qsizetype kMaxKeysPerRead = 900;

// Packs a date into one whole number whose order is the order of the dates: 5 March 2024 gives
// 20240305. The clean-up compares "insertAtLocal" with such a number, so both need this form.
int dayNumber(const QDate &date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

// SQLite's result codes for a damaged file (SQLITE_CORRUPT, SQLITE_NOTADB). The driver gives the
// code as text; an extended code keeps its primary code in its low byte.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

// An error without a numeric code, such as an empty text, is not counted as damage.
bool isDamage(const QSqlError &error)
{
    bool isNumber = false;
    // The mask drops the extended part of the code: 267 is 256 + 11, so it becomes 11 and counts
    // as corrupt.
    const int code = error.nativeErrorCode().toInt(&isNumber) & 0xff;
    return isNumber && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
}

[[noreturn]] void fail(const QString &what, const QSqlError &error)
{
    throw DatabaseError((what + QStringLiteral(": ") + error.text()).toStdString(),
                        isDamage(error));
}

// Marks are filled by position, so callers add their values in the order of the question marks
// before they call run().
QSqlQuery prepared(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        fail(QStringLiteral("Could not prepare \"%1\"").arg(sql), query.lastError());
    return query;
}

// Executing also sets the bind position back to the first mark, which is why insertCookingStatus()
// can reuse one query for many rows.
void run(QSqlQuery &query)
{
    if (!query.exec())
        fail(QStringLiteral("Could not run \"%1\"").arg(query.lastQuery()), query.lastError());
}

void runPlain(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        fail(QStringLiteral("Could not run \"%1\"").arg(sql), query.lastError());
}

// The table added by schema version 3: one settling post per order whose outcome is not known.
void createPendingSettlements(const QSqlDatabase &db)
{
    // An upgrade that stops before the new version number is written is repeated at the next
    // opening, so the statement has to accept a table that is already there.
    runPlain(db, QStringLiteral("CREATE TABLE IF NOT EXISTS \"pending_settlement\" "
                                "(\"orderKey\" TEXT NOT NULL, \"record\" TEXT NOT NULL, "
                                "PRIMARY KEY (\"orderKey\"))"));
}

// The table added by schema version 4: what this terminal knows of an order's receipts (a recall
// made here, the terminals its receipts were seen under), one record per order.
void createOrderReceipts(const QSqlDatabase &db)
{
    runPlain(db, QStringLiteral("CREATE TABLE IF NOT EXISTS \"order_receipts\" "
                                "(\"orderKey\" TEXT NOT NULL, \"record\" TEXT NOT NULL, "
                                "PRIMARY KEY (\"orderKey\"))"));
}

// The tables of the current schema, in the order they are created.
void createSchema(const QSqlDatabase &db)
{
    // The primary keys carry the replace rule: INSERT OR REPLACE finds the stored row by them, so
    // without the key a second write would add a second row.
    runPlain(db, QStringLiteral("CREATE TABLE \"cooking_status\" (\"key\" TEXT NOT NULL, "
                                "\"updateAt\" TEXT, \"insertAtLocal\" Integer, "
                                "PRIMARY KEY (\"key\"))"));
    runPlain(db, QStringLiteral("CREATE TABLE \"tables\" (\"staffId\" TEXT NOT NULL, "
                                "\"tableNo\" TEXT NOT NULL, \"tableName\" TEXT, "
                                "PRIMARY KEY (\"staffId\", \"tableNo\"))"));
    runPlain(db, QStringLiteral("CREATE TABLE \"cooking_state\" (\"staffId\" TEXT NOT NULL, "
                                "\"state\" TEXT NOT NULL, PRIMARY KEY (\"staffId\", \"state\"))"));
    createPendingSettlements(db);
    createOrderReceipts(db);
    runPlain(db, QStringLiteral("PRAGMA user_version = %1").arg(DatabaseHandler::kSchemaVersion));
}

} // namespace

QString DatabaseHandler::defaultPath()
{
    return QDir(AppPaths::documentsDir()).filePath(QStringLiteral("brevane.db"));
}

// Only picks the connection name; the file is not touched before getDb(). Qt keeps connections in
// one registry by name, and adding a name twice replaces the earlier connection, so an atomic
// counter gives each handler a different one.
DatabaseHandler::DatabaseHandler(QString path, std::optional<int> busyTimeoutMs)
    : m_path(std::move(path)), m_busyTimeoutMs(busyTimeoutMs)
{
    static std::atomic<quint64> counter{0};
    m_connectionName = QStringLiteral("brevane.db#%1").arg(++counter);
}

// Copies of the connection handed out by getDb() must be gone by now, because removing the name
// makes them unusable.
DatabaseHandler::~DatabaseHandler()
{
    if (!m_opened)
        return;
    {
        // The inner block ends this copy before removeDatabase(), which expects that nothing uses
        // the connection any more. The false argument keeps Qt from opening a closed connection
        // here.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (m_inTransaction)
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

// A failure inside the block is carried out as text and a flag, so that the local connection
// object is gone before its name is removed. m_opened is set only after all steps succeed, so a
// later call after a failure starts again from the beginning.
QSqlDatabase DatabaseHandler::getDb()
{
    if (m_opened)
        return openedDb();

    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString problem;
    bool damaged = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(m_path);
        if (m_busyTimeoutMs)
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(*m_busyTimeoutMs));
        try {
            if (!db.open())
                fail(QStringLiteral("Could not open %1").arg(m_path), db.lastError());
            QSqlQuery version(db);
            if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next())
                fail(QStringLiteral("Could not read the version of %1").arg(m_path),
                     version.lastError());
            // A new file has version 0: it gets its tables in one step, so a file is never
            // left with only some of them. A file of version 2 or 3 gains the tables of the
            // versions after it; a file of another version is used as it is.
            const int found = version.value(0).toInt();
            // Ends the read, so that the version query does not stay active during the table
            // changes and the transaction below.
            version.finish();
            // Version 2 lacks both later tables and version 3 only the receipts one; either ends
            // as version 4.
            if (found == 2 || found == 3) {
                if (found == 2)
                    createPendingSettlements(db);
                createOrderReceipts(db);
                runPlain(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
            }
            if (found == 0) {
                if (!db.transaction())
                    fail(QStringLiteral("Could not start creating %1").arg(m_path), db.lastError());
                try {
                    createSchema(db);
                } catch (...) {
                    db.rollback();
                    throw;
                }
                if (!db.commit()) {
                    // The error is copied first, because the rollback can replace the connection's
                    // last error.
                    const QSqlError error = db.lastError();
                    db.rollback();
                    fail(QStringLiteral("Could not create %1").arg(m_path), error);
                }
            }
        } catch (const DatabaseError &e) {
            problem = QString::fromStdString(e.what());
            damaged = e.damaged();
            db.close();
        }
    }
    // An empty text means success: each message built by fail() holds at least its ": ", so a
    // failure cannot look like one.
    if (!problem.isEmpty()) {
        // Frees the name, so that the next getDb() can register it again.
        QSqlDatabase::removeDatabase(m_connectionName);
        throw DatabaseError(problem.toStdString(), damaged);
    }
    m_opened = true;
    return openedDb();
}

// Returns another handle to the registered connection, not a new connection. Throws when getDb()
// has not succeeded yet; that error is not marked as damage.
QSqlDatabase DatabaseHandler::openedDb() const
{
    if (!m_opened)
        throw DatabaseError("The local database is not open");
    return QSqlDatabase::database(m_connectionName, false);
}

// SQLite does not nest plain transactions, so an inner call just runs its work. An exception from
// it reaches the outer call, unless the outer work catches it, and then the writes of both are
// rolled back.
void DatabaseHandler::inTransaction(const std::function<void()> &work)
{
    QSqlDatabase db = openedDb();
    if (m_inTransaction) {
        work();
        return;
    }
    if (!db.transaction())
        fail(QStringLiteral("Could not start a transaction"), db.lastError());
    m_inTransaction = true;
    try {
        work();
    } catch (...) {
        db.rollback();
        m_inTransaction = false;
        throw;
    }
    // Cleared before the commit, so that a failed commit does not leave the handler believing that
    // a transaction is still open.
    m_inTransaction = false;
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        // A commit that fails, for example on a lock, can leave the transaction open; without the
        // rollback the next one could not start.
        db.rollback();
        fail(QStringLiteral("Could not commit"), error);
    }
}

// An empty list returns before any transaction starts, but the handler must still be open. When
// called inside inTransaction(), the rows are committed or undone with the outer work.
qint64 DatabaseHandler::insertCookingStatus(const QList<CookingStatusLocal> &rows)
{
    QSqlDatabase db = openedDb();
    qint64 lastId = 0;
    if (rows.isEmpty())
        return lastId;
    inTransaction([&] {
        QSqlQuery query = prepared(db, QStringLiteral("INSERT OR REPLACE INTO \"cooking_status\" "
                                                      "(\"key\", \"updateAt\", \"insertAtLocal\") "
                                                      "VALUES (?, ?, ?)"));
        for (const CookingStatusLocal &row : rows) {
            // The column names are ignored here: toMap() has to give its values in the order of
            // the columns named in the statement.
            for (const auto &[column, value] : row.toMap())
                query.addBindValue(value);
            run(query);
            lastId = query.lastInsertId().toLongLong();
        }
    });
    return lastId;
}

// A key that is not stored changes no row and is not an error, so the caller must know that the
// row exists.
void DatabaseHandler::updateCookingStatus(const CookingStatusLocal &row)
{
    QSqlQuery query =
        prepared(openedDb(), QStringLiteral("UPDATE \"cooking_status\" SET \"key\" = ?, "
                                            "\"updateAt\" = ?, \"insertAtLocal\" = ? "
                                            "WHERE \"key\" = ?"));
    for (const auto &[column, value] : row.toMap())
        query.addBindValue(value);
    // The fourth mark, the one in the WHERE clause, comes after the three column values.
    query.addBindValue(row.key);
    run(query);
}

// Reads the keys in parts: 2000 keys make three reads of 900, 900 and 200, and an empty list makes
// none. The rows come in no promised order, and a key repeated in two different parts gives its
// row twice.
QList<CookingStatusLocal> DatabaseHandler::retrieveCookingStatus(const QStringList &keys)
{
    QSqlDatabase db = openedDb();
    QList<CookingStatusLocal> rows;
    for (qsizetype start = 0; start < keys.size(); start += kMaxKeysPerRead) {
        const QStringList part = keys.mid(start, kMaxKeysPerRead);
        QStringList marks;
        // One mark per key, so three keys give "?, ?, ?"; only marks enter the SQL text, and the
        // keys themselves are bound.
        marks.fill(QStringLiteral("?"), part.size());
        QSqlQuery query = prepared(db, QStringLiteral("SELECT \"key\", \"updateAt\", "
                                                      "\"insertAtLocal\" FROM \"cooking_status\" "
                                                      "WHERE \"key\" IN (%1)")
                                           .arg(marks.join(QStringLiteral(", "))));
        for (const QString &key : part)
            query.addBindValue(key);
        run(query);
        while (query.next()) {
            rows.append(CookingStatusLocal{query.value(0).toString(), query.value(1).toString(),
                                           query.value(2).toLongLong()});
        }
    }
    return rows;
}

void DatabaseHandler::savePendingSettlement(const QString &orderKey, const QString &record)
{
    QSqlQuery query = prepared(openedDb(), QStringLiteral("INSERT OR REPLACE INTO "
                                                          "\"pending_settlement\" (\"orderKey\", "
                                                          "\"record\") VALUES (?, ?)"));
    query.addBindValue(orderKey);
    query.addBindValue(record);
    run(query);
}

std::optional<QString> DatabaseHandler::pendingSettlement(const QString &orderKey)
{
    QSqlQuery query =
        prepared(openedDb(), QStringLiteral("SELECT \"record\" FROM \"pending_settlement\" "
                                            "WHERE \"orderKey\" = ?"));
    query.addBindValue(orderKey);
    run(query);
    // The key is the primary key, so there is at most one row. No row gives nullopt, while a
    // stored empty record still gives a value.
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

// Deleting a key that is not stored is not an error.
void DatabaseHandler::deletePendingSettlement(const QString &orderKey)
{
    QSqlQuery query = prepared(
        openedDb(), QStringLiteral("DELETE FROM \"pending_settlement\" WHERE \"orderKey\" = ?"));
    query.addBindValue(orderKey);
    run(query);
}

// The statement sets no order, so callers must not rely on one.
QList<std::pair<QString, QString>> DatabaseHandler::pendingSettlements()
{
    QSqlQuery query = prepared(
        openedDb(), QStringLiteral("SELECT \"orderKey\", \"record\" FROM \"pending_settlement\""));
    run(query);
    QList<std::pair<QString, QString>> rows;
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString()});
    return rows;
}

void DatabaseHandler::saveOrderReceipts(const QString &orderKey, const QString &record)
{
    QSqlQuery query = prepared(openedDb(), QStringLiteral("INSERT OR REPLACE INTO "
                                                          "\"order_receipts\" (\"orderKey\", "
                                                          "\"record\") VALUES (?, ?)"));
    query.addBindValue(orderKey);
    query.addBindValue(record);
    run(query);
}

// As with pendingSettlement(), nullopt means that no row exists, not that the record is empty.
std::optional<QString> DatabaseHandler::orderReceipts(const QString &orderKey)
{
    QSqlQuery query = prepared(
        openedDb(),
        QStringLiteral("SELECT \"record\" FROM \"order_receipts\" WHERE \"orderKey\" = ?"));
    query.addBindValue(orderKey);
    run(query);
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

void DatabaseHandler::deleteOrderReceipts(const QString &orderKey)
{
    QSqlQuery query = prepared(
        openedDb(), QStringLiteral("DELETE FROM \"order_receipts\" WHERE \"orderKey\" = ?"));
    query.addBindValue(orderKey);
    run(query);
}

QStringList DatabaseHandler::orderReceiptKeys()
{
    QSqlQuery query =
        prepared(openedDb(), QStringLiteral("SELECT \"orderKey\" FROM \"order_receipts\""));
    run(query);
    QStringList keys;
    while (query.next())
        keys.append(query.value(0).toString());
    return keys;
}

void DatabaseHandler::deleteCookingStatusDaysPast()
{
    // The days are taken off the date, not the number. On 1 March 2024 the cut-off is 20240228, so
    // 29 February stays; 20240301 - 2 would be 20240299 and remove it too.
    const int cutOff = dayNumber(Clock::instance().now().date().addDays(-2));
    QSqlQuery query = prepared(
        openedDb(), QStringLiteral("DELETE FROM \"cooking_status\" WHERE \"insertAtLocal\" <= ?"));
    query.addBindValue(cutOff);
    run(query);
}

} // namespace brevane
