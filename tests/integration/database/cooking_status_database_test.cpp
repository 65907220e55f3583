/*
 * Checks the local database that remembers which kitchen updates have been seen, and the push
 * reader built on it. A push is parsed, its lines are compared with the stored stamps by key, and
 * only the lines that are news come back, while the newest stamp of each key is stored with the
 * local day. Every handler must open the database with getDb before its first operation. The tests
 * also cover upgrading older files, rollback and the cleaning of old days. Each test has its own
 * application folder and a clock it sets, so dates are fixed.
 */
#include "app/database/database_handler.h"
#include "app/database/fcm_format_data.h"

#include "tests/support/test_env.h"
#include "tests/unit/domain_records/qt_printers.h"

#include <QFile>
#include <QSqlQuery>
#include <algorithm>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// One push line as the kitchen sends it.
Json menuItem(const QString &key, const QString &updateAt, int line = 1)
{
    // The stamp is a number carried as text, so tests can give one that is not a number. The time
    // fields are left null or empty.
    return {{"store_code", "S1"},
            {"open_date", "20260115"},
            {"order_sequence", 7},
            {"order_turn", 1},
            {"order_line", line},
            {"table_code", "T1"},
            {"table_name", "Table 1"},
            {"menu_code", "M1"},
            {"above_short_name", "Soup"},
            {"below_short_name", ""},
            {"cook_time", nullptr},
            {"serve_time", ""},
            {"quantity", 1},
            {"cook_rank", 1},
            {"serve_rank", 1},
            {"status", "Cooking"},
            {"update_at", updateAt.toStdString()},
            {"key", key.toStdString()}};
}

// The lines travel as JSON text inside the map, not as nested values, so the reader has to parse
// them a second time, and that text can be broken on its own.
QVariantMap push(const Json &items)
{
    return {{QStringLiteral("store_code"), QStringLiteral("S1")},
            {QStringLiteral("table_code"), QStringLiteral("T1")},
            {QStringLiteral("menu_list"), QString::fromStdString(items.dump())}};
}

// Writes each line as key@stamp, which shows two lines of the same key apart. The status must hold
// a value, so callers assert has_value first.
QStringList keysOf(const std::optional<FCMCookingStatus> &status)
{
    QStringList keys;
    for (const MenuStatusCooking &m : status->menuList)
        keys.append(m.key + QLatin1Char('@') + m.updateAt);
    return keys;
}

class CookingStatusDatabase : public ::testing::Test
{
protected:
    // Every row of the table, ordered by key.
    QList<CookingStatusLocal> allRows()
    {
        // Reads through a handler and a query of its own instead of the methods under test, so a
        // fault in retrieving cannot hide one in writing.
        DatabaseHandler handler;
        QSqlQuery query(handler.getDb());
        EXPECT_TRUE(query.exec(QStringLiteral(
            "SELECT key, updateAt, insertAtLocal FROM cooking_status ORDER BY key")));
        QList<CookingStatusLocal> rows;
        while (query.next())
            rows.append({query.value(0).toString(), query.value(1).toString(),
                         query.value(2).toLongLong()});
        return rows;
    }

    void store(const QList<CookingStatusLocal> &rows)
    {
        DatabaseHandler handler;
        // Called for its effect: it opens the database, without which the insert has nothing to
        // work on.
        handler.getDb();
        handler.insertCookingStatus(rows);
    }

    test::TempAppEnv env;
    // The morning of 1 March 2026, so rows written by a push carry the day 20260301 unless a test
    // sets the clock again.
    test::ManualClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 30))};
};

TEST_F(CookingStatusDatabase, NewFileHasItsTablesAndSurvivesReopening)
{
    store({{QStringLiteral("A"), QStringLiteral("5"), 20260301}});
    ASSERT_TRUE(QFile::exists(env.documents() + QStringLiteral("/brevane.db")));

    // The handler inside store is gone by now, so this one opens the existing file again and must
    // find the row in it.
    DatabaseHandler handler;
    QSqlDatabase db = handler.getDb();
    QStringList tables = db.tables(QSql::Tables);
    tables.sort();
    EXPECT_EQ(tables,
              (QStringList{QStringLiteral("cooking_state"), QStringLiteral("cooking_status"),
                           QStringLiteral("order_receipts"), QStringLiteral("pending_settlement"),
                           QStringLiteral("tables")}));
    QSqlQuery version(db);
    ASSERT_TRUE(version.exec(QStringLiteral("PRAGMA user_version")) && version.next());
    EXPECT_EQ(version.value(0).toInt(), DatabaseHandler::kSchemaVersion);
    // B was never stored. It is simply missing from the result and is not an error.
    EXPECT_EQ(handler.retrieveCookingStatus({QStringLiteral("A"), QStringLiteral("B")}),
              (QList<CookingStatusLocal>{{QStringLiteral("A"), QStringLiteral("5"), 20260301}}));
}

// A file an earlier version made gains the tables of the versions after it, keeps its rows, and
// is of the current version from then on.
TEST_F(CookingStatusDatabase, AFileOfAnEarlierVersionGainsTheTablesItLacks)
{
    const QStringList earliest{
        QStringLiteral("CREATE TABLE \"cooking_status\" (\"key\" TEXT NOT NULL, \"updateAt\" "
                       "TEXT, \"insertAtLocal\" Integer, PRIMARY KEY (\"key\"))"),
        QStringLiteral("CREATE TABLE \"tables\" (\"staffId\" TEXT NOT NULL, \"tableNo\" TEXT "
                       "NOT NULL, \"tableName\" TEXT, PRIMARY KEY (\"staffId\", \"tableNo\"))"),
        QStringLiteral("CREATE TABLE \"cooking_state\" (\"staffId\" TEXT NOT NULL, \"state\" "
                       "TEXT NOT NULL, PRIMARY KEY (\"staffId\", \"state\"))"),
    };
    const QString settlements =
        QStringLiteral("CREATE TABLE \"pending_settlement\" (\"orderKey\" TEXT NOT NULL, "
                       "\"record\" TEXT NOT NULL, PRIMARY KEY (\"orderKey\"))");
    // Version 2 has the three earliest tables and version 3 adds pending_settlement. Both lack
    // order_receipts, so the first case has two tables to gain and the second has one.
    const struct
    {
        int version;
        QStringList tables;
    } cases[] = {
        {2, earliest},
        {3, earliest + QStringList{settlements}},
    };
    const QString path = env.documents() + QStringLiteral("/brevane.db");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        // Both cases use the same path, so the file upgraded by the first is removed; its tables
        // would make the CREATE statements of the second fail.
        QFile::remove(path);
        {
            // The inner block ends the life of the connection object and its query before
            // removeDatabase is called. Qt warns that a connection is still in use, and its
            // queries stop working, if either outlives the removal.
            QSqlDatabase earlier =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
            earlier.setDatabaseName(path);
            ASSERT_TRUE(earlier.open());
            QSqlQuery query(earlier);
            for (const QString &sql : c.tables)
                ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
            ASSERT_TRUE(query.exec(
                QStringLiteral("INSERT INTO cooking_status VALUES ('A', '5', 20260301)")));
            ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version = %1").arg(c.version)));
            earlier.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("earlier"));

        DatabaseHandler handler;
        QSqlDatabase db = handler.getDb();
        QStringList tables = db.tables(QSql::Tables);
        tables.sort();
        EXPECT_EQ(tables,
                  (QStringList{QStringLiteral("cooking_state"), QStringLiteral("cooking_status"),
                               QStringLiteral("order_receipts"),
                               QStringLiteral("pending_settlement"), QStringLiteral("tables")}));
        QSqlQuery version(db);
        ASSERT_TRUE(version.exec(QStringLiteral("PRAGMA user_version")) && version.next());
        EXPECT_EQ(version.value(0).toInt(), DatabaseHandler::kSchemaVersion);
        // Ends the version query, which still stands on its row, before the handler writes through
        // the same connection.
        version.finish();
        EXPECT_EQ(handler.retrieveCookingStatus({QStringLiteral("A")}).size(), 1);
        // A table can be listed and still have the wrong columns, so a receipt is written to the
        // new one and read back.
        handler.saveOrderReceipts(QStringLiteral("20260301/12"), QStringLiteral("{}"));
        EXPECT_EQ(handler.orderReceipts(QStringLiteral("20260301/12")), QStringLiteral("{}"));
    }
}

TEST_F(CookingStatusDatabase, OperationsNeedTheDatabaseOpenedFirst)
{
    // No getDb here, on purpose: reading and cleaning must both throw a DatabaseError instead of
    // opening the file themselves or returning an empty result.
    DatabaseHandler handler;
    EXPECT_THROW(handler.retrieveCookingStatus({QStringLiteral("A")}), DatabaseError);
    EXPECT_THROW(handler.deleteCookingStatusDaysPast(), DatabaseError);
}

TEST_F(CookingStatusDatabase, KeysAreBoundNotSpliced)
{
    // If the key were pasted into the SQL, its quote would end the string and OR 1=1 would match
    // both rows, or the table would be dropped. Bound, it is plain text that matches the one row
    // with that key.
    const QString hostile = QStringLiteral("x') OR 1=1; DROP TABLE cooking_status; --");
    store({{hostile, QStringLiteral("1"), 20260301},
           {QStringLiteral("other"), QStringLiteral("1"), 20260301}});
    DatabaseHandler handler;
    handler.getDb();
    const QList<CookingStatusLocal> rows = handler.retrieveCookingStatus({hostile});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().key, hostile);
    EXPECT_EQ(allRows().size(), 2);
}

TEST_F(CookingStatusDatabase, PushReturnsExactlyTheChangedLines)
{
    // The clock says 2026-03-01; the stored rows were written the day before.
    store({{QStringLiteral("older"), QStringLiteral("9"), 20260228},
           {QStringLiteral("same"), QStringLiteral("20"), 20260228}});

    // Three lines, three outcomes: 20 against 20 is no change, 10 against 9 is newer, and the
    // third key is unknown.
    const auto status = FCMFormatData::messageDataToObject(push(Json::array(
        {menuItem("same", "20", 1), menuItem("older", "10", 2), menuItem("new", "3", 3)})));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->storeCode, QStringLiteral("S1"));
    EXPECT_EQ(status->tableCode, QStringLiteral("T1"));
    // 10 is newer than 9 although it sorts first as text.
    EXPECT_EQ(keysOf(status), (QStringList{QStringLiteral("older@10"), QStringLiteral("new@3")}));
    // Changed and new lines get today's date, while the unchanged one keeps 20260228. A repeated
    // stamp therefore does not renew a row's age for the clean-up.
    EXPECT_EQ(allRows(), (QList<CookingStatusLocal>{
                             {QStringLiteral("new"), QStringLiteral("3"), 20260301},
                             {QStringLiteral("older"), QStringLiteral("10"), 20260301},
                             {QStringLiteral("same"), QStringLiteral("20"), 20260228}}));

    // The echo of the same push tells nothing new.
    const auto echo = FCMFormatData::messageDataToObject(
        push(Json::array({menuItem("older", "10"), menuItem("new", "3")})));
    ASSERT_TRUE(echo.has_value());
    EXPECT_TRUE(echo->menuList.isEmpty());
}

TEST_F(CookingStatusDatabase, OneKeyTwiceInAPushKeepsTheNewestStamp)
{
    const auto status = FCMFormatData::messageDataToObject(push(Json::array(
        {menuItem("k", "5"), menuItem("k", "8"), menuItem("k", "6"), menuItem("j", "1")})));
    ASSERT_TRUE(status.has_value());
    // Each line is weighed against the newest stamp so far: 5 is the first for k, 8 beats 5, 6
    // loses to 8 and is dropped. Both k lines that were news are returned, but the single row per
    // key keeps 8.
    EXPECT_EQ(keysOf(status),
              (QStringList{QStringLiteral("k@5"), QStringLiteral("k@8"), QStringLiteral("j@1")}));
    EXPECT_EQ(allRows(),
              (QList<CookingStatusLocal>{{QStringLiteral("j"), QStringLiteral("1"), 20260301},
                                         {QStringLiteral("k"), QStringLiteral("8"), 20260301}}));
}

TEST_F(CookingStatusDatabase, UnreadablePushGivesNothingAndWritesNothing)
{
    store({{QStringLiteral("k"), QStringLiteral("5"), 20260301}});
    // The cases are a map without a list, broken JSON, an object where an array belongs, a stamp
    // that is not a number, and a line lacking most fields. In the fourth, the good line n comes
    // before the bad one and still must not be stored: a push is taken whole or not at all.
    const QList<QVariantMap> bad = {
        {},
        {{QStringLiteral("menu_list"), QStringLiteral("[not json")}},
        {{QStringLiteral("menu_list"), QStringLiteral("{}")}},
        push(Json::array({menuItem("n", "1"), menuItem("k", "7x")})),
        push(Json::array({Json{{"key", "k"}}})),
    };
    for (const QVariantMap &data : bad)
        EXPECT_FALSE(FCMFormatData::messageDataToObject(data).has_value());
    EXPECT_EQ(allRows(),
              (QList<CookingStatusLocal>{{QStringLiteral("k"), QStringLiteral("5"), 20260301}}));

    // An empty array is a readable push, so it gives a status without lines, unlike the cases
    // above, which give no status.
    const auto noLines = FCMFormatData::messageDataToObject(push(Json::array()));
    ASSERT_TRUE(noLines.has_value());
    EXPECT_TRUE(noLines->menuList.isEmpty());
}

TEST_F(CookingStatusDatabase, FailedTransactionLeavesNoHalfWrittenRows)
{
    DatabaseHandler handler;
    handler.getDb();
    // The exception has to pass out of inTransaction after the rollback, so the caller learns of
    // the failure. The insert and the update had both run by then, and neither may remain.
    EXPECT_THROW(handler.inTransaction([&] {
        handler.insertCookingStatus({{QStringLiteral("a"), QStringLiteral("1"), 20260301}});
        handler.updateCookingStatus({QStringLiteral("a"), QStringLiteral("2"), 20260301});
        throw DatabaseError("disk full");
    }),
                 DatabaseError);
    EXPECT_TRUE(allRows().isEmpty());
}

TEST_F(CookingStatusDatabase, CleanUpKeepsTodayAndYesterday)
{
    struct Case
    {
        QDate today;
        QList<qint64> kept;
        QList<qint64> removed;
    };
    // The days sit on calendar edges, where subtracting 1 from the number fails: the day before
    // 20260301 is 20260228, and before 20260101 it is 20251231. In the leap year 2024, 29 February
    // is two days before 2 March and must go.
    const QList<Case> cases = {
        {QDate(2026, 3, 1), {20260301, 20260228}, {20260227, 20250301}},
        {QDate(2026, 1, 1), {20260101, 20251231}, {20251230}},
        {QDate(2024, 3, 2), {20240302, 20240301}, {20240229}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // Five minutes past midnight shows that days are counted by the calendar: a row of
        // yesterday is kept however early it is today.
        clock.set(QDateTime(c.today, QTime(0, 5)));
        QList<CookingStatusLocal> rows;
        for (qint64 day : c.kept + c.removed)
            rows.append({QString::number(day), QStringLiteral("1"), day});
        DatabaseHandler handler;
        handler.getDb();
        handler.insertCookingStatus(rows);
        handler.deleteCookingStatusDaysPast();
        QList<CookingStatusLocal> expected;
        for (qint64 day : c.kept)
            expected.append({QString::number(day), QStringLiteral("1"), day});
        // allRows is ordered by key as text, so the expected rows are sorted the same way. The
        // kept days are listed newest first and would not match otherwise.
        std::sort(expected.begin(), expected.end(),
                  [](const auto &a, const auto &b) { return a.key < b.key; });
        EXPECT_EQ(allRows(), expected);
        // The cases share one database file, so the table is emptied; rows kept by one case would
        // show up in the comparison of the next.
        handler.inTransaction(
            [&] { QSqlQuery(handler.getDb()).exec(QStringLiteral("DELETE FROM cooking_status")); });
    }
}

} // namespace
