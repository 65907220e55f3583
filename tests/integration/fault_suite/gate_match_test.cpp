// Whose payment the server holds, told through the real screens: the till's own payment is the one
// the server timed while its post was on its way (by the server's clock, however far it is from
// the till's), and a refusal as closed that nothing of this till's explains is another terminal's
// payment.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/payment/payment_bloc.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/printing/receipt_config.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/receipt_marks.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>

#include <optional>
#include <string>
#include <tuple>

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
    // The store holds the till's payment twice: as timed within its post, and a copy with its
    // figures and cashier timed five minutes later, listed before it or after it.
    OwnPaymentWithALaterCopyListedBefore,
    OwnPaymentWithALaterCopyListedAfter,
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

// Hall 3's bill (`order`) as the till posts it, the whole bill handed over in cash.
Json paidInCash(Json bill)
{
    bill["cash_received"] = kBill;
    bill["cash_change"] = 0;
    if (!bill.value("bill_total_price", Json()).is_number())
        bill["bill_total_price"] = kBill;
    bill["bill_total_price_exclude_promotions_and_include_tax"] = kBill;
    return bill;
}

// How the store server writes the "Date" of its replies: in GMT, as HTTP servers do, or in its
// own zone named by a numeric offset (its records' times are then that zone's wall clock).
enum class DateForm { Gmt, Offset };
// The store's zone where its "Date" names one: nine hours from the tills' (which run in UTC in
// the tests, or in the machine's zone).
constexpr std::chrono::minutes kStoreUtcOffset = 9h;

std::string dateFormName(DateForm form)
{
    return form == DateForm::Offset ? "_DateWithOffset" : "";
}

void PrintTo(DateForm form, std::ostream *os)
{
    *os << (form == DateForm::Offset ? "Date with an offset" : "Date in GMT");
}

class GateMatchCells : public FaultCells,
                       public ::testing::WithParamInterface<std::tuple<Cell, DateForm>>
{
protected:
    GateMatchCells() : FaultCells(true), proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(2500);
        });
        if (std::get<DateForm>(GetParam()) == DateForm::Offset)
            terminal.server.setUtcOffset(kStoreUtcOffset);
    }
    ~GateMatchCells() override
    {
        proxy.clearFaults();
        terminal.server.setClockAhead(0ms);
        terminal.server.setUtcOffset(std::nullopt);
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
    Json hall3Bill() { return paidInCash(hall3()); }
    // Hall 3's payment, recorded once, filed once more by the store: a copy with its figures and
    // cashier, timed five minutes after it, under the number next to it, listed before it
    // (`before`: the payment moves one number up) or after it. The number of the payment itself.
    qint64 filedAgainLater(bool before)
    {
        const Json sequence = hall3().value("order_sequence", Json());
        qint64 own = 0;
        terminal.server.data().updateAll([&](Json &documents) {
            Json &receipts = documents["receipts"];
            for (Json &receipt : receipts) {
                if (receipt.value("order_sequence", Json()) != sequence ||
                    receipt.value("status", "") != "Normal" || receipt.value("is_deleted", false))
                    continue;
                const qint64 number = receipt.value("check_number", qint64(0));
                const auto numbered = [](Json &r, qint64 n) {
                    r["check_number"] = n;
                    r["receipt_number"] = n;
                    std::string qr = r.value("qr_string", std::string());
                    r["qr_string"] = qr.substr(0, qr.rfind('/') + 1) + std::to_string(n);
                };
                Json copy = receipt;
                const QDateTime paid = QDateTime::fromString(
                    QString::fromStdString(receipt.value("time_payment", std::string())),
                    QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
                copy["time_payment"] =
                    paid.addSecs(300).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
                numbered(copy, before ? number : number + 1);
                if (before)
                    numbered(receipt, number + 1);
                own = receipt.value("check_number", qint64(0));
                receipts.push_back(std::move(copy));
                return 0;
            }
            return 0;
        });
        return own;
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
    switch (std::get<Cell>(GetParam())) {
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
    case Cell::OwnPaymentWithALaterCopyListedBefore:
    case Cell::OwnPaymentWithALaterCopyListedAfter: {
        settings.receipt([](ReceiptConfig::Settings &s) {
            s.isUseTemplate = true;
            s.receiptTemplate = markedReceiptTemplate();
            s.numberOfCopies = 0;
        });
        ASSERT_TRUE(hall3OnPayment(kBill));
        ASSERT_NO_FATAL_FAILURE(paymentFails(Kind::ResetAfter));
        ASSERT_EQ(hall3Paid().size(), 1u) << "recorded, its reply lost";
        const qint64 own = filedAgainLater(std::get<Cell>(GetParam()) ==
                                           Cell::OwnPaymentWithALaterCopyListedBefore);
        ASSERT_EQ(hall3Paid().size(), 2u);
        // Paid again: the payment timed within the post is the till's, wherever it is listed;
        // finished at once under its number, no question.
        proxy.clearLog();
        ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
        ASSERT_TRUE(settled([&] { return alerts() > 0 || topRoute() == Routes::table; }));
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(printer.waitForJobs(1, 10000));
        ASSERT_TRUE(printer.waitForIdle(10000));
        pumpEvents(300);
        QList<QStringList> receipts;
        for (const PrinterJob &job : printer.jobs()) {
            if (!job.rasters.isEmpty())
                receipts << receiptMarks(job.image());
        }
        EXPECT_EQ(
            receipts,
            QList<QStringList>{{QStringLiteral("check %1").arg(own, 6, 10, QLatin1Char('0'))}})
            << "one receipt, the payment's own";
        EXPECT_EQ(pulses(), 1u) << "the drawer once";
        EXPECT_EQ(proxy.count("POST", kPayment), 0u) << "nothing posted again";
        EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(hall3())));
        return;
    }
    }
}

std::string cellName(Cell cell)
{
    switch (cell) {
    case Cell::OwnPaymentUnderAServerClockBehind:
        return "Pay_OwnPaymentUnderAServerClockBehind";
    case Cell::AnotherTerminalsPaymentTimedBeforeThePost:
        return "Pay_AnotherTerminalsPaymentTimedBeforeThePost";
    case Cell::TwoTillsPayTogether:
        return "Pay_TwoTillsPayTogether";
    case Cell::OwnPaymentWithALaterCopyListedBefore:
        return "Pay_OwnPaymentWithALaterCopyListedBefore";
    case Cell::OwnPaymentWithALaterCopyListedAfter:
        return "Pay_OwnPaymentWithALaterCopyListedAfter";
    }
    return "Pay_Unknown";
}

void PrintTo(Cell cell, std::ostream *os)
{
    *os << cellName(cell);
}

INSTANTIATE_TEST_SUITE_P(
    Match, GateMatchCells,
    ::testing::Combine(::testing::Values(Cell::OwnPaymentUnderAServerClockBehind,
                                         Cell::AnotherTerminalsPaymentTimedBeforeThePost,
                                         Cell::TwoTillsPayTogether,
                                         Cell::OwnPaymentWithALaterCopyListedBefore,
                                         Cell::OwnPaymentWithALaterCopyListedAfter),
                       ::testing::Values(DateForm::Gmt, DateForm::Offset)),
    [](const ::testing::TestParamInfo<std::tuple<Cell, DateForm>> &info) {
        return cellName(std::get<Cell>(info.param)) + dateFormName(std::get<DateForm>(info.param));
    });

// A payment recorded after the till stopped waiting for its post's reply: the post held at the
// proxy past the till's give-up (its reply time-out is short here), then recorded. The server's
// clock is moved on by the time the post was held, so no test waits that long: what counts is
// how long after the till's give-up the server timed it. Within half a minute the till finishes
// it as its own; later it asks, and never calls it another terminal's on its own.
enum class Late {
    HeldTenSeconds,            // finished as the till's: one receipt, one drawer, no question
    HeldFortySecondsTakenHere, // asked; "Taken here": one receipt, one drawer
    HeldFiveMinutesEnter,      // asked; Enter: nothing printed, no drawer
    HeldFiveMinutesEscape,     // asked; Escape: the same
    SameStaffPaysElsewhere,    // the till's post never arrived; the cashier pays the same figures
                               // at another terminal five minutes later: asked; the highlighted
                               // answer tapped: nothing printed, no drawer
};

class LateRecordCells : public FaultCells,
                        public ::testing::WithParamInterface<std::tuple<Late, DateForm>>
{
protected:
    LateRecordCells() : FaultCells(true), proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(2500);
        });
        if (std::get<DateForm>(GetParam()) == DateForm::Offset)
            terminal.server.setUtcOffset(kStoreUtcOffset);
    }
    ~LateRecordCells() override
    {
        proxy.clearFaults();
        terminal.server.setClockAhead(0ms);
        terminal.server.setUtcOffset(std::nullopt);
    }
    bool settled(const std::function<bool()> &condition)
    {
        const bool held = waitUntil([&] { return condition() && !busy(); }, 15000);
        pumpEvents(300);
        return held;
    }
    // The receipts printed (a job with an image), and the drawer pulses.
    int receiptsPrinted() const
    {
        const QList<PrinterJob> jobs = printer.jobs();
        return int(std::count_if(jobs.cbegin(), jobs.cend(),
                                 [](const PrinterJob &job) { return !job.rasters.isEmpty(); }));
    }

    FaultProxy proxy;
};

TEST_P(LateRecordCells, APaymentRecordedAfterTheTillStoppedWaitingIsAskedAbout)
{
    const Late cell = std::get<Late>(GetParam());
    ASSERT_TRUE(hall3OnPayment(kBill));
    printer.clear();
    proxy.clearLog();
    const bool held = cell != Late::SameStaffPaysElsewhere;
    // The post held (or, for the other terminal's payment, lost before the server saw it): the
    // till gives up, says so once, prints nothing.
    proxy.setFault("POST", kPayment, ProxyFault::of(held ? Kind::Held : Kind::ResetBefore));
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    ASSERT_TRUE(settled([&] { return proxy.count("POST", kPayment) >= 1 && alerts() > 0; }))
        << dialogTexts().join("|").toStdString();
    EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
    dismissAlerts();
    proxy.clearFaults();
    EXPECT_TRUE(printer.jobs().isEmpty());
    ASSERT_EQ(hall3().value("is_paid", true), false);
    ASSERT_TRUE(SettlementGate::isPending(Order::fromJson(hall3())));

    // The server records it this long after the till gave up.
    const std::chrono::milliseconds after = cell == Late::HeldTenSeconds              ? 10s
                                            : cell == Late::HeldFortySecondsTakenHere ? 40s
                                                                                      : 5min;
    terminal.server.setClockAhead(after);
    if (held)
        proxy.release();
    else
        ASSERT_EQ(anotherTerminalPays(terminal.server, paidInCash(hall3())), 200);
    ASSERT_TRUE(waitUntil([&] { return hall3().value("is_paid", false) == true; }));
    ASSERT_EQ(hall3Paid().size(), 1u);
    const Json receipt = hall3Paid().front();

    // The way back: Payment again.
    printer.clear();
    proxy.clearLog();
    ASSERT_TRUE(tap(QStringLiteral("paymentButton")));
    const bool takenHere = cell == Late::HeldTenSeconds || cell == Late::HeldFortySecondsTakenHere;
    if (cell != Late::HeldTenSeconds) {
        QDialog *question = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            question = topDialog();
            return question && question->objectName() == QStringLiteral("confirmDialog") && !busy();
        })) << dialogTexts().join("|").toStdString();
        // It names the figures, the staff member and the time the server recorded.
        const QString text = dialogText(question);
        const QDateTime timed = QDateTime::fromString(
            QString::fromStdString(receipt.value("time_payment", std::string())), Qt::ISODate);
        EXPECT_TRUE(
            text.contains(QStringLiteral("A payment of 130,000 (Cash 130,000) by Le Thi Hoa was "
                                         "recorded at ") +
                          timed.toString(QStringLiteral("HH:mm")) +
                          QStringLiteral(", after this till stopped waiting. Was it "
                                         "taken here?")))
            << text.toStdString();
        auto *safe = question->findChild<QPushButton *>(QStringLiteral("okButton"));
        auto *other = question->findChild<QPushButton *>(QStringLiteral("cancelButton"));
        ASSERT_TRUE(safe && other);
        EXPECT_EQ(safe->text(), QStringLiteral("Not taken here"));
        EXPECT_TRUE(safe->isDefault()) << "the highlighted answer, the one Enter gives";
        EXPECT_EQ(other->text(), QStringLiteral("Taken here"));
        shot(QStringLiteral("gate_late_record_question"));
        EXPECT_TRUE(printer.jobs().isEmpty()) << "nothing until staff answer";
        switch (cell) {
        case Late::HeldFortySecondsTakenHere:
            click(other);
            break;
        case Late::HeldFiveMinutesEnter:
            keyClick(question, Qt::Key_Return);
            break;
        case Late::HeldFiveMinutesEscape:
            keyClick(question, Qt::Key_Escape);
            break;
        case Late::SameStaffPaysElsewhere:
            click(safe);
            break;
        case Late::HeldTenSeconds:
            break;
        }
    }
    if (takenHere) {
        ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(printer.waitForJobs(1, 10000)) << dialogTexts().join("|").toStdString();
        ASSERT_TRUE(printer.waitForIdle(10000));
        pumpEvents(300);
        EXPECT_EQ(receiptsPrinted(), 1) << "one receipt";
        EXPECT_EQ(pulses(), 1u) << "the drawer once";
        EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();
    } else {
        // Not taken here: another terminal's payment, told as such; nothing printed, no drawer.
        ASSERT_TRUE(settled([&] { return alerts() > 0 && topRoute() == Routes::table; }))
            << topRoute().toStdString() << " " << dialogTexts().join("|").toStdString();
        EXPECT_EQ(dialogTexts(), QStringList{SettlementGate::paidElsewhereMessage()});
        pumpEvents(500);
        EXPECT_TRUE(printer.jobs().isEmpty());
        EXPECT_EQ(pulses(), 0u);
        dismissAlerts();
    }
    EXPECT_EQ(proxy.count("POST", kPayment), 0u) << "nothing posted again";
    EXPECT_EQ(hall3Paid().size(), 1u);
    EXPECT_FALSE(SettlementGate::isPending(Order::fromJson(hall3())));
}

std::string lateName(Late cell)
{
    switch (cell) {
    case Late::HeldTenSeconds:
        return "Pay_HeldTenSecondsThenRecorded";
    case Late::HeldFortySecondsTakenHere:
        return "Pay_HeldFortySecondsThenRecordedTakenHere";
    case Late::HeldFiveMinutesEnter:
        return "Pay_HeldFiveMinutesThenRecordedEnter";
    case Late::HeldFiveMinutesEscape:
        return "Pay_HeldFiveMinutesThenRecordedEscape";
    case Late::SameStaffPaysElsewhere:
        return "Pay_SameStaffPaysTheSameElsewhereLater";
    }
    return "Pay_Unknown";
}

void PrintTo(Late cell, std::ostream *os)
{
    *os << lateName(cell);
}

INSTANTIATE_TEST_SUITE_P(
    Late, LateRecordCells,
    ::testing::Combine(::testing::Values(Late::HeldTenSeconds, Late::HeldFortySecondsTakenHere,
                                         Late::HeldFiveMinutesEnter, Late::HeldFiveMinutesEscape,
                                         Late::SameStaffPaysElsewhere),
                       ::testing::Values(DateForm::Gmt, DateForm::Offset)),
    [](const ::testing::TestParamInfo<std::tuple<Late, DateForm>> &info) {
        return lateName(std::get<Late>(info.param)) + dateFormName(std::get<DateForm>(info.param));
    });

} // namespace gate_match
} // namespace
