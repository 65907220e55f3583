// The settlement gate's record of posts whose outcome is not known: kept in memory for the life
// of the process, with the local store as its durable copy. A store that cannot be used loses
// nothing before a restart and holds up no caller; an order is one record whatever form its
// sequence comes in.
#include "app/application/settlement/settlement_gate.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/database/database_handler.h"
#include "app/network/api_exception.h"

#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace brevane;

namespace settlement_record {

// The alerts the gate raises, kept instead of shown.
class KeptAlerts : public UserNotifier
{
public:
    KeptAlerts() { UserNotifier::setInstance(this); }
    ~KeptAlerts() override { UserNotifier::setInstance(nullptr); }
    void showBusy(const QString &) override {}
    void hideBusy(const QString &) override {}
    QCoro::Task<> showAlert(const QString &text) override
    {
        texts.append(text);
        co_return;
    }
    QStringList texts;
};

Order orderWithSequence(const Json &sequence, const QString &table = QStringLiteral("Hall 3"))
{
    Order order;
    order.openDate = QStringLiteral("2026-03-01");
    order.orderCode = sequence;
    order.tableName = table;
    order.totalAmount = 130000;
    order.cashReceived = 150000;
    return order;
}

class SettlementRecord : public ::testing::Test
{
protected:
    SettlementRecord()
    {
        Translator::instance().setLanguage(QStringLiteral("en"));
        SettlementGate::readStoreAgain();
    }
    ~SettlementRecord() override { SettlementGate::readStoreAgain(); }

    static void kept(const Order &bill)
    {
        SettlementGate::unreadable(SettlementKind::Payment, {bill}, std::nullopt);
    }
    // A post of `bill` answered `status` (none: answered), its reply's outcome known.
    static void answered(const Order &bill, std::optional<int> status)
    {
        auto request = [](std::optional<int> status) -> QCoro::Task<ApiResponse> {
            if (status)
                throw ApiException(QStringLiteral("invalidParameter"), status, std::nullopt);
            co_return ApiResponse{200, Json::object()};
        };
        auto posting = [](QCoro::Task<ApiResponse> sent) -> QCoro::Task<> {
            try {
                co_await std::move(sent);
            } catch (const ApiException &) {
            }
        }(SettlementGate::post(SettlementKind::Payment, QList<Order>() << bill, std::nullopt,
                                                         request(status)));
        while (!posting.isReady())
            QCoreApplication::processEvents();
    }
    // The posts the store holds of the order stored under `key`.
    int storedPosts(const QString &key)
    {
        DatabaseHandler store;
        store.getDb();
        const std::optional<QString> text = store.pendingSettlement(key);
        if (!text)
            return 0;
        return int(Json::parse(text->toStdString()).value("posts", Json::array()).size());
    }
    // The keys the store holds.
    QStringList storeKeys()
    {
        DatabaseHandler store;
        QSqlQuery rows(store.getDb());
        EXPECT_TRUE(rows.exec(QStringLiteral("SELECT orderKey FROM pending_settlement")));
        QStringList keys;
        while (rows.next())
            keys.append(rows.value(0).toString());
        keys.sort();
        return keys;
    }
    void run(const QString &sql)
    {
        DatabaseHandler store;
        QSqlQuery query(store.getDb());
        ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }

    test::TempAppEnv env;
    KeptAlerts alerts;
};

// A server may give an order's sequence as 12 in one reply and "000012" in another.
TEST_F(SettlementRecord, AnOrderSequenceNamesOneRecordInEveryForm)
{
    const struct
    {
        Json postedAs;
        Json askedAs;
    } cases[] = {
        {"000012", 12}, {12, "000012"}, {"12", 12}, {12, 12}, {"000012", "12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.postedAs.dump() + " asked as " + c.askedAs.dump());
        kept(orderWithSequence(c.postedAs));
        EXPECT_TRUE(SettlementGate::isPending(orderWithSequence(c.askedAs)));
        SettlementGate::readStoreAgain();
        EXPECT_TRUE(SettlementGate::isPending(orderWithSequence(c.askedAs))) << "after a restart";
        EXPECT_FALSE(SettlementGate::isPending(orderWithSequence(13)));
        SettlementGate::forget(orderWithSequence(c.askedAs));
        EXPECT_FALSE(SettlementGate::isPending(orderWithSequence(c.postedAs)));
        EXPECT_TRUE(storeKeys().isEmpty());
    }
}

// A store written by an earlier version keeps a record under the sequence as the order carried
// it ("000012"): it is found under every form, and forgetting the order removes it.
TEST_F(SettlementRecord, ARecordStoredUnderTheSequenceAsTextIsFound)
{
    kept(orderWithSequence(12));
    ASSERT_EQ(storeKeys(), QStringList{QStringLiteral("2026-03-01/12")});
    run(QStringLiteral("UPDATE pending_settlement SET orderKey = '2026-03-01/000012'"));
    SettlementGate::readStoreAgain();
    EXPECT_TRUE(SettlementGate::isPending(orderWithSequence(12)));
    EXPECT_TRUE(SettlementGate::isPending(orderWithSequence("000012")));
    // Another post of the order joins the earlier one under one key.
    kept(orderWithSequence("000012"));
    EXPECT_EQ(storeKeys(), QStringList{QStringLiteral("2026-03-01/12")});
    SettlementGate::readStoreAgain();
    EXPECT_TRUE(SettlementGate::isPending(orderWithSequence(12)));
    SettlementGate::forget(orderWithSequence(12));
    EXPECT_TRUE(storeKeys().isEmpty());
    EXPECT_TRUE(alerts.texts.isEmpty());
}

enum class StoreFault { Damaged, Locked, RefusesWrites };

class UnusableStore : public SettlementRecord, public ::testing::WithParamInterface<StoreFault>
{
protected:
    ~UnusableStore() override { repair(); }

    void breakStore()
    {
        switch (GetParam()) {
        case StoreFault::Damaged: {
            QFile file(DatabaseHandler::defaultPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(8192, 'x'));
            return;
        }
        case StoreFault::Locked: {
            // Another program holds the file in an exclusive lock.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kOther);
            other.setDatabaseName(DatabaseHandler::defaultPath());
            ASSERT_TRUE(other.open());
            QSqlQuery lock(other);
            ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            return;
        }
        case StoreFault::RefusesWrites:
            run(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON pending_settlement "
                               "BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
            run(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON pending_settlement "
                               "BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
            return;
        }
    }
    void repair()
    {
        switch (GetParam()) {
        case StoreFault::Damaged:
            QFile::remove(DatabaseHandler::defaultPath());
            return;
        case StoreFault::Locked:
            if (QSqlDatabase::contains(kOther)) {
                {
                    QSqlDatabase other = QSqlDatabase::database(kOther, false);
                    other.rollback();
                    other.close();
                }
                QSqlDatabase::removeDatabase(kOther);
            }
            return;
        case StoreFault::RefusesWrites:
            run(QStringLiteral("DROP TRIGGER IF EXISTS refuse_insert"));
            run(QStringLiteral("DROP TRIGGER IF EXISTS refuse_delete"));
            return;
        }
    }
    // Runs one call of the gate; fails when it waited for the lock another program holds. The
    // store waits 10 ms for a lock; a call that waited as the SQLite driver does by itself would
    // take its five seconds at the least, however fast the machine.
    template <class F> void quick(const char *what, F call)
    {
        QElapsedTimer timer;
        timer.start();
        call();
        EXPECT_LT(timer.elapsed(), kDriversLockWaitMs) << what;
    }
    static constexpr qint64 kDriversLockWaitMs = 5000;

    static QString notStored(const QString &table)
    {
        return brevane::tr(QStringLiteral("clientError.settlementNotStored"), {table});
    }
    static QString unreadable()
    {
        return brevane::tr(QStringLiteral("clientError.settlementStoreUnreadable"));
    }

    static constexpr auto kOther = "another program";
};

TEST_P(UnusableStore, LosesNothingBeforeARestartAndTellsEachPostItCannotKeep)
{
    const Order first = orderWithSequence(12, QStringLiteral("Hall 3"));
    const Order second = orderWithSequence(14, QStringLiteral("Terrace 5"));
    // The store has been used by this process before it fails.
    ASSERT_FALSE(SettlementGate::isPending(first));
    ASSERT_NO_FATAL_FAILURE(breakStore());

    quick("a post kept", [&] { kept(first); });
    quick("the record read", [&] { EXPECT_TRUE(SettlementGate::isPending(first)); });
    quick("another post kept", [&] { kept(second); });
    // Each post a restart would lose is told, naming its table; the store's state once read is
    // no news.
    EXPECT_EQ(alerts.texts, (QStringList{notStored(QStringLiteral("Hall 3")),
                                         notStored(QStringLiteral("Terrace 5"))}))
        << alerts.texts.join("|").toStdString();
    EXPECT_TRUE(alerts.texts.value(1).contains(QStringLiteral("Terrace 5")));
    quick("a post forgotten", [&] { SettlementGate::forget(first); });
    EXPECT_FALSE(SettlementGate::isPending(first));
    EXPECT_TRUE(SettlementGate::isPending(second));

    // The store usable again: the next look at the record, a read, writes what it holds, so a
    // restart finds the post still kept and not the one forgotten.
    repair();
    EXPECT_FALSE(SettlementGate::isPending(orderWithSequence(16)));
    SettlementGate::readStoreAgain();
    EXPECT_FALSE(SettlementGate::isPending(first));
    EXPECT_TRUE(SettlementGate::isPending(second));
    EXPECT_EQ(alerts.texts.size(), 2);
}

// A post finished while the store refused to forget it never comes back after a restart: the
// forget is written at the next look once the store is free, or when the program closes, or,
// with nothing looking at the record, by the program running on.
TEST_P(UnusableStore, AForgetTheStoreRefusedIsWrittenOnceItIsFree)
{
    const struct
    {
        const char *name;
        std::function<void()> then;
    } cases[] = {
        {"a read", [] { SettlementGate::isPending(orderWithSequence(16)); }},
        {"the program closing", [] { SettlementGate::saveBeforeClose(); }},
        {"the program running on, no look",
         [this] {
             EXPECT_TRUE(test::waitUntil([this] { return storeKeys().isEmpty(); }, 10000))
                 << "not written while the program ran";
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Order order = orderWithSequence(12);
        kept(order);
        ASSERT_EQ(storeKeys(), QStringList{QStringLiteral("2026-03-01/12")});
        ASSERT_NO_FATAL_FAILURE(breakStore());
        SettlementGate::forget(order);
        EXPECT_FALSE(SettlementGate::isPending(order));
        repair();
        c.then();
        SettlementGate::readStoreAgain();
        EXPECT_FALSE(SettlementGate::isPending(order)) << "came back after a restart";
        EXPECT_TRUE(storeKeys().isEmpty());
        EXPECT_TRUE(alerts.texts.isEmpty()) << alerts.texts.join("|").toStdString();
    }
}

// A store that cannot be read at the first look after a start: said once; the posts of this
// process are still kept (and each told), and every later look tries to read it again.
TEST_P(UnusableStore, UnreadableFromTheStartKeepsThisProcesssPosts)
{
    // The file exists with its tables before it fails.
    storeKeys();
    SettlementGate::readStoreAgain();
    ASSERT_NO_FATAL_FAILURE(breakStore());
    quick("the record read",
          [&] { EXPECT_FALSE(SettlementGate::isPending(orderWithSequence(12))); });
    quick("read again", [&] { EXPECT_FALSE(SettlementGate::isPending(orderWithSequence(12))); });
    quick("a post kept", [&] { kept(orderWithSequence(12)); });
    EXPECT_TRUE(SettlementGate::isPending(orderWithSequence(12)));
    // A store that refuses writes is read all the same.
    QStringList told{notStored(QStringLiteral("Hall 3"))};
    if (GetParam() != StoreFault::RefusesWrites)
        told.prepend(unreadable());
    EXPECT_EQ(alerts.texts, told) << alerts.texts.join("|").toStdString();
}

// A store held by another program at the first look after a restart (it cannot be read, and
// keeps its posts).
class StoreHeldAtStart : public UnusableStore
{
};

// A store that could not be read at the first look after a restart, read at a later look: the
// posts it kept are found, and merged with what this process did to the order meanwhile.
TEST_P(StoreHeldAtStart, AStoreReadLateKeepsThePostsItHolds)
{
    const struct
    {
        const char *name;
        std::function<void(const Order &)> meanwhile;
        int posts; // of the order, once the store is read
    } cases[] = {
        {"nothing", [](const Order &) {}, 1},
        {"another post kept", [](const Order &order) { kept(order); }, 2},
        {"another post refused", [](const Order &order) { answered(order, 400); }, 1},
        {"another post answered", [](const Order &order) { answered(order, std::nullopt); }, 0},
        {"the order finished", [](const Order &order) { SettlementGate::forget(order); }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Order order = orderWithSequence(12);
        kept(order);
        // The program starts again with the store held.
        SettlementGate::readStoreAgain();
        ASSERT_NO_FATAL_FAILURE(breakStore());
        EXPECT_FALSE(SettlementGate::isPending(order)) << "hidden while the store is held";
        c.meanwhile(order);
        repair();
        EXPECT_EQ(SettlementGate::isPending(order), c.posts > 0) << "the next look";
        EXPECT_EQ(storedPosts(QStringLiteral("2026-03-01/12")), c.posts);
        SettlementGate::readStoreAgain();
        EXPECT_EQ(SettlementGate::isPending(order), c.posts > 0) << "after a restart";
        SettlementGate::forget(order);
        SettlementGate::readStoreAgain();
        alerts.texts.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Store, UnusableStore,
                         ::testing::Values(StoreFault::Damaged, StoreFault::Locked,
                                           StoreFault::RefusesWrites),
                         [](const ::testing::TestParamInfo<StoreFault> &info) {
                             switch (info.param) {
                             case StoreFault::Damaged:
                                 return std::string("Damaged");
                             case StoreFault::Locked:
                                 return std::string("Locked");
                             case StoreFault::RefusesWrites:
                                 return std::string("RefusesWrites");
                             }
                             return std::string("?");
                         });

INSTANTIATE_TEST_SUITE_P(Store, StoreHeldAtStart, ::testing::Values(StoreFault::Locked),
                         [](const ::testing::TestParamInfo<StoreFault> &) {
                             return std::string("Locked");
                         });

} // namespace settlement_record
