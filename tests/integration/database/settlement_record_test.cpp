// The settlement gate's record of posts whose outcome is not known: kept in memory for the life
// of the process, with the local store as its durable copy. A store that cannot be used loses
// nothing before a restart and holds up no caller; an order is one record whatever form its
// sequence comes in.
#include "app/application/settlement/settlement_gate.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/database/database_handler.h"

#include "tests/support/test_env.h"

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

Order orderWithSequence(const Json &sequence)
{
    Order order;
    order.openDate = QStringLiteral("2026-03-01");
    order.orderCode = sequence;
    order.totalAmount = 130000;
    order.cashReceived = 150000;
    return order;
}

class SettlementRecord : public ::testing::Test
{
protected:
    SettlementRecord() { SettlementGate::readStoreAgain(); }
    ~SettlementRecord() override { SettlementGate::readStoreAgain(); }

    static void kept(const Order &bill)
    {
        SettlementGate::unreadable(SettlementKind::Payment, {bill}, std::nullopt);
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
    // Runs one call of the gate; fails when it held the caller longer than a store call may.
    template <class F> void quick(const char *what, F call)
    {
        QElapsedTimer timer;
        timer.start();
        call();
        // The store waits 10 ms for a lock; 250 ms leaves room for a loaded, sanitized run and
        // is far below the five seconds a call waited before.
        EXPECT_LT(timer.elapsed(), 250) << what;
    }

    static constexpr auto kOther = "another program";
};

TEST_P(UnusableStore, LosesNothingBeforeARestartAndSaysSoOnce)
{
    const Order first = orderWithSequence(12);
    const Order second = orderWithSequence(14);
    // The store has been used by this process before it fails.
    ASSERT_FALSE(SettlementGate::isPending(first));
    ASSERT_NO_FATAL_FAILURE(breakStore());

    quick("a post kept", [&] { kept(first); });
    quick("the record read", [&] { EXPECT_TRUE(SettlementGate::isPending(first)); });
    quick("another post kept", [&] { kept(second); });
    EXPECT_EQ(alerts.texts,
              QStringList{brevane::tr(QStringLiteral("clientError.settlementNotStored"))})
        << "said once: " << alerts.texts.join("|").toStdString();
    quick("a post forgotten", [&] { SettlementGate::forget(first); });
    EXPECT_FALSE(SettlementGate::isPending(first));
    EXPECT_TRUE(SettlementGate::isPending(second));

    // The store usable again: the next call writes what the record holds, so a restart finds
    // the post still kept and not the one forgotten.
    repair();
    kept(orderWithSequence(16));
    SettlementGate::readStoreAgain();
    EXPECT_FALSE(SettlementGate::isPending(first));
    EXPECT_TRUE(SettlementGate::isPending(second));
    EXPECT_TRUE(SettlementGate::isPending(orderWithSequence(16)));
    EXPECT_EQ(alerts.texts.size(), 1);
}

// A store that cannot be read at the first use: the posts of this process are still kept.
TEST_P(UnusableStore, UnreadableFromTheStartKeepsThisProcesssPosts)
{
    // The file exists with its tables before it fails.
    storeKeys();
    SettlementGate::readStoreAgain();
    ASSERT_NO_FATAL_FAILURE(breakStore());
    quick("the record read",
          [&] { EXPECT_FALSE(SettlementGate::isPending(orderWithSequence(12))); });
    quick("a post kept", [&] { kept(orderWithSequence(12)); });
    EXPECT_TRUE(SettlementGate::isPending(orderWithSequence(12)));
    EXPECT_EQ(alerts.texts.size(), 1);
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

} // namespace settlement_record
