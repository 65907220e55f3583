// Whose payment the server holds, told through the real screens: the till's own payment is the one
// the server timed while its post was on its way (by the server's clock, however far it is from
// the till's), and a refusal as closed that nothing of this till's explains is another terminal's
// payment.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/payment/payment_bloc.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "tests/support/fault_proxy.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace brevane;
using namespace brevane::test;
using namespace std::chrono_literals;

namespace {
// Named apart: the fault suite is built as one unit.
namespace gate_match {

using Kind = ProxyFault::Kind;

enum class Cell {
    OwnPaymentUnderAServerClockBehind,
    AnotherTerminalsPaymentTimedBeforeThePost,
    TwoTillsPayTogether,
};

constexpr const char *kPayment = "/pos/table-payment/";
// Hall 3's pho and bun cha.
constexpr qint64 kBill = 130000;

// Another terminal (POS 02) where the till's cashier is signed in pays hall 3's bill straight on
// the server; the reply's status.
int anotherTerminalPays(StoreServer &server, Json bill)
{
    bill["pos_code"] = "02";
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(server.baseUrl() + QStringLiteral("/api") +
                                 QString::fromLatin1(kPayment) +
                                 QStringLiteral("?num_decimal_places=0&is_checkbill=false")));
    request.setRawHeader("Authorization",
                         "Bearer " + QByteArray::fromStdString(server.issueToken("S03")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(
        manager.post(request, QByteArray::fromStdString(bill.dump())));
    waitUntil([&] { return reply->isFinished(); }, 15000);
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

class GateMatchCells : public FaultCells, public ::testing::WithParamInterface<Cell>
{
protected:
    GateMatchCells() : FaultCells(true), proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(2500);
        });
    }
    ~GateMatchCells() override
    {
        proxy.clearFaults();
        terminal.server.setClockAhead(0ms);
    }

    bool settled(const std::function<bool()> &condition)
    {
        const bool held = waitUntil([&] { return condition() && !busy(); }, 15000);
        pumpEvents(300);
        return held;
    }
    // The payment's post fails as `kind` says: one alert, dismissed, nothing printed.
    void paymentFails(Kind kind)
    {
        printer.clear();
        proxy.clearLog();
        proxy.setFault("POST", kPayment, ProxyFault::of(kind));
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(settled([&] { return proxy.count("POST", kPayment) >= 1 && alerts() > 0; }))
            << dialogTexts().join("|").toStdString();
        EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
        dismissAlerts();
        proxy.clearFaults();
        EXPECT_TRUE(printer.jobs().isEmpty());
    }
    // Hall 3's bill as the till posts it, the whole bill handed over in cash.
    Json hall3Bill()
    {
        Json bill = hall3();
        bill["cash_received"] = kBill;
        bill["cash_change"] = 0;
        if (!bill.value("bill_total_price", Json()).is_number())
            bill["bill_total_price"] = kBill;
        bill["bill_total_price_exclude_promotions_and_include_tax"] = kBill;
        return bill;
    }
    // Another terminal's payment: "This bill was paid at another terminal." once, the floor,
    // nothing printed, no drawer, nothing left waiting.
    void expectPaidElsewhere()
    {
        ASSERT_TRUE(settled([&] { return alerts() > 0 && topRoute() == Routes::table; }))
            << topRoute().toStdString() << " " << dialogTexts().join("|").toStdString();
        EXPECT_EQ(dialogTexts(), QStringList{SettlementGate::paidElsewhereMessage()});
        pumpEvents(500);
        EXPECT_TRUE(printer.jobs().isEmpty()) << "not this till's payment";
        EXPECT_EQ(pulses(), 0u);
        EXPECT_EQ(hall3Paid().size(), 1u);
        EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(hall3())));
        dismissAlerts();
    }

    FaultProxy proxy;
};

TEST_P(GateMatchCells, ThePaymentIsTheTillsOnlyWhenTimedWithinItsPost)
{
    switch (GetParam()) {
    case Cell::OwnPaymentUnderAServerClockBehind: {
        // The store server's clock is 45 minutes behind the till's: it times the till's payment
        // 45 minutes "before" the post left, by the till's clock.
        terminal.server.setClockAhead(-45min);
        ASSERT_TRUE(hall3OnPayment(kBill));
        ASSERT_NO_FATAL_FAILURE(paymentFails(Kind::ResetAfter));
        ASSERT_EQ(hall3().value("is_paid", false), true) << "recorded, its reply lost";
        // Paid again: the server's record is finished, once, as this till's.
        proxy.clearLog();
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(printer.waitForJobs(1, 10000)) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(printer.waitForIdle(10000));
        pumpEvents(300);
        const QList<PrinterJob> jobs = printer.jobs();
        EXPECT_EQ(std::count_if(jobs.cbegin(), jobs.cend(),
                                [](const PrinterJob &job) { return !job.rasters.isEmpty(); }),
                  1)
            << "one receipt";
        EXPECT_EQ(pulses(), 1u) << "the drawer once";
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        EXPECT_EQ(proxy.count("POST", kPayment), 0u) << "nothing posted again";
        EXPECT_EQ(hall3Paid().size(), 1u);
        EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(hall3())));
        return;
    }
    case Cell::AnotherTerminalsPaymentTimedBeforeThePost: {
        ASSERT_TRUE(hall3OnPayment(kBill));
        ASSERT_NO_FATAL_FAILURE(paymentFails(Kind::ResetBefore));
        ASSERT_EQ(hall3().value("is_paid", true), false) << "the till's payment never arrived";
        // The server's clock is set back five minutes (a time sync), then another terminal
        // where the same cashier is signed in takes the bill with the till's very amounts: the
        // server times it before the till's post left.
        terminal.server.setClockAhead(-5min);
        ASSERT_EQ(anotherTerminalPays(terminal.server, hall3Bill()), 200);
        ASSERT_EQ(hall3Paid().size(), 1u);
        printer.clear();
        proxy.clearLog();
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_NO_FATAL_FAILURE(expectPaidElsewhere());
        EXPECT_EQ(proxy.count("POST", kPayment), 0u) << "nothing posted again";
        return;
    }
    case Cell::TwoTillsPayTogether: {
        ASSERT_TRUE(hall3OnPayment(kBill));
        printer.clear();
        proxy.clearLog();
        // The till's payment is on its way when another till pays the same order.
        proxy.setFault("POST", kPayment, ProxyFault::of(Kind::Held));
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(waitUntil([&] { return proxy.count("POST", kPayment) == 1; }));
        ASSERT_EQ(anotherTerminalPays(terminal.server, hall3Bill()), 200);
        proxy.release();
        // The server refuses the till's post as the order is closed: the first tap tells it.
        ASSERT_NO_FATAL_FAILURE(expectPaidElsewhere());
        EXPECT_EQ(proxy.count("POST", kPayment), 1u);
        const std::vector<ProxiedRequest> log = proxy.log();
        EXPECT_TRUE(std::any_of(log.cbegin(), log.cend(), [](const ProxiedRequest &r) {
            return r.path == std::string("/api") + kPayment && r.status == 400;
        })) << "refused as closed";
        return;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Match, GateMatchCells,
                         ::testing::Values(Cell::OwnPaymentUnderAServerClockBehind,
                                           Cell::AnotherTerminalsPaymentTimedBeforeThePost,
                                           Cell::TwoTillsPayTogether),
                         [](const ::testing::TestParamInfo<Cell> &info) {
                             switch (info.param) {
                             case Cell::OwnPaymentUnderAServerClockBehind:
                                 return std::string("Pay_OwnPaymentUnderAServerClockBehind");
                             case Cell::AnotherTerminalsPaymentTimedBeforeThePost:
                                 return std::string(
                                     "Pay_AnotherTerminalsPaymentTimedBeforeThePost");
                             case Cell::TwoTillsPayTogether:
                                 return std::string("Pay_TwoTillsPayTogether");
                             }
                             return std::string("Pay_Unknown");
                         });

} // namespace gate_match
} // namespace
