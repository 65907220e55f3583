// The day's receipts: list, selection, deletion, recall, reprint and the check-bill navigation,
// against the stand-in store server and the printer simulator.

#include "tests/integration/receipt_holder/receipt_holder_fixture.h"

#include "app/core/translator.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "tests/support/json_keys.h"

#include <QDir>

namespace brevane::test {
namespace {

// Sends events to the receipt bloc and checks each outcome from several sides: the states it
// emitted, the requests that reached the server, the notices and alerts raised, and the jobs at
// the printer. A typical test opens the list, selects a receipt by its check number, notes the
// current count of states or requests as a mark, sends an event and compares what came after that
// mark. Deletion and recall also need a reason selected beforehand, and without one the event is
// dropped. Steps within a test build on each other, since the selection, the reason and the
// recorded counts carry over from one event to the next.
TEST_F(ReceiptHolderTest, TheDaysListComesWithItsNetSalesAndLeavesTheSelectionAlone)
{
    openList();
    EXPECT_EQ(namesSince(0), (std::vector<std::string>{"ReceiptLoading", "ReceiptLoaded"}));
    const auto request = server.requests().last("GET", "/pos/receipts/");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->query, "pos_code=01&store_code=ST01&open_date=20260115");
    // All four receipts are listed although only two of them count towards the total: 100000 +
    // 20000 = 120000.
    ASSERT_EQ(bloc->receipts().size(), 4);
    // Neither the deleted receipt nor the check waiting for its payment is counted.
    EXPECT_DOUBLE_EQ(bloc->total(), 100000 + 20000);
    const auto &loaded = get<ReceiptLoaded>(bloc->state());
    EXPECT_FALSE(loaded.receipt);

    select(2);
    ASSERT_TRUE(holds_alternative<ReceiptLoaded>(bloc->state()));
    EXPECT_EQ(receiptViewOf(bloc->state()).receipt->checkNumber, 2);

    // A refresh keeps the selection on the fresh record, and drops it once the receipt is gone.
    changeServerReceipt(2, [](Json &r) { r["staff_name"] = "Hoa"; });
    send(FetchReceiptList{kReceiptDay});
    ASSERT_TRUE(bloc->selectedReceipt());
    EXPECT_EQ(bloc->selectedReceipt()->staffName, QStringLiteral("Hoa"));
    server.data().update("receipts", [](Json &list) {
        // Index 1 holds check number 2, the selected receipt, so the next fetch returns a list
        // without it.
        list.erase(list.begin() + 1);
        return 0;
    });
    send(FetchReceiptList{kReceiptDay});
    EXPECT_FALSE(bloc->selectedReceipt());

    // An empty reply is an empty day.
    server.setFault("GET", "/pos/receipts/", RouteFault::reply(200, Json::object()));
    // The reply has no "items" at all, which counts as an empty day without an alert. An "items"
    // of the wrong type is a failure instead, as the next test shows.
    send(FetchReceiptList{kReceiptDay});
    EXPECT_TRUE(bloc->receipts().isEmpty());
    EXPECT_EQ(bloc->total(), 0.0);
    EXPECT_TRUE(alerts.settle().empty());
}

TEST_F(ReceiptHolderTest, AFailedOrUnreadableListIsOneAlertAndNoSpinner)
{
    struct Case
    {
        const char *name;
        RouteFault fault;
    };
    // The delay of 3000 ms is ten times the reply limit of 300 ms set below, so that case ends by
    // timeout and not by a late answer.
    const std::vector<Case> cases = {
        {"server error", RouteFault::error(500, "internalServerError")},
        {"not JSON", RouteFault::malformed()},
        {"items not a list", RouteFault::reply(200, Json{{"items", "none"}})},
        {"no answer in time", RouteFault::delay(3000)},
    };
    // Opened with the usual time limit: on a loaded machine the opening fetch alone may take
    // longer than the short one, and its alert would land in the first case.
    openList();
    settings.repository(
        [](BasePosRepository::Settings &s) { s.replyTimeout = std::chrono::milliseconds(300); });
    // The loop variable has to stay a reference: the request count below derives the case's index
    // from its address within the vector.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault("GET", "/pos/receipts/", c.fault);
        // Both recorders are emptied for each case, because the check below counts what this case
        // alone raised.
        alerts.clear();
        notifier.events.clear();
        send(FetchReceiptList{kReceiptDay});
        EXPECT_TRUE(holds_alternative<FetchReceiptListFailed>(bloc->state()));
        // Leaves time for a second, late alert to turn up before the count is taken.
        pumpEvents(20);
        // An alert may arrive through either channel, so the two are added: a sum of 1 rules out
        // silence as well as the same failure being told twice.
        EXPECT_EQ(alerts.settle().size() + notifier.alerts().size(), 1u);
        // One fetch from the opening plus one per case so far: 2 for the first case (index 0), 5
        // for the last (index 3). A silent retry would raise the number.
        EXPECT_EQ(server.requests().count("GET", "/pos/receipts/"), size_t(2 + (&c - &cases[0])));
    }
}

TEST_F(ReceiptHolderTest, DeletionNeedsAReasonThenVoidsPrintsAndRefreshesTheSelection)
{
    openList();
    select(1);
    // Taken before the ignored request on purpose: the request list checked further down then also
    // covers that attempt, the preparation and the choice of a reason, none of which may reach the
    // server.
    const size_t requestsBefore = server.requests().size();
    const size_t statesBefore = seen->size();
    send(DeleteReceiptRequest{kReceiptDay}); // no reason chosen yet
    EXPECT_EQ(server.requests().size(), requestsBefore);
    EXPECT_EQ(seen->size(), statesBefore);

    send(PrepareDeleteReceiptRequest{});
    // The confirmation is a passing state. The bloc returns to ReceiptLoaded at once, so the list
    // is in place while the user decides.
    EXPECT_EQ(
        namesSince(statesBefore),
        (std::vector<std::string>{"ReceiptLoading", "ReceiptConfirmDelete", "ReceiptLoaded"}));
    send(ReceiptSelectReasonRequest{reason(QStringLiteral("R02"))});
    ASSERT_TRUE(bloc->reasonMessage());

    const size_t from = seen->size();
    send(DeleteReceiptRequest{kReceiptDay});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"ReceiptLoading", "ReceiptLoaded"}));
    const auto body = server.requests().last("POST", "/pos/delete-receipt/")->json();
    // The whole object is compared, so an extra field would fail as well, and check_number has to
    // be a number and not a string.
    EXPECT_EQ(body, Json::parse(R"({"store_code":"ST01","open_date":"20260115",
                                    "reason_code":"R02","check_number":1})"));
    // The order matters: the list is fetched after the deletion, otherwise the refreshed record
    // could not carry the deleted mark checked below.
    EXPECT_EQ(requestLines(requestsBefore),
              (std::vector<std::string>{"POST /pos/delete-receipt/", "GET /pos/receipts/"}));
    EXPECT_EQ(
        notifier.events.filter(QStringLiteral("Deleting")),
        (QStringList{QStringLiteral("busy:Deleting..."), QStringLiteral("done:Deleting...")}));
    // The fresh record is the selected one: deleted, so no further delete, recall or tip.
    ASSERT_TRUE(bloc->selectedReceipt());
    EXPECT_TRUE(bloc->selectedReceipt()->isDeleted);
    EXPECT_TRUE(receiptViewOf(bloc->state()).receipt->isDeleted);
    EXPECT_TRUE(bloc->reasonMessage()) << "the reason stays chosen after a deletion";
    // The job has to arrive and the printer fall idle before jobs are counted and read, otherwise
    // a slip still being received could be inspected half done.
    ASSERT_TRUE(printer.waitForJobs(1, 10000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    EXPECT_EQ(printer.jobs().size(), 1);
    EXPECT_FALSE(printer.jobs().first().rasters.isEmpty());

    const size_t again = seen->size();
    send(PrepareDeleteReceiptRequest{});
    ASSERT_EQ(namesSince(again), (std::vector<std::string>{
                                     "ReceiptLoading", "ReceiptRequestFailure", "ReceiptLoaded"}));
    // The three states start at index again, so the failure with its message is at again + 1, and
    // the recall preparation sent next starts at again + 3.
    EXPECT_EQ(get<ReceiptRequestFailure>((*seen)[again + 1]).message,
              brevane::tr(QStringLiteral("title.noReceiptToDelete")));
    send(PrepareRecallReceiptRequest{});
    EXPECT_EQ(namesSince(again + 3).at(1), "ReceiptRequestFailure");
    EXPECT_TRUE(alerts.settle().empty());
}

TEST_F(ReceiptHolderTest, ARefusedOrFailedDeletionSaysSoOnceAndNeverPrints)
{
    openList();
    select(4);
    send(ReceiptSelectReasonRequest{reason(QStringLiteral("R01"))});

    // 202 is a success status in HTTP terms, yet the bloc treats it as a refusal: a failure state
    // with a message, then the list again.
    server.setFault("POST", "/pos/delete-receipt/",
                    RouteFault::reply(202, Json::object()).times(1));
    size_t from = seen->size();
    send(DeleteReceiptRequest{kReceiptDay});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"ReceiptLoading", "ReceiptRequestFailure",
                                                          "ReceiptLoaded"}));
    EXPECT_EQ(get<ReceiptRequestFailure>((*seen)[from + 1]).message,
              brevane::tr(QStringLiteral("clientNotification.requestFailure")));
    EXPECT_EQ(server.requests().count("GET", "/pos/receipts/"), 2u) << "the list is fetched again";

    server.setFault("POST", "/pos/delete-receipt/",
                    RouteFault::error(500, "internalServerError").times(1));
    from = seen->size();
    // No reason is chosen again here. The one selected at the start outlives the refusal, or this
    // request would be dropped and the count of two posts below would not be reached.
    send(DeleteReceiptRequest{kReceiptDay});
    EXPECT_EQ(alerts.waitFor(1).size(), 1u);
    // The list stays as it was, its receipt still selected.
    EXPECT_TRUE(holds_alternative<ReceiptLoaded>(bloc->state()));
    ASSERT_TRUE(bloc->selectedReceipt());
    EXPECT_FALSE(bloc->receipts().isEmpty());
    EXPECT_EQ(server.requests().count("POST", "/pos/delete-receipt/"), 2u);
    // Each busy notice needs its done notice on the failing paths too. The counts cover both
    // attempts.
    EXPECT_EQ(notifier.events.filter(QStringLiteral("busy:")).size(),
              notifier.events.filter(QStringLiteral("done:")).size());
    // Nothing can be waited for when no print is expected, so events run for a while to let a
    // stray connection show itself.
    pumpEvents(50);
    EXPECT_EQ(printer.connectionCount(), 0);
    EXPECT_FALSE(serverReceipt(4).value("is_deleted", false));
}

// A recall of a checked bill and of a paid one, each a case of its own: one that fails leaves
// the other to run.
struct RecallCase
{
    int checkNumber;
    const char *status;
    qint64 orderSequence;
    const char *tableCode;
};

// GoogleTest finds this function through the namespace of its argument. Without it a failing case
// would be described by the raw bytes of the struct, pointers included.
void PrintTo(const RecallCase &c, std::ostream *os)
{
    *os << "receipt " << c.checkNumber;
}

// Joins the shared fixture with GetParam(), which TEST_P needs.
class RecallOfAReceipt : public ReceiptHolderTest, public ::testing::WithParamInterface<RecallCase>
{
};

TEST_P(RecallOfAReceipt, SendsTheReceiptsStatusAndOrderAndReopensTheOrder)
{
    const RecallCase c = GetParam();
    openList();
    select(c.checkNumber);
    send(ReceiptSelectReasonRequest{reason(QStringLiteral("R03"))});
    const size_t from = seen->size();
    notifier.events.clear();
    send(RecallReceiptRequest{kReceiptDay});
    const auto request = server.requests().last("POST", "/pos/recall-receipt/");
    ASSERT_TRUE(request.has_value());
    const Json body = request->json();
    // The vectors are compared element by element, so an added or absent key fails. Unlike a
    // deletion, a recall also sends the receipt's status and its order sequence.
    EXPECT_EQ(keysOf(body),
              (std::vector<std::string>{"pos_code", "store_code", "open_date", "reason_code",
                                        "check_number", "status", "odseq"}));
    EXPECT_EQ(body["status"], c.status);
    EXPECT_EQ(body["odseq"], c.orderSequence);
    // A successful recall ends in RecallRequestSuccess and does not go back to ReceiptLoaded,
    // unlike a deletion. That state carries the order, day and table checked below.
    ASSERT_EQ(namesSince(from),
              (std::vector<std::string>{"ReceiptLoading", "RecallRequestSuccess"}));
    ASSERT_TRUE(holds_alternative<RecallRequestSuccess>(bloc->state()));
    const auto &success = get<RecallRequestSuccess>(bloc->state());
    EXPECT_EQ(success.orderCode, c.orderSequence);
    EXPECT_EQ(success.openDate, kReceiptDay);
    EXPECT_EQ(success.table.idText(), QString::fromLatin1(c.tableCode));
    // Selection and reason are both dropped here, whereas a deletion keeps them.
    EXPECT_FALSE(bloc->selectedReceipt());
    EXPECT_FALSE(bloc->reasonMessage());
    EXPECT_EQ(
        notifier.events.filter(QStringLiteral("Recalling")),
        (QStringList{QStringLiteral("busy:Recalling..."), QStringLiteral("done:Recalling...")}));
    EXPECT_TRUE(serverReceipt(c.checkNumber).value("is_deleted", false));
    ASSERT_TRUE(printer.waitForJobs(1, 10000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    // The deletion slip ends later; the selection made meanwhile stays.
    select(4);
    // Gives the bloc time to handle the end of the print, which must not clear the selection just
    // made.
    pumpEvents(50);
    EXPECT_TRUE(bloc->selectedReceipt());
    // Stays null when no order matches, so the is_object() check below reports an order that was
    // not found.
    Json reopened;
    for (const Json &order : server.data().get("orders")) {
        if (order["order_sequence"] == c.orderSequence)
            reopened = order;
    }
    ASSERT_TRUE(reopened.is_object()) << "order " << c.orderSequence;
    EXPECT_EQ(reopened["order_status"], "Order");
    EXPECT_EQ(reopened["is_paid"], false);
    EXPECT_TRUE(alerts.settle().empty());
}

INSTANTIATE_TEST_SUITE_P(CheckedAndPaid, RecallOfAReceipt,
                         ::testing::Values(RecallCase{2, "1", 1, "T03"},
                                           RecallCase{1, "0", 3, "H06"}),
                         [](const ::testing::TestParamInfo<RecallCase> &info) {
                             // GoogleTest accepts only unique names of letters, digits and
                             // underscores; these become Receipt2 and Receipt1.
                             return "Receipt" + std::to_string(info.param.checkNumber);
                         });

TEST_F(ReceiptHolderTest, ARecallWithoutReasonOrThatFailsLeavesTheListAsItWas)
{
    openList();
    select(1);
    const size_t states = seen->size();
    send(RecallReceiptRequest{kReceiptDay});
    EXPECT_EQ(seen->size(), states);
    EXPECT_EQ(server.requests().count("POST", "/pos/recall-receipt/"), 0u);

    send(ReceiptSelectReasonRequest{reason(QStringLiteral("R01"))});
    server.setFault("POST", "/pos/recall-receipt/",
                    RouteFault::error(500, "internalServerError").times(1));
    size_t from = seen->size();
    send(RecallReceiptRequest{kReceiptDay});
    EXPECT_EQ(alerts.waitFor(1).size(), 1u);
    // A server error goes straight back to the list and speaks through the alert. The refusal
    // further down puts ReceiptRequestFailure between the two states instead.
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"ReceiptLoading", "ReceiptLoaded"}));
    EXPECT_EQ(receiptViewOf(bloc->state()).receipts.size(), 4);
    EXPECT_TRUE(bloc->selectedReceipt());
    EXPECT_EQ(notifier.events.filter(QStringLiteral("busy:")).size(),
              notifier.events.filter(QStringLiteral("done:")).size());

    // Another success status: the server reopened nothing.
    server.setFault("POST", "/pos/recall-receipt/", RouteFault::reply(201, Json::object()));
    from = seen->size();
    send(RecallReceiptRequest{kReceiptDay});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"ReceiptLoading", "ReceiptRequestFailure",
                                                          "ReceiptLoaded"}));
    EXPECT_EQ(server.requests().count("POST", "/pos/recall-receipt/"), 2u);
    // Still the one alert from the server error: the refusal is told by its state and adds none.
    EXPECT_EQ(alerts.settle().size(), 1u);
    pumpEvents(50);
    EXPECT_EQ(printer.connectionCount(), 0);
}

TEST_F(ReceiptHolderTest, AReprintIsOneJobAndWithoutAPrinterAnAlertAndTheSameList)
{
    openList();
    const size_t before = seen->size();
    send(RePrintReceiptRequest{}); // nothing selected: ignored
    EXPECT_EQ(seen->size(), before);

    select(1);
    // Only when the variable is set does the printer get an output directory. The checks below do
    // not depend on it.
    if (const QByteArray dir = qgetenv("BREVANE_SHOTS_DIR"); !dir.isEmpty()) {
        const QString out = QString::fromLocal8Bit(dir) + QStringLiteral("/receipts/printer");
        QDir().mkpath(out);
        printer.setOutputDir(out);
    }
    send(RePrintReceiptRequest{});
    EXPECT_TRUE(holds_alternative<ReceiptLoaded>(bloc->state()));
    EXPECT_EQ(receiptViewOf(bloc->state()).receipt->checkNumber, 1);
    ASSERT_TRUE(printer.waitForJobs(1, 10000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    ASSERT_EQ(printer.jobs().size(), 1);
    const QImage printed = printer.jobs().first().image();
    EXPECT_EQ(printed.width(), 550 + 2) << "one receipt across the paper";
    EXPECT_GT(printed.height(), 600);

    // The printer is taken away only now, because the reprint above needs it.
    settings.receipt([&](ReceiptConfig::Settings &s) { s.printerInfo = QString(); });
    const size_t from = seen->size();
    send(RePrintReceiptRequest{});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"ReceiptLoading", "ReceiptLoaded"}));
    EXPECT_EQ(receiptViewOf(bloc->state()).receipts.size(), 4);
    // The full list is compared and was not cleared before, so this also shows that the successful
    // reprint raised no alert.
    EXPECT_EQ(notifier.alerts(),
              QStringList{QStringLiteral("alert:") +
                          brevane::tr(QStringLiteral("clientError.printerInfoEmpty"))});
}

TEST_F(ReceiptHolderTest, ACheckedBillLoadsItsOrderForTheCheckBillScreen)
{
    openList();
    select(2);
    const size_t from = seen->size();
    const size_t requests = server.requests().size();
    // Two events are given to the bloc back to back. The single state, single request and single
    // busy/done pair below show that only one of them takes effect.
    bloc->add(ReceiptCheckBillRequest{}); // a second tap while the order loads
    send(ReceiptCheckBillRequest{});
    EXPECT_EQ(namesSince(from), (std::vector<std::string>{"ReceiptCheckBillNavigation"}));
    const auto request = server.requests().last("GET", "/pos/order/");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryItem("store_code"), "ST01");
    EXPECT_EQ(request->queryItem("order_sequence"), "1");
    EXPECT_EQ(request->queryItem("open_date"), "20260115");
    EXPECT_EQ(requestLines(requests), (std::vector<std::string>{"GET /pos/order/"}));
    const auto &navigation = get<ReceiptCheckBillNavigation>(bloc->state());
    EXPECT_EQ(navigation.order.orderCode, 1);
    EXPECT_EQ(navigation.receipt->checkNumber, 2);
    EXPECT_EQ(navigation.receipts.size(), 4);
    // The events were not cleared after opening, so equality also means that fetching the list and
    // selecting raised no notice.
    EXPECT_EQ(notifier.events, (QStringList{QStringLiteral("busy:Loading Order..."),
                                            QStringLiteral("done:Loading Order...")}));

    // An order that cannot be loaded leaves everything as it was.
    server.setFault("GET", "/pos/order/", RouteFault::error(404, "orderNotFound"));
    const size_t after = seen->size();
    send(ReceiptCheckBillRequest{});
    // Unlike a failed recall, this failure emits no state at all, not even a loading one. The
    // alert is the only sign.
    EXPECT_EQ(seen->size(), after);
    EXPECT_EQ(alerts.waitFor(1).size(), 1u);
}

TEST_F(ReceiptHolderTest, OneReceiptByItsCheckNumberOrNotFound)
{
    // Creates the bloc without opening a list, so the recorded states start at index 0 and the
    // receipts stay empty.
    makeHolder();
    send(FetchReceiptDetail{kReceiptDay, 4, QStringLiteral("01")});
    EXPECT_EQ(namesSince(0),
              (std::vector<std::string>{"FetchingReceiptDetail", "FetchReceiptDetailSuccess"}));
    EXPECT_EQ(receiptViewOf(bloc->state()).receipt->checkNumber, 4);
    EXPECT_TRUE(receiptViewOf(bloc->state()).receipts.isEmpty());
    // The lookup uses the same route as the day's list, narrowed by check_number.
    EXPECT_EQ(server.requests().last("GET", "/pos/receipts/")->query,
              "pos_code=01&store_code=ST01&open_date=20260115&check_number=4");

    send(FetchReceiptDetail{kReceiptDay, 99, QStringLiteral("01")});
    // The first lookup left its two states at indexes 0 and 1, so the second one starts at 2. A
    // receipt that is not found is told by the state alone, without an alert.
    EXPECT_EQ(namesSince(2),
              (std::vector<std::string>{"FetchingReceiptDetail", "FetchReceiptDetailFailed"}));
    EXPECT_TRUE(alerts.settle().empty());
    // Looking up a single receipt does not set the bloc's open day, even though the request
    // carried one.
    EXPECT_TRUE(bloc->openDate().isEmpty());
}

} // namespace
} // namespace brevane::test
