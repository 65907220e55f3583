// A payment whose reply is lost while the till's local store cannot be used (its file damaged,
// or locked by another program): the till still knows the post it sent for as long as it runs,
// says once that a restart would lose it, and the way back finishes the server's record once.
// No step holds the screens up for the store.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/payment/payment_bloc.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/core/translator.h"
#include "app/database/database_handler.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "tests/support/fault_proxy.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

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

class SettlementStoreCells : public FaultCells, public ::testing::WithParamInterface<Store>
{
protected:
    SettlementStoreCells() : FaultCells(true), proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(2500);
        });
    }
    ~SettlementStoreCells() override
    {
        proxy.clearFaults();
        if (QSqlDatabase::contains(kOtherProgram)) {
            {
                QSqlDatabase other = QSqlDatabase::database(kOtherProgram, false);
                other.rollback();
                other.close();
            }
            QSqlDatabase::removeDatabase(kOtherProgram);
        }
    }

    void breakStore()
    {
        const QString path = DatabaseHandler::defaultPath();
        if (GetParam() == Store::Damaged) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(16384, '\x5a'));
            return;
        }
        // The file as the till made it, then held by another program.
        DatabaseHandler{}.getDb();
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kOtherProgram);
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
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

    FaultProxy proxy;
    StallProbe stalls;
};

// A store call waits 10 ms for a lock. The screens' own work under a loaded, sanitized run
// stays well below this bound; one store call held the screens five seconds before.
constexpr qint64 kLongestStallMs = 1000;

TEST_P(SettlementStoreCells, ALostPaymentReplyIsFinishedOnceWithTheStoreUnusable)
{
    const QString notice =
        brevane::tr(QStringLiteral("clientError.settlementNotStored"), {QStringLiteral("Hall 3")});
    ASSERT_TRUE(hall3OnPayment(150000)) << dialogTexts().join("|").toStdString();
    ASSERT_NO_FATAL_FAILURE(breakStore());

    // The payment is recorded by the server and its reply lost: the till says so, and that
    // a restart would lose the post it keeps; nothing is printed.
    printer.clear();
    proxy.clearLog();
    proxy.setFault("POST", kPayment, ProxyFault::of(ProxyFault::Kind::ResetAfter));
    stalls.reset();
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(settled([&] { return proxy.count("POST", kPayment) == 1 && alerts() >= 2; }))
        << dialogTexts().join("|").toStdString();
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
}

INSTANTIATE_TEST_SUITE_P(Store, SettlementStoreCells,
                         ::testing::Values(Store::Damaged, Store::Locked),
                         [](const ::testing::TestParamInfo<Store> &info) {
                             return std::string(info.param == Store::Damaged
                                                    ? "Pay_StoreDamagedReplyLost"
                                                    : "Pay_StoreLockedReplyLost");
                         });

} // namespace store_cells
