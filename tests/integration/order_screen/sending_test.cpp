/*
 * Checks what leaves the till from the order screen: sends that succeed, fail or overlap, the
 * hand-over to payment, guest updates, and totals on screen and on printed checks. The tests open
 * a table on the simulated server, act through bloc events or taps, wait for the visible outcome,
 * and then count or read the requests the server received. Since events and replies arrive later,
 * a result is awaited before it is read, and where nothing should happen the test pumps events for
 * a while first. The two suite names are aliases of one fixture, and the totals tests add a
 * printer simulator whose pictures are read back.
 */
#include "order_screen_fixture.h"

#include "app/core/pipe.h"
#include "app/printing/receipt_config.h"
#include "app/view_desktop/screens/order/left_header/left_header_group_button_widget.h"
#include "app/view_desktop/screens/order/lines/list_order_item_widget.h"
#include "app/view_desktop/screens/order/topping/select_topping_dialog.h"
#include "app/view_desktop/screens/order/topping/topping_widget.h"
#include "app/view_desktop/screens/order/total_price_group_widget.h"
#include "app/view_desktop/screens/payment/action_button_bottom_widget.h"
#include "app/view_desktop/screens/payment/bill_row.h"
#include "app/view_desktop/screens/payment/detail_bill_separate_widget.h"
#include "app/view_desktop/screens/payment/detail_bill_widget.h"
#include "app/view_desktop/screens/payment/payment_center_split_bill.h"
#include "app/view_desktop/screens/payment/payment_right.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "tests/support/line_deleted_elsewhere.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/receipt_marks.h"

#include <QLocale>
#include <QPushButton>

using namespace brevane;
using namespace brevane::test;

namespace {

using OrderSending = OrderScreenFixture;

TEST_F(OrderSending, SendClosesTheScreenWithTheArea)
{
    // The table route is pushed first so that the order screen has something to return to. The
    // order route is pushed by hand because the test needs the callback that receives the route's
    // result.
    navigator->pushNamed(Routes::table);
    OrdersScreen *screen = nullptr;
    QVariant result;
    bool closed = false;
    screen = qobject_cast<OrdersScreen *>(
        navigator->pushNamed(Routes::order, floorArguments({"T03"}), [&](const QVariant &r) {
            result = r;
            closed = true;
        }));
    ASSERT_TRUE(waitUntil([&] { return loaded(screen); }));
    addProduct(screen, QStringLiteral("F102"));
    // The flag picks what follows the send: false closes the screen, true goes on to payment.
    screen->tableBloc().add(UpdateOrderTableRequested{false});
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_EQ(result.toString(), QStringLiteral("2"));
    EXPECT_EQ(navigator->routeStack().last(), Routes::table);
    EXPECT_EQ(requests("PATCH", "/api/pos/tables/"), 1u);
}

TEST_F(OrderSending, AFailedSendKeepsTheScreenAndItsLinesAndASecondSendDeliversThem)
{
    OrdersScreen *screen = openT03();
    addProduct(screen, QStringLiteral("F102"));
    // The fault answers one request and is then used up, so the second send goes through without
    // clearing it. Fault paths leave out the /api prefix that the request counts include.
    terminal.server.setFault("PATCH", "/pos/tables/",
                             RouteFault::error(500, "serverError").times(1));
    screen->tableBloc().add(UpdateOrderTableRequested{false});
    ASSERT_TRUE(waitUntil([&] { return requests("PATCH", "/api/pos/tables/") == 1; }));
    // One alert: the REST client's for the failed request, none of the screen's own.
    ASSERT_EQ(terminal.errors.waitFor(1).size(), 1u);
    // Gives a second alert time to turn up, so that the count of one below means something.
    pumpEvents(100);
    EXPECT_EQ(terminal.errors.settle().size(), 1u);
    EXPECT_TRUE(DialogService::contexts().isEmpty());
    EXPECT_EQ(navigator->currentPage(), screen);
    // Two lines sent earlier plus the unsent F102. The line must still be marked new, since that
    // is what puts it into the next send.
    EXPECT_EQ(lineCount(screen), 3);
    EXPECT_TRUE(screen->tableBloc().order()->items.last().isNew);
    navigator->closeAllDialogs();
    pumpEvents(20);

    screen->tableBloc().add(UpdateOrderTableRequested{false});
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() != Routes::order; }));
    const auto sends = terminal.server.requests().matching("PATCH", "/api/pos/tables/");
    ASSERT_EQ(sends.size(), 2u);
    // The second send carries just the new line; the two lines the server already holds are not
    // repeated.
    EXPECT_EQ(sends[1].json()["items"].size(), 1u);
}

TEST_F(OrderSending, PayOpensThePaymentAndReloadsTheOrderWhenItCloses)
{
    OrdersScreen *screen = openT03();
    addProduct(screen, QStringLiteral("F102"));
    // Opening the screen has already read the order, so later reads are counted from here.
    const size_t before = requests("GET", "/api/pos/order/");
    screen->tableBloc().add(UpdateOrderTableRequested{true});
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::payment; }));
    // The payment screen reads the order for itself; the reload counted is the order screen's.
    ASSERT_TRUE(waitUntil([&] { return requests("GET", "/api/pos/order/") == before + 1; }));
    // Includes the read made by the payment screen. The check after the pop must exceed this
    // figure, or that read would pass for the order screen's reload.
    const size_t loads = before + 1;
    const QVariantMap argument = navigator->currentRoute().argument.toMap();
    EXPECT_EQ(argument.value("backRoute").toString(), Routes::table);
    ASSERT_EQ(argument.value("orders").toStringList().size(), 1);
    EXPECT_EQ(Json::parse(argument.value("orders").toStringList()[0].toStdString())["items"].size(),
              3u);
    bool reloaded = false;
    QObject listening; // ends the connection with the test
    // Connected before the pop so the loaded state cannot slip by. The flag stays true once set,
    // because another state may follow before the wait looks again.
    QObject::connect(&screen->tableBloc(), &BlocBase::stateChanged, &listening, [&] {
        reloaded =
            reloaded || holds_alternative<TableDetailLoadedSuccess>(screen->tableBloc().state());
    });
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return reloaded; }));
    EXPECT_GT(requests("GET", "/api/pos/order/"), loads);
    EXPECT_EQ(navigator->currentPage(), screen);
}

// The till deletes the beef phos that a handheld deleted after the till opened the order: the
// screen says so, stays open and shows the order as the server holds it, with nothing sent.
TEST_F(OrderSending, DeletingALineAnotherTerminalDeletedSaysSoAndShowsTheOrderAsHeld)
{
    OrdersScreen *screen = openT03();
    ASSERT_EQ(lineCount(screen), 2);
    deleteLineElsewhere(terminal.server.data(), 1, 0);
    // The reason is handed over in an event of its own, ahead of the delete, whose event carries
    // nothing but the line's index.
    ReasonMessage reason;
    reason.reasonCode = QStringLiteral("R01");
    reason.reasonDetail = QStringLiteral("R01");
    screen->tableBloc().add(SelectReasonMessageRequested{reason});
    screen->tableBloc().add(DeleteOrderItemRequest{0});
    // The till's deletion first appears locally as a third line; nothing has gone to the server
    // yet.
    ASSERT_TRUE(waitUntil([&] { return lineCount(screen) == 3; }));
    screen->tableBloc().add(UpdateOrderTableRequested{false});
    ASSERT_TRUE(waitUntil([&] { return !dialogTexts().isEmpty(); }));
    EXPECT_EQ(dialogTexts().last(),
              tr(QStringLiteral("apiError.orderItemAlreadyReduced"), {QStringLiteral("Beef pho")}));
    EXPECT_EQ(requests("PATCH", "/api/pos/tables/"), 0u);
    EXPECT_EQ(navigator->currentPage(), screen);
    auto *list = screen->findChild<ListOrderItemWidget *>();
    ASSERT_NE(list, nullptr);
    // Three rows alone prove little, as the till's own unsent deletion also made three. That no
    // line is new any more, and that the third holds -2, shows that these are the server's lines,
    // including the other terminal's deletion.
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 3; }));
    for (const OrderItem &line : screen->tableBloc().order()->items)
        EXPECT_FALSE(line.isNew);
    EXPECT_EQ(screen->tableBloc().order()->items[2].quantity, -2);
    navigator->closeAllDialogs();
    pumpEvents(20);
}

TEST_F(OrderSending, GuestInformationWithoutAnOrderChangesNothing)
{
    int opened = 0;
    // Stands in for the guest dialog and answers at once with two guests and an empty region. It
    // is set before the screen opens, because the screen asks for the guests while opening this
    // table.
    OrdersScreen::setGuestDialog(
        [&opened](OrdersScreen &, std::function<void(const QVariantList &)> done) {
            ++opened;
            done({2, QString()});
        });
    OrdersScreen *screen = open(floorArguments({"H02"}, "1"));
    ASSERT_TRUE(waitUntil([&] { return opened == 1; }));
    const QString start = screen->startTime();
    screen->onGuestInformationChanged(6, QStringLiteral("JP"), std::nullopt);
    // There is no outcome to wait for here, so a wrongly sent update gets some time to show up
    // before the counts are read.
    pumpEvents(100);
    EXPECT_EQ(screen->sizeOfGuest(), 2);
    EXPECT_EQ(screen->startTime(), start);
    EXPECT_EQ(requests("POST", "/api/pos/guest-info-update/"), 0u);
    EXPECT_EQ(screen->tableBloc().regionCode(), QString());
}

TEST_F(OrderSending, ARefusedGuestUpdateLeavesTheHeaderWithTheOrdersValues)
{
    OrdersScreen *screen = openT03();
    ASSERT_EQ(screen->sizeOfGuest(), 3);
    // Set without a limit, so updates are refused until the fault is cleared further down.
    terminal.server.setFault("POST", "/pos/guest-info-update/",
                             RouteFault::error(400, "orderClosed"));
    screen->onGuestInformationChanged(6, QStringLiteral("JP"), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return requests("POST", "/api/pos/guest-info-update/") == 1; }));
    ASSERT_EQ(terminal.errors.waitFor(1).size(), 1u);
    pumpEvents(200);
    EXPECT_EQ(screen->sizeOfGuest(), 3);
    EXPECT_EQ(screen->tableBloc().order()->guest, 3);
    // Compared with the order's own region, so the check holds whatever region the test data gives
    // T03.
    EXPECT_EQ(screen->tableBloc().regionCode(), screen->tableBloc().order()->regionCode);
    navigator->closeAllDialogs();

    // Accepted, the header follows.
    terminal.server.clearFault("POST", "/pos/guest-info-update/");
    // Five guests, not the six refused before, so the header can reach this value through the
    // accepted update and not through a leftover of the first try.
    screen->onGuestInformationChanged(5, QStringLiteral("JP"), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return screen->sizeOfGuest() == 5; }));
}

} // namespace

namespace {

TEST_F(OrderSending, TapsOnSendAndPayWhileASendIsUnderWaySendNothingMore)
{
    OrdersScreen *screen = openT03();
    addProduct(screen, QStringLiteral("F102"));
    // Holds the first send open long enough for the next taps to fall while it is under way.
    terminal.server.setFault("PATCH", "/pos/tables/", RouteFault::delay(300).times(1));
    QWidget *send = child<QWidget>(screen, QStringLiteral("order_send_button"));
    QWidget *pay = child<QWidget>(screen, QStringLiteral("order_payment_button"));
    click(send);
    // Lets the first tap start its send before the second one comes.
    pumpEvents(20);
    click(send);
    click(pay);
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() != Routes::order; }));
    pumpEvents(100);
    EXPECT_EQ(requests("PATCH", "/api/pos/tables/"), 1u);
    // The tap on pay must be dropped and not kept for later: once the send is done, the screen
    // closes as for a plain send.
    EXPECT_NE(navigator->routeStack().last(), Routes::payment);
}

TEST_F(OrderSending, TheNoteButtonOpensTheCommentDialogOfTheSelectedNewLine)
{
    OrdersScreen *screen = openT03();
    addProduct(screen, QStringLiteral("F102"));
    // No line is selected by hand: the product just added is the selected line, and being new it
    // can take a comment.
    click(child<QWidget>(screen, QStringLiteral("order_note_button")));
    // Scanning is paused while the dialog is open and must resume once it closes, which the last
    // wait checks.
    ASSERT_TRUE(waitUntil([&] { return screen->tableBloc().isScanPaused(); }));
    ASSERT_TRUE(waitUntil([&] { return !navigator->openDialogs().isEmpty(); }));
    navigator->closeAllDialogs();
    ASSERT_TRUE(waitUntil([&] { return !screen->tableBloc().isScanPaused(); }));
}

} // namespace

namespace {

using OrderTotals = OrderScreenFixture;

// Finds a bill row by its object name. A missing row gives a text naming the key, so a failed
// comparison tells which row was absent.
QString billAmount(const QList<BillRow *> &rows, const QString &key)
{
    for (const BillRow *row : rows) {
        if (row->objectName() == key)
            return row->amount();
    }
    return QStringLiteral("(no row %1)").arg(key);
}

// A template that prints the tax rows and the total of a check as QR codes.
QList<Json> markedCheckTemplate()
{
    // The list prints its value once for each tax entry, so a check with two rates gives two
    // codes, such as "tax 8 2,400", followed by the total.
    return {Json{{"type", "list"},
                 {"key", "taxList"},
                 {"value", Json{{"type", "qr"}, {"value", "tax {{:name}} {{:value}}"}}}},
            Json{{"type", "qr"}, {"value", "total {{:total}}"}}};
}

// T03 holds beef pho (its 10% held in the price) and iced milk coffee (2 x 35,000, 10% added
// on top); black coffee is 30,000 with 8% added on top. The order screen's total is what the
// payment screen asks for, and the payment screen's tax rows read as the check prints them.
TEST_F(OrderTotals, TheOrderScreensTotalIsWhatThePaymentScreenAsksWithTheTaxOnTop)
{
    PrinterSimulator printer;
    ASSERT_TRUE(printer.start());
    ScopedSettings restore;
    restore.receipt([&](ReceiptConfig::Settings &s) {
        s.printerType = QStringLiteral("0");
        s.printerInfo = printer.address();
        s.isUseTemplate = true;
        s.printCheckTemplate = markedCheckTemplate();
    });

    OrdersScreen *screen = openT03();
    // 200,000 for the lines plus 10% of the coffee's 70,000, which is 7,000. The pho adds nothing,
    // its tax being inside the price.
    EXPECT_EQ(screen->totalBar()->totalText(), QStringLiteral("207,000"));
    EXPECT_DOUBLE_EQ(screen->tableBloc().totalPrice(), 200000) << "the lines' sum, as sent";

    addProduct(screen, QStringLiteral("D102"));
    // Black coffee brings 30,000 and 8% of it, 2,400: 207,000 + 32,400 = 239,400. The sum sent
    // grows by the 30,000 alone.
    EXPECT_EQ(screen->totalBar()->totalText(), QStringLiteral("239,400"));
    EXPECT_DOUBLE_EQ(screen->tableBloc().totalPrice(), 230000);
    screen->tableBloc().add(UpdateOrderTableRequested{true});
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::payment; }));

    auto *payment = qobject_cast<PaymentScreen *>(navigator->currentPage());
    ASSERT_NE(payment, nullptr);
    // The payment screen fills in by steps, so the wait asks for the right centre panel, no
    // handler still running and the final total together.
    ASSERT_TRUE(waitUntil([&] {
        return qobject_cast<PaymentCenterSplitBill *>(payment->centerPanel()) &&
               payment->paymentBloc()->runningHandlers() == 0 &&
               billAmount(payment->right()->bill()->rows(), "total") == "239,400";
    })) << billAmount(payment->right()->bill()->rows(), "total").toStdString();
    payment->rebuildNow();
    // Taken after the rebuild, so the rows read are those now on the bill.
    const QList<BillRow *> &rows = payment->right()->bill()->rows();
    EXPECT_EQ(billAmount(rows, "subTotal"), "230,000");
    const QString tax10 = billAmount(rows, "vat_0");
    const QString tax8 = billAmount(rows, "vat_1");
    // 10%: the 7,000 added on the milk coffee and the tax held in the pho's price.
    EXPECT_GT(QLocale::c().toDouble(QString(tax10).remove(',')), 7000) << tax10.toStdString();
    EXPECT_EQ(tax8, "2,400");
    auto *detail = qobject_cast<PaymentCenterSplitBill *>(payment->centerPanel());
    // The right-hand bill has a row per rate while the centre panel has a single tax row, so the
    // two amounts are added before comparing. Commas are removed first to turn the shown text into
    // a number.
    const double taxes = QLocale::c().toDouble(QString(tax10).remove(',')) + 2400;
    EXPECT_EQ(billAmount(detail->summary()->rows(), "vat"), Pipe::currencyFormat(taxes, 0));
    EXPECT_EQ(billAmount(detail->summary()->rows(), "total"), "239,400");

    // The check printed from the payment screen reads the same.
    payment->right()->bottom()->checkButton()->tap();
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
    // The codes come back in template order, tax rows before the total. The 10% amount is the text
    // read from the screen, so print and screen are compared with each other and not with a fixed
    // figure.
    EXPECT_EQ(receiptMarks(printer.jobs().last().image()),
              (QStringList{"tax 10 " + tax10, "tax 8 " + tax8, "total 239,400"}));
}

} // namespace

namespace {

// The order check printed before sending: a template that prints each line, each priced option
// of it and the total as QR codes, read back from the printer simulator's picture.
TEST_F(OrderTotals, TheCheckPrintedBeforeSendingCarriesTheUnsentLinesOptions)
{
    PrinterSimulator printer;
    ASSERT_TRUE(printer.start());
    ScopedSettings restore;
    restore.receipt([&](ReceiptConfig::Settings &s) {
        s.printerType = QStringLiteral("0");
        s.printerInfo = printer.address();
        s.isUseTemplate = true;
        // The options list sits inside the column of each order line, so it is filled from that
        // line's own toppings. A line with two priced options gives three codes: one for itself
        // and two for the options.
        s.printCheckTemplate = {
            Json{{"type", "list"},
                 {"key", "orderList"},
                 {"value",
                  Json{{"type", "column"},
                       {"values",
                        Json::array(
                            {Json{{"type", "qr"}, {"value", "line {{:name}}"}},
                             Json{{"type", "list"},
                                  {"key", "toppings"},
                                  {"value",
                                   Json{{"type", "qr"},
                                        {"value", "option {{:name}} x{{:quantity}}"}}}}})}}}},
            Json{{"type", "qr"}, {"value", "total {{:total}}"}}};
    });

    OrdersScreen *screen = openT03();
    const qsizetype before = lineCount(screen);
    screen->onPressProduct(catalogProduct(screen, QStringLiteral("F201")));
    ASSERT_TRUE(waitUntil([&] { return screen->toppingDialog() != nullptr; }));
    auto *wizard = qobject_cast<SelectToppingDialog *>(screen->toppingDialog());
    ASSERT_NE(wizard, nullptr);
    // The cells are matched by code, not position, and read again for each option, as a tap may
    // make the dialog draw them anew. An unknown code fails with its name.
    for (const char *code : {"OP_EGG_FRIED", "OP_SOUP"}) {
        ToppingWidget *cell = nullptr;
        for (ToppingWidget *each : wizard->cells(0)) {
            if (each->item().code == QLatin1String(code))
                cell = each;
        }
        ASSERT_NE(cell, nullptr) << code;
        cell->tap();
        pumpEvents(10);
    }
    wizard->findChild<QPushButton *>(QStringLiteral("dialog_ok_button"))->click();
    ASSERT_TRUE(waitUntil([&] { return lineCount(screen) == before + 1; }));
    pumpEvents(20);
    // 55,000 with a fried egg (6,000) and the soup (8,000), all with their tax in the price.
    EXPECT_EQ(screen->totalBar()->totalText(), QStringLiteral("276,000"));

    click(screen->leftHeader()->orderCheckButton());
    ASSERT_TRUE(printer.waitForJobs(1, 20000));
    const QStringList marks = receiptMarks(printer.jobs().last().image());
    // Looked up one by one instead of comparing the whole list, since the lines sent earlier print
    // their codes on the same check.
    EXPECT_TRUE(marks.contains(QStringLiteral("line Broken rice with pork")))
        << marks.join('|').toStdString();
    EXPECT_TRUE(marks.contains(QStringLiteral("option Fried egg x1")))
        << marks.join('|').toStdString();
    EXPECT_TRUE(marks.contains(QStringLiteral("option Soup of the day x1")))
        << marks.join('|').toStdString();
    EXPECT_TRUE(marks.contains(QStringLiteral("total 276,000"))) << marks.join('|').toStdString();
    EXPECT_EQ(requests("PATCH", "/api/pos/tables/"), 0u) << "printed before sending";
}

} // namespace
