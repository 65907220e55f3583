// A payment whose reply is lost while the till's local store cannot be used (its file damaged,
// or locked by another program): the till still knows the post it sent for as long as it runs,
// says for each such payment, naming its table, that a restart would lose it, and the way back
// finishes the server's record once. No step holds the screens up for the store. A store held
// for a while by another program: what it did not take is written once it is free (also when the
// till is ended by SIGTERM or SIGINT right after), what it holds is found once it can be read,
// and while it cannot be read no paid table is offered for cleaning. A store whose file is damaged
// is never read: once staff have been told, it keeps no paid table from being cleaned.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/payment/payment_bloc.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/core/translator.h"
#include "app/database/database_handler.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/startup/signal_close.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/local_store.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace brevane;
using namespace brevane::test;

namespace store_cells {

enum class Store { Damaged, Locked };

constexpr const char *kPayment = "/pos/table-payment/";
// Hall 3's pho and bun cha.
constexpr qint64 kBill = 130000;
constexpr auto kOtherProgram = "another program";

// The longest the UI thread went without turning its event loop since the last reset.
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    void reset()
    {
        m_longest = 0;
        m_last = m_clock.elapsed();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

class StoreCells : public FaultCells
{
protected:
    StoreCells() : FaultCells(true), proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(2500);
        });
    }
    ~StoreCells() override
    {
        proxy.clearFaults();
        freeStore();
    }

    static void damageStore() { ASSERT_TRUE(damageLocalStore()); }
    // Another program opens the file as the till made it and holds it in a write lock.
    static void holdStore()
    {
        DatabaseHandler{}.getDb();
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kOtherProgram);
        other.setDatabaseName(DatabaseHandler::defaultPath());
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    // ... and lets it go.
    static void freeStore()
    {
        if (!QSqlDatabase::contains(kOtherProgram))
            return;
        {
            QSqlDatabase other = QSqlDatabase::database(kOtherProgram, false);
            other.rollback();
            other.close();
        }
        QSqlDatabase::removeDatabase(kOtherProgram);
    }
    static QString notStored(const QString &table)
    {
        return brevane::tr(QStringLiteral("clientError.settlementNotStored"), {table});
    }
    // The payment on the screen is sent and the server records it, its reply lost; once the
    // REST client has said so (and `notices` more), the faults go.
    void payWithItsReplyLost(int notices)
    {
        printer.clear();
        proxy.clearLog();
        proxy.setFault("POST", kPayment, ProxyFault::of(ProxyFault::Kind::ResetAfter));
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(settled([&] {
            return proxy.count("POST", kPayment) == 1 && alerts() >= 1 + notices;
        })) << dialogTexts().join("|").toStdString();
        proxy.clearFaults();
    }

    bool settled(const std::function<bool()> &condition)
    {
        const bool held = waitUntil([&] { return condition() && !busy(); }, 15000);
        pumpEvents(300);
        return held;
    }
    size_t receipts() const
    {
        size_t count = 0;
        for (const PrinterJob &job : printer.jobs())
            count += job.rasters.isEmpty() ? 0 : 1;
        return count;
    }

    // Hall 3 paid with 150,000 handed over, the server recording it and its reply lost: the
    // post is kept, on disk too.
    void hall3PaidWithItsReplyLost()
    {
        ASSERT_TRUE(hall3OnPayment(150000)) << dialogTexts().join("|").toStdString();
        ASSERT_NO_FATAL_FAILURE(payWithItsReplyLost(0));
        EXPECT_EQ(alerts(), 1) << "the store kept it: " << dialogTexts().join("|").toStdString();
        dismissAlerts();
        ASSERT_EQ(hall3().value("is_paid", false), true) << "recorded, its reply lost";
        ASSERT_TRUE(SettlementGate::isPending(Order::fromJson(hall3())));
    }
    // With the store held, Payment again finishes the server's record once (one receipt, the
    // drawer once); the store refuses to forget the post.
    void hall3FinishedWhileTheStoreIsHeld()
    {
        ASSERT_NO_FATAL_FAILURE(holdStore());
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(settled([] { return find(QStringLiteral("changeNotifyDialog")) != nullptr; }))
            << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(tap(QStringLiteral("changeOk")));
        ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(printer.waitForJobs(1, 10000)) << "the receipt";
        ASSERT_TRUE(printer.waitForIdle(10000));
        pumpEvents(300);
        EXPECT_EQ(receipts(), 1u);
        EXPECT_EQ(pulses(), 1u);
        EXPECT_EQ(alerts(), 0) << "nothing kept in memory only: "
                               << dialogTexts().join("|").toStdString();
    }
    // The records the local store holds, as another program reads them.
    static int storedRecords()
    {
        DatabaseHandler store;
        QSqlQuery rows(store.getDb());
        if (!rows.exec(QStringLiteral("SELECT COUNT(*) FROM pending_settlement")) || !rows.next())
            return -1;
        return rows.value(0).toInt();
    }
    void waitForChecked(const QString &table = QStringLiteral("Hall 3"))
    {
        ASSERT_TRUE(waitUntil([&] {
            TableCell *cell = cellOf(table);
            return cell && cell->label() == "Check";
        }));
    }
    // The floor's tap on the paid `table` offers the cleaning; nothing else is said but `told`.
    void tapOffersTheCleaning(const QStringList &told,
                              const QString &table = QStringLiteral("Hall 3"))
    {
        ASSERT_NO_FATAL_FAILURE(waitForChecked(table));
        click(cellOf(table));
        ASSERT_TRUE(settled([] { return find(QStringLiteral("cleanDialog")) != nullptr; }))
            << dialogTexts().join("|").toStdString();
        QStringList said = dialogTexts();
        for (const QString &text : told)
            EXPECT_EQ(said.removeAll(text), 1) << text.toStdString();
        EXPECT_EQ(said.size(), 1) << "the clean offer only: " << said.join("|").toStdString();
        ASSERT_TRUE(tap(QStringLiteral("cleanCancel")));
        dismissAlerts();
        pumpEvents(300);
    }
    static QString unreadable()
    {
        return brevane::tr(QStringLiteral("clientError.settlementStoreUnreadable"));
    }
    // The floor's tap on the paid Hall 3 with the store unreadable: the notice alone, and no
    // cleaning offered over it nor once it is closed.
    void tapSaysTheStoreIsUnread()
    {
        ASSERT_NO_FATAL_FAILURE(waitForChecked());
        click(cellOf(QStringLiteral("Hall 3")));
        ASSERT_TRUE(settled([] { return alerts() >= 1; }));
        EXPECT_EQ(dialogTexts(), QStringList{unreadable()}) << "the notice alone";
        dismissAlerts();
        pumpEvents(300);
        EXPECT_EQ(find(QStringLiteral("cleanDialog")), nullptr) << "offered once it was closed";
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    }

    FaultProxy proxy;
    StallProbe stalls;
};

class SettlementStoreCells : public StoreCells, public ::testing::WithParamInterface<Store>
{
protected:
    void breakStore() { GetParam() == Store::Damaged ? damageStore() : holdStore(); }
};

// A store call waits 10 ms for a lock. The screens' own work under a loaded, sanitized run
// stays well below this bound; one store call held the screens five seconds before.
constexpr qint64 kLongestStallMs = 1000;

TEST_P(SettlementStoreCells, ALostPaymentReplyIsFinishedOnceWithTheStoreUnusable)
{
    const QString notice = notStored(QStringLiteral("Hall 3"));
    ASSERT_TRUE(hall3OnPayment(150000)) << dialogTexts().join("|").toStdString();
    ASSERT_NO_FATAL_FAILURE(breakStore());

    // The payment is recorded by the server and its reply lost: the till says so, and that
    // a restart would lose the post it keeps; nothing is printed.
    stalls.reset();
    ASSERT_NO_FATAL_FAILURE(payWithItsReplyLost(1));
    EXPECT_LT(stalls.longest(), kLongestStallMs) << "the payment's post";
    shot(QStringLiteral("store_unusable_notice"));
    const QStringList said = dialogTexts();
    EXPECT_EQ(alerts(), 2) << said.join("|").toStdString();
    EXPECT_EQ(said.count(notice), 1) << said.join("|").toStdString();
    EXPECT_FALSE(said.contains(SettlementGate::paidElsewhereMessage()));
    EXPECT_EQ(receipts(), 0u);
    dismissAlerts();
    proxy.clearFaults();
    ASSERT_EQ(hall3().value("is_paid", false), true) << "recorded, its reply lost";
    EXPECT_TRUE(SettlementGate::isPending(Order::fromJson(hall3()))) << "kept in memory";

    // Payment again: the server's record is finished once, its change shown, nothing posted.
    printer.clear();
    proxy.clearLog();
    stalls.reset();
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(settled([] { return find(QStringLiteral("changeNotifyDialog")) != nullptr; }))
        << dialogTexts().join("|").toStdString();
    EXPECT_LT(stalls.longest(), kLongestStallMs) << "the way back";
    EXPECT_FALSE(dialogTexts().contains(SettlementGate::paidElsewhereMessage()));
    EXPECT_FALSE(dialogTexts().contains(notice)) << "said once";
    ASSERT_TRUE(tap(QStringLiteral("changeOk")));
    ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(printer.waitForJobs(1, 10000)) << "the receipt";
    ASSERT_TRUE(printer.waitForIdle(10000));
    pumpEvents(300);
    EXPECT_EQ(receipts(), 1u) << "one receipt";
    EXPECT_EQ(pulses(), 1u) << "the drawer once";
    EXPECT_EQ(hall3Paid().size(), 1u) << "one payment on the server";
    EXPECT_EQ(proxy.count("POST", kPayment), 0u) << "nothing posted again";
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(hall3())));

    // Later, with the store still unusable, Hall 4's payment loses its reply too: it is told as
    // well, naming its table.
    ASSERT_TRUE(tableOnPayment(QStringLiteral("Hall 4"), 150000))
        << dialogTexts().join("|").toStdString();
    ASSERT_NO_FATAL_FAILURE(payWithItsReplyLost(1));
    const QStringList again = dialogTexts();
    EXPECT_EQ(alerts(), 2) << again.join("|").toStdString();
    EXPECT_EQ(again.count(notStored(QStringLiteral("Hall 4"))), 1) << again.join("|").toStdString();
    EXPECT_EQ(receipts(), 0u);
    ASSERT_EQ(orderAt("H04").value("is_paid", false), true) << "recorded, its reply lost";
    EXPECT_TRUE(SettlementGate::isPending(Order::fromJson(orderAt("H04")))) << "kept in memory";
    dismissAlerts();
}

INSTANTIATE_TEST_SUITE_P(Store, SettlementStoreCells,
                         ::testing::Values(Store::Damaged, Store::Locked),
                         [](const ::testing::TestParamInfo<Store> &info) {
                             return std::string(info.param == Store::Damaged
                                                    ? "Pay_StoreDamagedReplyLost"
                                                    : "Pay_StoreLockedReplyLost");
                         });

// The till started again with its store's file damaged, which no look will ever read: what the
// store held is lost to this till. The first look (the tap on a paid table) says the store cannot
// be read; once that notice is closed the table is offered for cleaning and cleaned, and a later
// tap on another paid table asks at once, saying nothing more of the store.
TEST_F(StoreCells, APaidTableIsCleanedOnceTheDamagedStoreHasBeenTold)
{
    ASSERT_TRUE(hall3OnPayment(150000)) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(paidToTheFloor()) << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(tableOnPayment(QStringLiteral("Hall 4"), 150000))
        << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(paidToTheFloor()) << dialogTexts().join("|").toStdString();
    ASSERT_NO_FATAL_FAILURE(damageStore());
    ASSERT_TRUE(restartTill());
    proxy.clearLog();

    ASSERT_NO_FATAL_FAILURE(waitForChecked());
    click(cellOf(QStringLiteral("Hall 3")));
    ASSERT_TRUE(settled([] { return alerts() >= 1; }));
    EXPECT_EQ(dialogTexts(), QStringList{unreadable()}) << "the notice alone";
    dismissAlerts();
    ASSERT_TRUE(settled([] { return find(QStringLiteral("cleanDialog")) != nullptr; }))
        << dialogTexts().join("|").toStdString();
    ASSERT_TRUE(tap(QStringLiteral("cleanOk")));
    ASSERT_TRUE(passwordIfAsked());
    ASSERT_TRUE(waitUntil([&] { return proxy.count("POST", "/pos/table-cleaning/") == 1; }));
    ASSERT_TRUE(waitUntil([] {
        TableCell *cell = cellOf(QStringLiteral("Hall 3"));
        return cell && cell->label() == tableStatusLabel(TableStatus::Ready);
    })) << "Hall 3 cleaned";

    ASSERT_NO_FATAL_FAILURE(tapOffersTheCleaning({}, QStringLiteral("Hall 4")));
    EXPECT_EQ(proxy.count("POST", "/pos/table-cleaning/"), 1u);
}

// A store another program holds for a while (a write lock on the file), then lets go.
enum class Held {
    WhileAPostIsForgotten, // while the till finishes a payment and forgets its post
    AtTheFirstLook,        // when the till starts again with a post kept
};

class HeldStoreCells : public StoreCells, public ::testing::WithParamInterface<Held>
{
};

TEST_P(HeldStoreCells, WhatTheStoreDidNotTakeOrHideIsSettledOnceItIsFree)
{
    ASSERT_NO_FATAL_FAILURE(hall3PaidWithItsReplyLost());
    switch (GetParam()) {
    case Held::WhileAPostIsForgotten: {
        // Payment again: the server's record is finished once; the store refuses to forget it.
        ASSERT_NO_FATAL_FAILURE(hall3FinishedWhileTheStoreIsHeld());
        // The other program lets go; the till posts nothing more and is closed, then started
        // again. A tap on the paid table offers the cleaning: no second receipt, no drawer.
        freeStore();
        ASSERT_TRUE(restartTill());
        printer.clear();
        proxy.clearLog();
        ASSERT_NO_FATAL_FAILURE(tapOffersTheCleaning({}));
        EXPECT_TRUE(printer.jobs().isEmpty()) << "the payment came back after the restart";
        EXPECT_EQ(pulses(), 0u);
        break;
    }
    case Held::AtTheFirstLook: {
        // The till is closed and started again while another program holds the store.
        ASSERT_NO_FATAL_FAILURE(holdStore());
        ASSERT_TRUE(restartTill());
        printer.clear();
        proxy.clearLog();
        // The first look cannot read it: the kept post cannot be seen, so the table is not
        // offered for cleaning (OK would clean the table of this till's own payment); the tap
        // says why, every time, and asks nothing over the notice.
        ASSERT_NO_FATAL_FAILURE(tapSaysTheStoreIsUnread());
        ASSERT_NO_FATAL_FAILURE(tapSaysTheStoreIsUnread());
        EXPECT_TRUE(printer.jobs().isEmpty());
        // A tap, and the other program lets go while its notice is open: once the notice is
        // closed the tap finds the post and finishes the server's record once (one receipt,
        // the drawer once), posting nothing, and only then offers the cleaning.
        click(cellOf(QStringLiteral("Hall 3")));
        ASSERT_TRUE(settled([] { return alerts() >= 1; }));
        EXPECT_EQ(dialogTexts(), QStringList{unreadable()});
        freeStore();
        pumpEvents(300);
        EXPECT_EQ(dialogTexts(), QStringList{unreadable()}) << "nothing stacked over the notice";
        dismissAlerts();
        ASSERT_TRUE(settled([] { return find(QStringLiteral("cleanDialog")) != nullptr; }))
            << dialogTexts().join("|").toStdString();
        EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(tap(QStringLiteral("cleanCancel")));
        ASSERT_TRUE(printer.waitForJobs(1, 10000)) << "the receipt";
        ASSERT_TRUE(printer.waitForIdle(10000));
        pumpEvents(300);
        EXPECT_EQ(receipts(), 1u) << "one receipt";
        EXPECT_EQ(pulses(), 1u) << "the drawer once";
        break;
    }
    }
    EXPECT_EQ(proxy.count("POST", kPayment), 0u) << "nothing posted again";
    EXPECT_EQ(hall3Paid().size(), 1u) << "one payment on the server";
    EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(hall3())));
}

INSTANTIATE_TEST_SUITE_P(Store, HeldStoreCells,
                         ::testing::Values(Held::WhileAPostIsForgotten, Held::AtTheFirstLook),
                         [](const ::testing::TestParamInfo<Held> &info) {
                             return std::string(info.param == Held::WhileAPostIsForgotten
                                                    ? "Pay_StoreHeldAtTheForgetThenRestart"
                                                    : "Pay_RestartWithTheStoreHeldThenFreed");
                         });

// A forget the held store refused, the store then let go and the till ended at once by a signal
// (a system shutdown's SIGTERM, Ctrl+C's SIGINT): the program closes as at "Exit Pos", writing the
// forget first, and after the restart the paid table is offered for cleaning with nothing printed
// again. The signal ends a child of this process that carries the till as it is, so a signal the
// program does not handle ends that child, and the cell says so, rather than the suite.
class SignalEndCells : public StoreCells, public ::testing::WithParamInterface<int>
{
protected:
    // How the child ended: its exit status, or the signal that ended it.
    struct ChildEnd
    {
        bool ended = false;
        std::optional<int> exitStatus;
        std::optional<int> signal;
    };

    // The till, forked as it is, installs the program's own handling of the signals (as its
    // start-up does), is sent `signal` and runs the application's event loop until something
    // ends it; the child's exit status is that of the loop.
    static ChildEnd endChildBySignal(int signal)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            int status = 1;
            {
                SignalClose closeOnSignals;
                if (::kill(::getpid(), signal) == 0)
                    status = QCoreApplication::exec();
            }
            ::_exit(status);
        }
        ChildEnd end;
        if (child < 0)
            return end;
        // The parent turns no event loop meanwhile: whatever the store holds afterwards was
        // written by the child.
        int status = 0;
        QElapsedTimer waited;
        waited.start();
        pid_t done = 0;
        // A bound for a program that never closes, not a condition of the cell.
        while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && waited.elapsed() < 60000)
            ::usleep(5000);
        if (done != child) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return end;
        }
        end.ended = true;
        if (WIFEXITED(status))
            end.exitStatus = WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            end.signal = WTERMSIG(status);
        return end;
    }
};

TEST_P(SignalEndCells, ARefusedForgetIsWrittenWhenTheTillIsEndedBySignal)
{
    ASSERT_NO_FATAL_FAILURE(hall3PaidWithItsReplyLost());
    ASSERT_NO_FATAL_FAILURE(hall3FinishedWhileTheStoreIsHeld());
    freeStore();
    ASSERT_EQ(storedRecords(), 1) << "the forget is still to be written";
    const ChildEnd end = endChildBySignal(GetParam());
    ASSERT_TRUE(end.ended) << "the program was not closed";
    ASSERT_FALSE(end.signal.has_value())
        << "the program died of signal " << end.signal.value_or(0) << " instead of closing";
    EXPECT_EQ(end.exitStatus, 0) << "the program's event loop did not end as at Exit Pos";
    EXPECT_EQ(storedRecords(), 0) << "the forget was not written before the program ended";

    // The program ends (its frame goes) and starts again: a tap on the paid table offers the
    // cleaning, with no second receipt and no drawer.
    ASSERT_TRUE(restartTill());
    printer.clear();
    proxy.clearLog();
    ASSERT_NO_FATAL_FAILURE(tapOffersTheCleaning({}));
    EXPECT_TRUE(printer.jobs().isEmpty()) << "the payment came back after the restart";
    EXPECT_EQ(pulses(), 0u);
    EXPECT_EQ(proxy.count("POST", kPayment), 0u) << "nothing posted again";
    EXPECT_EQ(hall3Paid().size(), 1u) << "one payment on the server";
}

INSTANTIATE_TEST_SUITE_P(Store, SignalEndCells, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(info.param == SIGTERM ? "Pay_EndedBySigterm"
                                                                      : "Pay_EndedBySigint");
                         });

} // namespace store_cells
