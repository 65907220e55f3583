// The handheld's day order list against the stand-in store server's demo day with an order in
// every state: the first load, the sort, the status filter dialog and its stored choice, the rows'
// pages and the reloads after them, and a failed load.

#include "tests/integration/handheld_order_list/order_list_fixture.h"

#include "app/core/constants.h"
#include "app/view_mobile/screens/receipt/receipt_detail_screen.h"
#include "app/widgets/authorization/input_password.h"
#include "tests/support/huge_name.h"
#include "tests/support/store_server/order_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

namespace brevane::test {
namespace {

using mobile::OrderListScreen;
using mobile::order_list::FilterChip;
using mobile::order_list::OrderRow;

// The chips of the open filter dialog, in their order.
QList<FilterChip *> chipsOf(QDialog *dialog)
{
    // `findChildren` walks the widget tree, which need not match what the user sees, so the chips
    // are sorted by their place on screen. That gives reading order whatever the nesting inside
    // the dialog.
    QList<FilterChip *> chips = dialog->findChildren<FilterChip *>();
    // Rows are compared first and columns second: a chip at (200, 10) comes before one at (0, 50),
    // because y decides unless both are equal. The positions mean something only once the dialog
    // has been laid out.
    std::sort(chips.begin(), chips.end(), [](FilterChip *a, FilterChip *b) {
        const QPoint pa = a->mapToGlobal(QPoint()), pb = b->mapToGlobal(QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return chips;
}

// Matches the label shown on the chip, which can differ from the status it stores: "Table Check"
// is the label and "tablecheck" the stored status. Returns null when no chip carries the name.
FilterChip *chipNamed(QDialog *dialog, const QString &name)
{
    for (FilterChip *chip : chipsOf(dialog)) {
        if (chip->entry().name == name)
            return chip;
    }
    return nullptr;
}

// Collects statuses rather than labels, in the dialog's reading order and not in the order of the
// taps. Callers that compare with the stored choice have to sort both sides or expect dialog
// order.
QStringList chosenChips(QDialog *dialog)
{
    QStringList chosen;
    for (FilterChip *chip : chipsOf(dialog)) {
        if (chip->isChosen())
            chosen.append(chip->entry().status);
    }
    return chosen;
}

// Picks out the alerts among the open dialogs by their title widget, so an open filter or sign-in
// dialog is not counted.
QList<QDialog *> errorDialogs()
{
    QList<QDialog *> found;
    for (QDialog *dialog : openDialogs()) {
        if (dialog->findChild<QWidget *>(QStringLiteral("httpErrorTitle")))
            found.append(dialog);
    }
    return found;
}

// What the list shows of the demo day's fifteen orders while no choice is stored, highest number
// first. Several tests compare against it, and the comparison checks the order as well as the
// contents.
const QList<qint64> kDefaultList = {15, 14, 13, 12, 11, 10, 9, 8, 7, 5, 2, 1};

// A table and customer name of millions of characters from the server (a damaged or forged
// order) show as any other: the row's title lays out only its one line, ending in an ellipsis.
TEST_F(HandheldOrderList, AHugeNameInATitleIsCutToTheRowsLine)
{
    OrderListScreen &screen = open();
    // The names are changed after the first load, so the list already on screen still has the
    // ordinary ones until Refresh fetches the orders again.
    server.data().updateAll([](Json &documents) {
        for (Json &order : order_state::orderList(documents)) {
            if (order.value("order_sequence", Json()) == Json(1)) {
                order["table_name"] = hugeName();
                order["full_name"] = hugeName();
            }
        }
        return 0;
    });
    click(screen.refreshButton());
    // Waiting for the length of the name as well as for the idle state makes sure the wait ends on
    // reloaded data. The row is looked up again at each poll, so no pointer to a row from before
    // the reload is kept.
    ASSERT_TRUE(waitUntil(
        [&] {
            OrderRow *row = rowOf(screen, 1);
            return screen.orderListBloc().runningHandlers() == 0 && row && row->header().fullName &&
                   row->header().fullName->size() == qsizetype(kHugeNameLength);
        },
        kHugeNameWaitMs));
    OrderRow *row = rowOf(screen, 1);
    ASSERT_NE(row, nullptr);
    // The row is brought into view and painted before its visible lines are read, so the checks
    // below see the title as it was laid out for the screen.
    screen.list()->scrollArea()->ensureWidgetVisible(row);
    paintedPicture(*screen.window(), QStringLiteral("handheld-order-list"));
    EXPECT_EQ(row->title()->text(), row->header().getOrderTitle()) << "kept whole";
    const QStringList lines = row->title()->visibleLines();
    ASSERT_EQ(lines.size(), 1);
    // U+2026 is the single ellipsis character, so three separate dots would not match.
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026)));
}

TEST_F(HandheldOrderList, OpensFromTheTopScreenWithOneLoadAndListsTheDefaultStatusesByNumber)
{
    OrderListScreen &screen = open();
    // `open()` clears the server's request log just before it taps the tile, so this counts the
    // list's own loads and nothing from the top screen.
    EXPECT_EQ(count("GET", "/pos/order/list/"), 1u);
    EXPECT_EQ(screen.appBar()->title(), tr(QStringLiteral("title.orderList")));
    EXPECT_EQ(screen.filterButton()->toolTip(), tr(QStringLiteral("placeholder.filterOrderList")));
    // Neither the paid (3), the deleted (4) nor the printed check (6) is in the default list;
    // 15 comes before 9, as whole numbers.
    EXPECT_FALSE(screen.list()->isBusy());
    EXPECT_EQ(sequences(screen), kDefaultList);

    OrderRow *row = rowOf(screen, 8);
    ASSERT_NE(row, nullptr);
    // The number is padded to three digits: 8 shows as "008".
    EXPECT_EQ(row->number()->text(), "008");
    EXPECT_EQ(row->title()->text(), row->header().getOrderTitle());
    EXPECT_EQ(row->times()->text(), tr(QStringLiteral("inTime"), {QStringLiteral("12:45")}));
    EXPECT_EQ(row->total()->text(), Pipe::currencyFormat(150000, 0));
    // Whichever way the server wrote the time, the row shows hours and minutes.
    struct TimeCase
    {
        qint64 sequence;
        const char *shown;
    };
    const TimeCase times[] = {{7, "12:00"}, {1, "11:40"}, {5, "12:30"}};
    for (const TimeCase &c : times) {
        OrderRow *timed = rowOf(screen, c.sequence);
        ASSERT_NE(timed, nullptr) << c.sequence;
        EXPECT_EQ(timed->times()->text(),
                  tr(QStringLiteral("inTime"), {QString::fromLatin1(c.shown)}))
            << c.sequence;
    }
    EXPECT_EQ(screen.refreshButton()->size(), QSize(120, 43));
    EXPECT_EQ(screen.newButton()->size(), QSize(120, 43));
    saveOrderListShot(*frame, QStringLiteral("01_order_list"));
}

TEST_F(HandheldOrderList, FilterChipsEditTheStoredChoiceAndTheListFollows)
{
    OrderListScreen &screen = open();
    struct Case
    {
        const char *name;
        QStringList taps;
        QStringList stored;
        QList<qint64> listed;
    };
    // With nothing stored, the first tap edits the default list itself. Tapping "Order" therefore
    // removes it and stores the remaining defaults, which takes 15, 14, 12, 7, 2 and 1 off the
    // list and leaves 13, 11, 10, 9, 8 and 5.
    QStringList defaultsButOrder = defaultStatusTable();
    defaultsButOrder.removeAll(QStringLiteral("Order"));
    // Taps are given as chip labels, the stored choice as statuses. Most cases tap "ALL" first,
    // because that replaces the defaults with "all" and the next chip then replaces "all". A
    // second tap on "ALL" empties the choice, and an empty choice means the defaults.
    const QList<Case> cases = {
        {"ALL lists every order",
         {"ALL"},
         {"all"},
         {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"a chip after ALL replaces it", {"ALL", "Order"}, {"Order"}, {15, 14, 12, 7, 2, 1}},
        {"one default chip off keeps the other defaults",
         {"Order"},
         defaultsButOrder,
         {13, 11, 10, 9, 8, 5}},
        {"the last chip off shows the defaults again", {"ALL", "ALL"}, {}, kDefaultList},
        {"a linked escort order is a Table Check", {"ALL", "Table Check"}, {"tablecheck"}, {10}},
        {"its conflict has a chip of its own",
         {"ALL", "Table Check Conflict"},
         {"tablecheck_conflict"},
         {11}},
        {"linked escort orders are not under Escort", {"ALL", "Escort"}, {"Escort"}, {}},
        {"paid orders only when chosen", {"ALL", "Paid"}, {"Paid"}, {3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one screen, so an empty choice is set first to drop whatever the case
        // before it stored.
        screen.filterBloc().add(EOrderListFilterChange{});
        ASSERT_TRUE(waitIdle(screen));
        QDialog *dialog = screen.openFilter();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(chosenChips(dialog).size(), defaultStatusTable().size());
        for (const QString &tap : c.taps) {
            FilterChip *chip = chipNamed(dialog, tap);
            ASSERT_NE(chip, nullptr);
            click(chip);
            // A tap edits the result of the one before it, so the bloc has to settle before the
            // next chip is touched.
            ASSERT_TRUE(waitIdle(screen));
        }
        EXPECT_EQ(screen.filterBloc().conditions(), c.stored);
        // Starting from an explicit array keeps an empty choice as [] instead of null, which is
        // how the stored record is expected to hold it.
        Json stored = Json::array();
        for (const QString &status : c.stored)
            stored.push_back(status.toStdString());
        EXPECT_EQ(storedFilter(), Json({{"conditons", stored}}));
        // The chips show the working copy: the choice, else the default list.
        QStringList shown = c.stored.isEmpty() ? defaultStatusTable() : c.stored;
        // The chips come in dialog order and the choice in tap order, so both are sorted and only
        // their contents are compared.
        QStringList chosen = chosenChips(dialog);
        shown.sort();
        chosen.sort();
        EXPECT_EQ(chosen, shown);
        EXPECT_EQ(sequences(screen), c.listed);
        // The Escort case lists no rows, so it also covers the message for a filter that matches
        // nothing.
        EXPECT_EQ(screen.list()->message(),
                  c.listed.isEmpty() ? tr(QStringLiteral("noData.noOrder")) : QString());
        dialog->reject();
    }
    // After all the cases the count is still the one load made by `open()`: changing the filter
    // works on the orders already fetched and asks the server for nothing.
    EXPECT_EQ(count("GET", "/pos/order/list/"), 1u);
}

TEST_F(HandheldOrderList, TheDialogShowsSixteenChipsInOrderAndClosesByClose)
{
    OrderListScreen &screen = open();
    click(screen.filterButton());
    ASSERT_TRUE(waitUntil([] { return !openDialogs("orderListFilterDialog").isEmpty(); }));
    QDialog *dialog = openDialogs("orderListFilterDialog").first();
    const QList<FilterChip *> chips = chipsOf(dialog);
    ASSERT_EQ(chips.size(), 16);
    QStringList names;
    for (FilterChip *chip : chips) {
        names.append(chip->entry().name);
        // The chips keep a fixed shape, twice as wide as they are high.
        EXPECT_EQ(chip->width(), 2 * chip->height());
    }
    EXPECT_EQ(names, (QStringList{"ALL", "Ready", "reserved", "Order", "Check", "clearing", "Keep",
                                  "momo", "tto check", "Escort", "merge", "Paid", "Table Check",
                                  "Table Check Conflict", "CheckBill", "Other"}));
    EXPECT_EQ(chips[3]->entry().color, QColor(OrderStatusColor::order));
    EXPECT_EQ(chips[14]->entry().color, QColor(OrderStatusColor::checkBill));
    saveOrderListShot(*frame, QStringLiteral("02_filter_default"));
    // "ALL" goes first to leave the defaults behind. Without it, tapping "Order" and "Check" would
    // work on the default list, where "Order" is already chosen and would be switched off.
    click(chipNamed(dialog, QStringLiteral("ALL")));
    ASSERT_TRUE(waitIdle(screen));
    saveOrderListShot(*frame, QStringLiteral("03_filter_all"));
    click(chipNamed(dialog, QStringLiteral("Order")));
    click(chipNamed(dialog, QStringLiteral("Check")));
    ASSERT_TRUE(waitIdle(screen));
    EXPECT_EQ(screen.filterBloc().conditions(), (QStringList{"Order", "Check"}));
    saveOrderListShot(*frame, QStringLiteral("04_filter_two_chips"));
    QPushButton *close = dialog->findChild<QPushButton *>(QStringLiteral("orderListFilterClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    click(close);
    EXPECT_TRUE(waitUntil([] { return openDialogs("orderListFilterDialog").isEmpty(); }));
    saveOrderListShot(*frame, QStringLiteral("05_order_list_two_chips"));
}

TEST_F(HandheldOrderList, TheChoiceSurvivesARestartAndIsAppliedByTheFirstLoad)
{
    {
        // The block keeps the first screen and its dialog out of scope after the restart, so
        // nothing below can use them by mistake.
        OrderListScreen &screen = open();
        QDialog *dialog = screen.openFilter();
        click(chipNamed(dialog, QStringLiteral("ALL")));
        click(chipNamed(dialog, QStringLiteral("Paid")));
        click(chipNamed(dialog, QStringLiteral("Keep")));
        ASSERT_TRUE(waitIdle(screen));
        dialog->reject();
    }
    restart();
    HydratedStorage::open(env.files.documents()); // a new process reads the box again
    // Passing false skips storing the connection and the sign-in again, so this start relies on
    // what the first one left on the device.
    OrderListScreen &screen = open(false);
    EXPECT_EQ(count("GET", "/pos/order/list/"), 1u);
    EXPECT_EQ(screen.filterBloc().conditions(), (QStringList{"Paid", "Keep"}));
    // Three orders are in play here: the choice keeps its tap order (Paid, Keep), the list goes by
    // number (9, then 3), and the dialog below shows Keep before Paid because that is where the
    // chips sit.
    EXPECT_EQ(sequences(screen), (QList<qint64>{9, 3}));
    QDialog *dialog = screen.openFilter();
    EXPECT_EQ(chosenChips(dialog), (QStringList{"Keep", "Paid"}));
    dialog->reject();
}

TEST_F(HandheldOrderList, ARowOpensTheReceiptOfAPaidOrderElseTheDetailAndReturningReloads)
{
    OrderListScreen &screen = open();
    // Order 3 is paid and not among the default statuses, so without "all" it would have no row to
    // tap.
    screen.filterBloc().add(EOrderListFilterChange{{QStringLiteral("all")}});
    ASSERT_TRUE(waitIdle(screen));
    struct Case
    {
        qint64 sequence;
        bool receipt;
        bool cleaning;
    };
    for (const Case &c : {Case{3, true, false}, Case{5, false, true}, Case{8, false, false},
                          Case{10, false, false}}) {
        SCOPED_TRACE(c.sequence);
        // Returning from a page reloads the list, so the row is looked up anew for each case.
        OrderRow *row = rowOf(screen, c.sequence);
        ASSERT_NE(row, nullptr);
        opened.clear();
        // The request log is not cleared between cases, so the count before the tap is the
        // baseline and the return must add exactly one load.
        const size_t loads = count("GET", "/pos/order/list/");
        tapRow(screen, row);
        if (c.receipt) {
            auto *receipt = pageAs<mobile::ReceiptDetailScreen>();
            ASSERT_NE(receipt, nullptr);
            EXPECT_EQ(receipt->orderKey().posId, "01");
            EXPECT_EQ(receipt->orderKey().checkNumber, 1);
            EXPECT_EQ(receipt->orderKey().orderCode, 3);
            // The receipt fills in after its page has opened; waiting for its list keeps the
            // picture from showing a page still loading.
            ASSERT_TRUE(waitUntil([&] { return receipt->list() != nullptr; }));
            EXPECT_TRUE(opened.empty());
            saveOrderListShot(*frame, QStringLiteral("06_paid_row_receipt"));
        } else {
            ASSERT_EQ(opened.size(), 1u);
            const OrderKey &key = opened[0].request.key;
            EXPECT_EQ(key.orderCode, c.sequence);
            EXPECT_EQ(key.tableCode, QStringLiteral("X%1").arg(c.sequence));
            EXPECT_EQ(key.storeCode, "ST01");
            EXPECT_EQ(key.openDate, "20260115");
            // An unpaid order has no receipt to point at, so its key carries no POS and check
            // number 0, whereas the paid row above carries "01" and 1.
            EXPECT_TRUE(key.posId.isEmpty());
            EXPECT_EQ(key.checkNumber, 0);
            EXPECT_EQ(opened[0].request.isCleaning, c.cleaning);
            // The detail goes on top of the list instead of replacing it, which is what lets the
            // pop below come back to the same screen object.
            EXPECT_FALSE(opened[0].replaceTop);
        }
        navigator().pop();
        ASSERT_EQ(page(), &screen);
        ASSERT_TRUE(waitIdle(screen));
        EXPECT_EQ(count("GET", "/pos/order/list/"), loads + 1);
    }
}

TEST_F(HandheldOrderList, NewOpensTheNewOrderScreenWithoutAReservationAndReturningReloads)
{
    OrderListScreen &screen = open();
    click(screen.newButton());
    ASSERT_EQ(newOrders.size(), 1u);
    EXPECT_FALSE(newOrders[0].has_value());
    EXPECT_EQ(page()->objectName(), "CreateOrderDouble");
    navigator().pop();
    ASSERT_TRUE(waitIdle(screen));
    // One load came from opening the screen and one from returning to it; the refresh below makes
    // the third.
    EXPECT_EQ(count("GET", "/pos/order/list/"), 2u);
    click(screen.refreshButton());
    ASSERT_TRUE(waitIdle(screen));
    EXPECT_EQ(count("GET", "/pos/order/list/"), 3u);
}

// A failed load says so in place of the list once its one alert is up; a refresh that fails
// again keeps the rows a good load listed, and the next one lists again.
TEST_F(HandheldOrderList, AFailedLoadSaysSoAfterOneAlertUntilALoadSucceeds)
{
    const QString loadFailed = tr(QStringLiteral("clientError.orderListLoadFailed"));
    // The fault is set before `open()` because opening the screen triggers the load it must hit.
    // It applies once, so the later refresh succeeds.
    server.setFault("GET", "/pos/order/list/", RouteFault::error(500, "serverError").times(1));
    OrderListScreen &screen = open();
    ASSERT_TRUE(waitUntil([] { return errorDialogs().size() == 1; }));
    ASSERT_TRUE(waitIdle(screen));
    EXPECT_FALSE(screen.list()->isBusy());
    EXPECT_EQ(screen.list()->message(), loadFailed);
    EXPECT_TRUE(screen.list()->rows().isEmpty());
    saveOrderListShot(*frame, QStringLiteral("07_failed_load"));
    // The alert is closed here so that the next count of one can only come from the second
    // failure.
    errorDialogs().first()->reject();
    click(screen.refreshButton());
    ASSERT_TRUE(waitIdle(screen));
    EXPECT_EQ(screen.list()->message(), QString());
    EXPECT_EQ(sequences(screen), kDefaultList);

    // This time the list already has rows, so the failure shows in the alert alone: the rows stay
    // and no message takes their place.
    server.setFault("GET", "/pos/order/list/", RouteFault::error(500, "serverError").times(1));
    click(screen.refreshButton());
    ASSERT_TRUE(waitIdle(screen));
    ASSERT_TRUE(waitUntil([] { return errorDialogs().size() == 1; }));
    EXPECT_FALSE(screen.list()->isBusy());
    EXPECT_EQ(screen.list()->message(), QString());
    EXPECT_EQ(sequences(screen), kDefaultList);
    EXPECT_EQ(errorDialogs().size(), 1);
    errorDialogs().first()->reject();
    click(screen.refreshButton());
    ASSERT_TRUE(waitIdle(screen));
    EXPECT_EQ(sequences(screen), kDefaultList);
    EXPECT_TRUE(errorDialogs().isEmpty());
}

// The server refuses the list for the sign-in it carried (it restarted): the staff sign-in
// opens over the list, which says it could not read the orders, never the server's text; once
// signed in the list is read again without a tap on Refresh.
TEST_F(HandheldOrderList, AListRefusedForItsSignInIsReadAgainOnceSignedIn)
{
    server.setFault("GET", "/pos/order/list/",
                    RouteFault::reply(401, Json{{"detail", "Invalid token."}}).times(1));
    OrderListScreen &screen = open();
    QDialog *pad = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Inside this lambda `open` is the list of dialogs and hides the fixture's `open()`.
        const QList<QDialog *> open = openDialogs(QStringLiteral("staff_password_dialog"));
        pad = open.isEmpty() ? nullptr : open.first();
        return pad != nullptr;
    }));
    ASSERT_TRUE(waitIdle(screen));
    EXPECT_FALSE(screen.list()->isBusy());
    EXPECT_EQ(screen.list()->message(), tr(QStringLiteral("clientError.orderListLoadFailed")));
    // A 401 leads to the sign-in instead of the error alert that a 500 raises, so no second dialog
    // may be open.
    EXPECT_EQ(openDialogs().size(), 1) << "the sign-in alone";
    auto *form = pad->findChild<InputPassword *>();
    ASSERT_NE(form, nullptr);
    keyClicks(form->passwordField(), QStringLiteral("1111"));
    click(pad->findChild<QWidget *>(QStringLiteral("input_password_ok")));
    // No refresh is tapped, so rows can appear only if the sign-in itself set off another load.
    ASSERT_TRUE(waitUntil([&] { return !screen.list()->rows().isEmpty(); }));
    ASSERT_TRUE(waitIdle(screen));
    EXPECT_EQ(page(), &screen);
    EXPECT_EQ(screen.list()->message(), QString());
    EXPECT_EQ(sequences(screen), kDefaultList);
    // The refused request and the one after signing in; a third would mean the list was read
    // twice.
    EXPECT_EQ(count("GET", "/pos/order/list/"), 2u);
    EXPECT_TRUE(openDialogs().isEmpty());
}

TEST_F(HandheldOrderList, ADayWithoutOrdersSaysSo)
{
    // The orders are removed before the first load, so the server answers successfully with an
    // empty day. The list then shows the same message as a filter without matches, not the one for
    // a failed load.
    server.data().set("orders", Json::array());
    OrderListScreen &screen = open();
    EXPECT_FALSE(screen.list()->isBusy());
    EXPECT_EQ(screen.list()->message(), tr(QStringLiteral("noData.noOrder")));
    EXPECT_TRUE(screen.list()->rows().isEmpty());
}

} // namespace
} // namespace brevane::test
