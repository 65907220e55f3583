/*
 * Runs the POS holder and its repository against a local server, printer, notifier and navigation,
 * all owned by one ShiftTerminal. Most tests first fetch the POS record, then add a command event
 * and wait for the success or failure state that ends it. They then look for side effects: what
 * the server stored, which jobs the printer received, which busy texts were opened and closed, and
 * whether the route was popped. Server state and settings are changed in between to provoke
 * refusals.
 */
#include "app/application/pos/pos_bloc.h"
#include "app/repositories/pos_info_repository.h"
#include "tests/integration/application/shift_test_support.h"

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

class PosBlocTest : public ::testing::Test
{
protected:
    PosBlocTest() { terminal.signInAs("S03"); }

    // The holder with the POS record fetched.
    BlocPtr<PosBloc> fetchedBloc()
    {
        auto bloc = makeBloc<PosBloc>();
        bloc->add(GetPosInfo{});
        // EXPECT is used because a fatal ASSERT needs a function returning void; a failed fetch is
        // reported here and the test carries on.
        EXPECT_TRUE(waitUntil([&] { return holds<PosFetchSuccess>(*bloc); }));
        return bloc;
    }
    // Picks by position, so it depends on the order of the staff list in the server's data.
    User staff() { return User::fromJson(terminal.server.data().get("staff")[2]); }

    ShiftTerminal terminal;
};

TEST_F(PosBlocTest, GetPosInfoSendsTheCurrenciesAndSetsTheBrand)
{
    auto bloc = makeBloc<PosBloc>();
    int changes = 0;
    // Counts announcements, because the type of the current state cannot tell a second successful
    // fetch from the first.
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { ++changes; });
    bloc->add(GetPosInfo{});
    ASSERT_TRUE(waitUntil([&] { return holds<PosFetchSuccess>(*bloc); }));
    EXPECT_EQ(terminal.server.requests().last("GET", "/pos/")->query,
              "pos_code=01&store_code=ST01&origin_currency=VND");
    EXPECT_EQ(bloc->pos().id, QStringLiteral("01"));
    EXPECT_EQ(bloc->pos().currency->origin->decimalDigit, 0);
    EXPECT_EQ(BasePosRepository::settings()->currentBrandId, QStringLiteral("B01"));
    // The busy text and its removal carry the same label, so the overlay opened by the fetch is
    // closed again.
    EXPECT_EQ(terminal.notifier.events, (QStringList{"busy:Fetching pos information...",
                                                     "done:Fetching pos information..."}));

    // Multi-national mode adds the second currency; a repeated fetch is seen again.
    terminal.settings.config([&](FileReader::Settings &s) {
        // With this flag and a second currency set, the query gains destination_currency; the
        // first request above had no such item.
        s.isMultiNational = true;
        s.subLanguageApplied = QStringLiteral("USD");
    });
    bloc->add(GetPosInfo{});
    // Waiting for PosFetchSuccess would return at once, as the first fetch left that state. Each
    // fetch announces two states, so four means that the second has finished.
    ASSERT_TRUE(waitUntil([&] { return changes == 4; }));
    EXPECT_EQ(terminal.server.requests().last("GET", "/pos/")->query,
              "pos_code=01&store_code=ST01&origin_currency=VND&destination_currency=USD");

    // A failed fetch keeps the record and the brand it had.
    terminal.server.setFault("GET", "/pos/", RouteFault::error(500, "serverDown"));
    // Sets the brand just before the failing fetch, so the check below shows that the failure did
    // not clear it.
    terminal.settings.repository(
        [&](BasePosRepository::Settings &s) { s.currentBrandId = QStringLiteral("B01"); });
    bloc->add(GetPosInfo{});
    ASSERT_TRUE(waitUntil([&] { return holds<PosFetchFailure>(*bloc); }));
    EXPECT_EQ(bloc->pos().id, QStringLiteral("01"));
    EXPECT_EQ(BasePosRepository::settings()->currentBrandId, QStringLiteral("B01"));
    // The server sent the code serverDown, yet the text is the general one for status 500.
    EXPECT_EQ(get<PosFetchFailure>(bloc->state()).toString(),
              QStringLiteral("apiError.internalServerError"));
}

TEST_F(PosBlocTest, RefusedOpenClosesTheRouteAndPrintsNothing)
{
    auto bloc = fetchedBloc(); // the demo POS is open already
    Pos next = bloc->pos().clone();
    next.currentOpenDate = QStringLiteral("20260116");
    next.openCash = 100000;
    bloc->add(OpenPos{next, {cashLine(next, "Cash", "C100K", "100,000", 100000, 1)}});
    ASSERT_TRUE(waitUntil([&] { return holds<PosOpenFailure>(*bloc); }));
    // The route is popped once although the command was refused, so the screen does not stay open
    // behind the error.
    EXPECT_EQ(terminal.navigation.pops, QVariantList{true});
    EXPECT_EQ(terminal.errors.waitFor(1).front().message,
              QStringLiteral("apiError.posAlreadyOpened"));
    // The filter matches by substring and finds both the busy and the done entry.
    EXPECT_EQ(terminal.notifier.events.filter("Opening pos...").size(), 2) << "shown and dismissed";
    // Gives an unwanted print job time to connect, without which the zero below would prove
    // little.
    pumpEvents(100);
    EXPECT_EQ(terminal.printer.connectionCount(), 0);
}

TEST_F(PosBlocTest, RefusedSettleClosesTheRouteWithFailure)
{
    // The server is changed before the fetch, so the holder also starts from a closed record.
    terminal.setServerPos("01", Json{{"pos_status", "Closed"}});
    auto bloc = fetchedBloc();
    bloc->add(SettlePos{PosCommand::Settle, bloc->pos(), {}, 0.0, QStringLiteral("__all__")});
    ASSERT_TRUE(waitUntil([&] { return holds<PosSettleFailure>(*bloc); }));
    EXPECT_EQ(terminal.navigation.pops, QVariantList{true});
    EXPECT_EQ(terminal.serverPos()["is_settle"], false);
}

TEST_F(PosBlocTest, CashMovementWithoutPrinterIsStillASuccess)
{
    terminal.settings.receipt([&](ReceiptConfig::Settings &s) { s.printerInfo.reset(); });
    auto bloc = fetchedBloc();
    bloc->add(OpenCashChanged{{cashLine(bloc->pos(), "CashIn", "CI01", "Change float", 200000, 1)},
                              staff()});
    ASSERT_TRUE(waitUntil([&] { return holds<PosCashInOutSuccess>(*bloc); }));
    // The alert is awaited separately because it comes from the printing that follows the success.
    // The movement is already stored by then, so a missing printer costs the slip and not the
    // booking.
    ASSERT_TRUE(waitUntil([&] { return !terminal.notifier.alerts().isEmpty(); }));
    EXPECT_EQ(terminal.notifier.alerts(),
              QStringList{"alert:" + tr(QStringLiteral("clientError.printerInfoEmpty"))});
    EXPECT_EQ(terminal.server.data().get("shift")["cash_moves"].size(), 1u);
    EXPECT_EQ(terminal.printer.connectionCount(), 0);

    // A movement the server refuses is a failure.
    bloc->add(OpenCashChanged{{cashLine(bloc->pos(), "Cash", "C1", "Note", 1000, 1)}, staff()});
    ASSERT_TRUE(waitUntil([&] { return holds<PosCashInOutFailed>(*bloc); }));
    // The refused line has the type Cash, where the accepted one had CashIn. The count staying at
    // one shows that the server stored nothing.
    EXPECT_EQ(terminal.server.data().get("shift")["cash_moves"].size(), 1u);
}

TEST_F(PosBlocTest, CashDrawerOpensThroughThePrinter)
{
    auto bloc = fetchedBloc();
    // Drops the entries left by the fetch, so the exact lists and counts below cover the drawer
    // alone.
    terminal.notifier.events.clear();
    bloc->add(OpenCashDrawerRequest{});
    ASSERT_TRUE(terminal.printer.waitForJobs(1));
    EXPECT_EQ(terminal.printer.jobs().front().pulses.size(), 1);
    // The printer check is nested in the drawer overlay: opened second and closed first.
    ASSERT_TRUE(waitUntil([&] { return terminal.notifier.events.size() == 4; }));
    EXPECT_EQ(terminal.notifier.events,
              (QStringList{"busy:Opening Cash Drawer...", "busy:Checking printer...",
                           "done:Checking printer...", "done:Opening Cash Drawer..."}));

    // An unreachable printer: one alert, no pulse, no overlay left.
    terminal.printer.clear();
    terminal.printer.setRefuseConnections(true);
    terminal.notifier.events.clear();
    bloc->add(OpenCashDrawerRequest{});
    // Four overlay entries plus one alert make five. The longer limit leaves room for the
    // connection attempt to fail.
    ASSERT_TRUE(waitUntil([&] { return terminal.notifier.events.size() == 5; }, 8000));
    EXPECT_EQ(terminal.notifier.alerts(),
              QStringList{"alert:" + tr(QStringLiteral("clientError.printerNotAvailable"))});
    // Equal numbers of busy and done entries mean that no overlay is left covering the screen
    // after the failure.
    EXPECT_EQ(terminal.notifier.events.filter("busy:").size(),
              terminal.notifier.events.filter("done:").size());
    // The earlier pulse was cleared above, so an empty list means that the failed attempt sent
    // nothing.
    EXPECT_TRUE(terminal.printer.jobs().isEmpty());
}

TEST_F(PosBlocTest, PrintRequestsWithoutPrinterFail)
{
    terminal.settings.receipt([&](ReceiptConfig::Settings &s) { s.printerType.reset(); });
    auto bloc = fetchedBloc();
    bloc->add(PrintCashInOutRequest{{cashLine(bloc->pos(), "Cash", "C1", "1,000", 1000, 2)}});
    // Checked without waiting: a missing printer type is refused inside add(), before anything is
    // sent.
    EXPECT_TRUE(holds<TransferImagePosFailed>(*bloc));
    bloc->add(PrintOpenPosDataRequest{staff(), {}});
    EXPECT_TRUE(holds<TransferImagePosFailed>(*bloc));

    // A configured printer prints the cash count check slip after the success state.
    terminal.settings.receipt(
        [&](ReceiptConfig::Settings &s) { s.printerType = QStringLiteral("0"); });
    bloc->add(PrintCashInOutRequest{{cashLine(bloc->pos(), "Cash", "C1", "1,000", 1000, 2)}});
    EXPECT_TRUE(holds<TransferImageSuccess>(*bloc));
    // The success state is set when the slip is handed over, so the job itself has to be awaited.
    ASSERT_TRUE(terminal.printer.waitForJobs(1));
    EXPECT_FALSE(terminal.printer.jobs().front().rasters.isEmpty());
}

TEST_F(PosBlocTest, RecallAndCloseFollowTheShift)
{
    auto bloc = fetchedBloc();
    bloc->add(ClosePos{bloc->pos()});
    ASSERT_TRUE(waitUntil([&] { return holds<PosCloseFailure>(*bloc); }))
        << "an unsettled shift cannot close";

    // Changes the server alone; the holder keeps its older record. The recall still succeeds, so
    // the server's state decides and not the record sent.
    terminal.setServerPos("01", Json{{"is_settle", true}});
    bloc->add(RecallSettlePos{bloc->pos()});
    ASSERT_TRUE(waitUntil([&] { return holds<PosRecallSettleSuccess>(*bloc); }));
    EXPECT_EQ(terminal.serverPos()["is_settle"], false);
    // The first recall has already reset is_settle, so the same event is now refused.
    bloc->add(RecallSettlePos{bloc->pos()});
    ASSERT_TRUE(waitUntil([&] { return holds<PosRecallSettleFailure>(*bloc); }));
    // Two recalls with one busy and one done entry each give four, so the refused one closes its
    // overlay too.
    EXPECT_EQ(terminal.notifier.events.filter("Recalling...").size(), 4);
}

TEST_F(PosBlocTest, RepositoryReadsTheValidationsAndWrapsBadReplies)
{
    // The repository is used directly here, so failures surface as exceptions instead of states.
    const PosInfoRepository repository;
    // The primary POS is held up by the other POS of the store still being open.
    EXPECT_EQ(awaitTask(repository.validateForClose()), QStringLiteral("02"));
    terminal.setServerPos("02", Json{{"pos_status", "Closed"}});
    EXPECT_EQ(awaitTask(repository.validateForClose()), QString()) << "a null reply reads as empty";
    // Returns nothing to compare; finishing without an exception is the check.
    awaitTask(repository.validateForSettle());

    // The status is 200 but the body is an object that cannot be read as the expected reply, so
    // the repository must raise its own error type and not report success.
    terminal.server.setFault("POST", "/pos/cash-in-out/", RouteFault::reply(200, Json::object()));
    EXPECT_THROW(awaitTask(repository.cashInOut({})), PosInfoError);

    const Pos pos = awaitTask(repository.getPosInfo());
    // A daily report travels through settle() with another command, and a missing time code is
    // sent as null.
    awaitTask(repository.settle(PosCommand::Report, pos, {}, 0.0, std::nullopt));
    const Json body = terminal.server.requests().last("PUT", "/pos/")->json();
    EXPECT_EQ(body["command"], "Report");
    EXPECT_TRUE(body["time_code"].is_null());
    EXPECT_EQ(terminal.serverPos()["is_settle"], false) << "a daily report settles nothing";

    const SettleReport daily =
        awaitTask(repository.getDailyReportForPrinter(pos.currentOpenDate, std::nullopt));
    EXPECT_EQ(daily.paymentList.size(), 10);
    // No time code was passed, so the query has none; the call with "1" in the next test adds
    // time_code=1. The date comes from the record fetched above.
    EXPECT_EQ(terminal.server.requests().last("GET", "/pos/settle_report/")->query,
              "pos_code=01&store_code=ST01&report_type=daily_report&open_date=20260115");
}

TEST_F(PosBlocTest, HandheldFetchAndSalesSummaries)
{
    auto bloc = makeBloc<PosBloc>();
    // A marker value that the server does not supply, so any write to the brand by this fetch
    // would show.
    terminal.settings.repository(
        [&](BasePosRepository::Settings &s) { s.currentBrandId = QStringLiteral("kept"); });
    // POS, store and currency come from the event here; USD replaces the VND that the ordinary
    // fetch sends.
    bloc->add(GetPosInfoForMb{QStringLiteral("01"), QStringLiteral("ST01"), QStringLiteral("USD")});
    ASSERT_TRUE(waitUntil([&] { return holds<PosFetchSuccess>(*bloc); }));
    EXPECT_EQ(terminal.server.requests().last("GET", "/pos/")->query,
              "pos_code=01&store_code=ST01&origin_currency=USD");
    EXPECT_EQ(bloc->pos().id, QStringLiteral("01"));
    EXPECT_EQ(BasePosRepository::settings()->currentBrandId, QStringLiteral("kept"))
        << "the handheld keeps its brand itself";
    EXPECT_TRUE(terminal.notifier.events.isEmpty()) << "no busy text of its own";

    bloc->add(GetPosInfoForMb{QStringLiteral("99"), QStringLiteral("ST01"), QStringLiteral("USD")});
    ASSERT_TRUE(waitUntil([&] { return holds<PosFetchFailure>(*bloc); }));
    // POS 99 fails, and the record from the previous fetch stays in place.
    EXPECT_EQ(bloc->pos().id, QStringLiteral("01"));

    const PosInfoRepository repository;
    const Settle shift = awaitTask(repository.getGeneratedReportForSettle());
    EXPECT_EQ(
        terminal.server.requests().last("GET", "/pos/get_generated_report_for_settle/")->query,
        "pos_code=01&store_code=ST01");
    EXPECT_EQ(shift.storeId, QStringLiteral("ST01"));
    awaitTask(repository.getGeneratedReport(bloc->pos().currentOpenDate, QStringLiteral("1")));
    EXPECT_EQ(
        terminal.server.requests().last("GET", "/pos/get_generated_report/")->query,
        "pos_code=01&store_code=ST01&report_type=daily_report&open_date=20260115&time_code=1");
}

} // namespace
