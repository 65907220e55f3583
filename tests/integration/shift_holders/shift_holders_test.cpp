// The payment masters and the report holder of the shift screens, against the stand-in store
// server and the printer simulator.
#include "app/application/payment_master/payment_master_bloc.h"
#include "app/application/report/report_bloc.h"
#include "app/domain/user.h"
#include "tests/integration/application/shift_test_support.h"

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// Drives PaymentMasterBloc and ReportBloc directly, without a screen. A test adds an event, waits
// until the bloc's state holds the expected alternative, then compares that state with the
// requests the store server recorded, the printer's jobs and the notifier's entries. The fixture
// signs in as S03 before the test body runs. Blocs made within one test share its terminal, so a
// fault, a stopped printer or a changed setting stays in force for the steps after it.
class ShiftHolders : public ::testing::Test
{
protected:
    ShiftHolders() { terminal.signInAs("S03"); }

    // Reads the POS through a bloc that lives only for this call and returns a copy, which
    // outlives it. A fatal ASSERT cannot be used in a function that returns a value, so a timeout
    // is recorded as a failure and the test goes on with whatever the bloc holds.
    Pos fetchedPos()
    {
        auto bloc = makeBloc<PosBloc>();
        bloc->add(GetPosInfo{});
        EXPECT_TRUE(waitUntil([&] { return holds<PosFetchSuccess>(*bloc); }));
        return bloc->pos();
    }
    // Depends on the order of the server's staff list: index 2 is its third record.
    User staff() { return User::fromJson(terminal.server.data().get("staff")[2]); }

    ShiftTerminal terminal;
};

TEST_F(ShiftHolders, AScreenAcceptingCashLoadsTheCashMastersOnly)
{
    auto bloc = makeBloc<PaymentMasterBloc>();
    bloc->add(FetchPaymentTabList{});
    // Alternative 1 is the tab list and alternative 2 the masters; the get after each wait throws
    // on any other.
    ASSERT_TRUE(waitUntil([&] { return bloc->state().index() == 1; }));
    const auto &tabs = get<FetchPaymentTabSuccess>(bloc->state());
    EXPECT_EQ(tabs.previousKind, "PaymentMasterDataInitial");
    QStringList types;
    for (const Promotion &category : tabs.categories)
        types << category.type;
    // Both types must be on offer, or the filter below would have nothing to drop and its single
    // result would prove nothing.
    ASSERT_TRUE(types.contains("Cash") && types.contains("CashIn"))
        << types.join(',').toStdString();
    EXPECT_EQ(terminal.server.requests().last("GET", "/pos/master-data/Payments/")->query,
              "store_code=ST01&pos_code=01");

    // "CashIn" begins with "Cash", so matching by prefix would keep at least two categories; the
    // size of 1 shows that the whole type is compared.
    const QList<Promotion> kept =
        PaymentMasterBloc::acceptedCategories(tabs.categories, {QStringLiteral("Cash")});
    ASSERT_EQ(kept.size(), 1);
    bloc->add(FetchPaymentList{kept});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().index() == 2; }));
    EXPECT_EQ(terminal.server.requests().last("GET", "/pos/master-data/Detail/")->target,
              "/api/pos/master-data/Detail/?type=Cash");
    const auto &data = get<FetchPaymentMasterDataSuccess>(bloc->state());
    ASSERT_EQ(data.groups.size(), 1);
    const QList<Promotion> masters = data.masters();
    EXPECT_GT(masters.size(), 20) << "the demo's notes and coins fill two pages";
    for (const Promotion &master : masters)
        EXPECT_EQ(master.type, "Cash");
    EXPECT_EQ(masters.first().code, "CASH500K");
    // The lookup by type still answers after the state has moved on from the tab list to the
    // masters.
    EXPECT_EQ(bloc->categoryOfType(QStringLiteral("Cash"))->name, "Cash");
}

TEST_F(ShiftHolders, AFailedMasterRequestLeavesTheStateAsItWas)
{
    auto bloc = makeBloc<PaymentMasterBloc>();
    int changes = 0;
    // Connected before the event is added, so that even an emission made during add() is counted.
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { ++changes; });
    terminal.server.setFault("GET", "/pos/master-data/Payments/", RouteFault::error(500, "x"));
    bloc->add(FetchPaymentTabList{});
    // The request went out, was refused, and the refusal was told once.
    ASSERT_EQ(terminal.errors.waitFor(1).size(), 1u);
    // The error can be told before the handler has returned. Without this wait, zero changes could
    // merely mean that the handler had not got to its emission yet.
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    EXPECT_EQ(terminal.server.requests().count("GET", "/api/pos/master-data/Payments/"), 1u);
    // Looks again after the handler has ended: waitFor(1) may return before a second telling of
    // the same error.
    EXPECT_EQ(terminal.errors.settle().size(), 1u);
    // Needed beside the type check below, because emitting the initial state a second time would
    // pass that one.
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(holds_alternative<PaymentMasterDataInitial>(bloc->state()));
}

// A report holder whose every emission notes the printer jobs there were at that moment.
struct WatchedReport
{
    // The bloc is a member with an initializer, so it exists before this body connects to it. The
    // lambda captures this: a WatchedReport has to stay where it was built, as the tests' locals
    // do.
    explicit WatchedReport(PrinterSimulator &printer)
    {
        QObject::connect(bloc.get(), &BlocBase::stateChanged,
                         [this, &printer] { jobsAtEmission.append(int(printer.jobs().size())); });
    }
    BlocPtr<ReportBloc> bloc = makeBloc<ReportBloc>();
    QList<int> jobsAtEmission;
};

TEST_F(ShiftHolders, AWholeDayReportPrintsAfterItsSuccessThenItsDeletionSection)
{
    const Pos pos = fetchedPos();
    WatchedReport report(terminal.printer);
    // Loads the day's totals first, so there is a summary that the printing could disturb.
    report.bloc->add(FetchReport{std::nullopt, pos.currentOpenDate});
    ASSERT_TRUE(waitUntil([&] { return report.bloc->totals().has_value(); }));
    // A copy, taken before the next event, to compare with what the bloc holds afterwards.
    const std::optional<Settle> totals = report.bloc->totals();

    report.bloc->add(FetchReportForDaily{std::nullopt, pos, staff(), std::nullopt});
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<ReportForDailyFetchSuccess>(report.bloc->state()); }));
    EXPECT_EQ(report.bloc->totals(), totals) << "the summary stays while the report prints";
    // Reads the count noted during the emission. Asking the printer here instead would race with a
    // job arriving between the success state and this line.
    EXPECT_EQ(report.jobsAtEmission.last(), 0) << "success comes before the printer answers";
    const RecordedRequest sent = *terminal.server.requests().last("GET", "/pos/settle_report/");
    EXPECT_NE(sent.query.find("report_type=daily_report"), std::string::npos);
    // With the event's optionals empty, the parameter is left out of the query altogether, not
    // sent blank.
    EXPECT_EQ(sent.query.find("time_code"), std::string::npos);
    EXPECT_TRUE(terminal.notifier.events.contains("busy:Fetching data..."));
    EXPECT_TRUE(terminal.notifier.events.contains("done:Fetching data..."));
    // The report, then its deletion section: two jobs, in that order.
    ASSERT_TRUE(waitUntil([&] { return terminal.printer.jobs().size() == 2; }, 15000));
    // Only the first job is checked for printed content; the second counts by its arrival.
    EXPECT_GT(terminal.printer.jobs()[0].rasters.size(), 0);
    EXPECT_TRUE(terminal.notifier.alerts().isEmpty())
        << terminal.notifier.alerts().join(',').toStdString();
}

TEST_F(ShiftHolders, ADailyReportWithoutAReachablePrinterAlertsOnceOrFails)
{
    const Pos pos = fetchedPos();
    {
        SCOPED_TRACE("printer unreachable: success and the printer alert");
        // The printer stays configured and merely stops answering, so the report still succeeds
        // and the trouble shows up as an alert.
        terminal.printer.stop();
        WatchedReport report(terminal.printer);
        report.bloc->add(FetchReportForDaily{std::nullopt, pos, staff(), std::nullopt});
        ASSERT_TRUE(waitUntil(
            [&] { return holds_alternative<ReportForDailyFetchSuccess>(report.bloc->state()); }));
        // Success is already reached at this point, so the alert gets a wait of its own, up to 10
        // seconds.
        ASSERT_TRUE(waitUntil([&] { return !terminal.notifier.alerts().isEmpty(); }, 10000));
        EXPECT_EQ(terminal.notifier.alerts(),
                  QStringList{"alert:" + brevane::tr("clientError.printerNotAvailable")});
    }
    {
        SCOPED_TRACE("no printer configured: the failure state without totals");
        // The printer is still stopped and the first block's alert still recorded, so this block
        // judges by the bloc's state, not by the alerts.
        terminal.settings.receipt([&](ReceiptConfig::Settings &s) { s.printerInfo = QString(); });
        WatchedReport report(terminal.printer);
        report.bloc->add(FetchReport{std::nullopt, pos.currentOpenDate});
        // Totals have to be there first, or finding none after the failure would show nothing.
        ASSERT_TRUE(waitUntil([&] { return report.bloc->totals().has_value(); }));
        report.bloc->add(FetchReportForDaily{std::nullopt, pos, staff(), std::nullopt});
        ASSERT_TRUE(
            waitUntil([&] { return holds_alternative<ReportFetchFailed>(report.bloc->state()); }));
        EXPECT_FALSE(report.bloc->totals().has_value());
    }
}

TEST_F(ShiftHolders, TheSettleTotalsAndARefusedSettleReport)
{
    auto bloc = makeBloc<ReportBloc>();
    bloc->add(FetchReportForSettle{});
    ASSERT_TRUE(waitUntil([&] { return holds_alternative<ReportFetchSuccess>(bloc->state()); }));
    // The query is compared as text, so the order counts: pos_code comes first here, while the
    // Payments request puts store_code first.
    EXPECT_EQ(
        terminal.server.requests().last("GET", "/pos/get_generated_report_for_settle/")->query,
        "pos_code=01&store_code=ST01");
    // No settle has run today: the server has no settle report, and the totals go.
    bloc->add(FetchSettleReportForPrinter{fetchedPos(), staff()});
    // A different alternative from the ReportFetchFailed of the daily report, though both leave
    // the bloc without totals.
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<ReportForPrintFetchFailed>(bloc->state()); }));
    EXPECT_FALSE(bloc->totals().has_value());
    EXPECT_TRUE(terminal.printer.jobs().isEmpty());
}

} // namespace
