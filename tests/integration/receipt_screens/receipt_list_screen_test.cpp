// The receipt list as staff use it in a 1280x720 window: the grid, the panels, the footer and its
// roles, deletion and recall with their dialogs, payment of a checked bill and the tip dialog.

#include "app/application/payment/payment_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/receipt/receipt_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/common_color.h"
#include "app/core/file_reader.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/printing/receipt_config.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/dialogs/desktop_notifier.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/dialogs/reason_message_button.h"
#include "app/view_desktop/screens/check_bill_screen/check_bill_screen.h"
#include "app/view_desktop/screens/order/orders_screen.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/view_desktop/screens/receipt_list/input_tip_widget.h"
#include "app/view_desktop/screens/receipt_list/receipt_data_table_source.h"
#include "app/view_desktop/screens/receipt_list/receipt_detail_widget.h"
#include "app/view_desktop/screens/receipt_list/receipt_items_widget.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_group_widget.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_screen.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_util.h"
#include "app/view_desktop/screens/table/drawer_group_widget.h"
#include "app/view_desktop/screens/table/tables_screen.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/reason_grid.h"
#include "app/widgets/window_helper.h"
#include "tests/support/input_events.h"
#include "tests/support/navigator_window.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/signin_test_support.h"
#include "tests/support/store_server/demo_day.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace brevane;
using namespace brevane::test;

namespace {

// The shown one among the children of that name (a replaced one may still await deletion).
template <class W = QWidget> W *shownChild(QWidget *parent, const QString &name)
{
    // isVisible also requires the parents to be shown, so a child inside a hidden window is passed
    // over. With no match the result is null, which tap reports as a failure.
    for (W *child : parent->findChildren<W *>(name)) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

QDialog *visibleDialog(const QString &name)
{
    // Searches all widgets of the application, so the dialog is found whatever its parent is.
    // Tests also use a null result as the sign that a dialog is closed or has not opened yet.
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->objectName() == name && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// POS 01 of the demo store with a level-90 owner and the printer simulator.
class ReceiptListScreenTest : public ::testing::Test
{
protected:
    // Server data and settings are put in place before the POS record is fetched, and the
    // navigator comes last. EXPECT is used because the ASSERT macros cannot be used in a
    // constructor; a failure here is recorded and the test still runs.
    ReceiptListScreenTest()
    {
        printDemoCheckBillOnPosOne(terminal.server);
        // This password is the default of openScreen, so a test that names no other signs in at
        // level 90 and gets the full footer.
        terminal.server.data().update("staff", [](Json &staff) {
            staff.push_back(Json{{"code", "S09"},
                                 {"name", "Do Van Quang"},
                                 {"display_name", "Quang"},
                                 {"authority", "90"},
                                 {"password", "9999"}});
            return 0;
        });
        printer.start();
        // With the variable set, the simulator also gets a folder for its output, next to the
        // screenshots that shot() saves.
        if (const QByteArray dir = qgetenv("BREVANE_SHOTS_DIR"); !dir.isEmpty()) {
            const QString out = QString::fromLocal8Bit(dir) + QStringLiteral("/receipts/slips");
            QDir().mkpath(out);
            printer.setOutputDir(out);
        }
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.printerType = QStringLiteral("0");
            s.printerInfo = printer.address();
        });
        // The POS takes its main currency from the configuration.
        settings.config([&](FileReader::Settings &s) { s.mainCurrency = QStringLiteral("VND"); });
        App::instance().posBloc().add(GetPosInfo{});
        EXPECT_TRUE(waitUntil(
            [] { return holds_alternative<PosFetchSuccess>(App::instance().posBloc().state()); }));
        EXPECT_EQ(App::instance().posBloc().pos().currentOpenDate, "20260115");
        navigator = showNavigatorWindow(window);
    }
    // Pages are popped while the navigator still works, and events are pumped so that deferred
    // deletions run before the navigator itself is deleted. The window is a member and outlives
    // this body, so the helper's pointer is cleared last, before the window goes.
    ~ReceiptListScreenTest() override
    {
        navigator->popUntil(Navigator::withName(Routes::top));
        pumpEvents(20);
        delete navigator;
        pumpEvents(20);
        // Each test fetches its own POS record.
        App::instance().reset();
        WindowHelper::setWindow(nullptr);
    }

    // Signs in, pushes the list route and returns when the first list is in. `screen` is set here,
    // and tap, select, cell and footer depend on it, so a test calls this, or sets `screen`
    // itself, before using them.
    ReceiptListScreen *openScreen(const QString &password = QStringLiteral("9999"))
    {
        terminal.signIn(password);
        screen = qobject_cast<ReceiptListScreen *>(navigator->pushNamed(Routes::receiptList));
        EXPECT_NE(screen, nullptr);
        // Both conditions are needed: the loaded state can be emitted while a handler is still
        // running, and an idle bloc may not have loaded anything yet.
        EXPECT_TRUE(waitUntil([&] {
            return holds_alternative<ReceiptLoaded>(screen->receiptBloc().state()) &&
                   screen->receiptBloc().runningHandlers() == 0;
        }));
        pumpEvents(20);
        return screen;
    }

    // The grid's row of a check number, or -1.
    int row(qint64 checkNumber) { return screen->list()->source()->rowOf(checkNumber); }
    QString cell(qint64 checkNumber, int column)
    {
        // A receipt that is not listed gives a text no cell is expected to hold, so a comparison
        // fails readably instead of reading an invalid index.
        const int r = row(checkNumber);
        return r < 0 ? QStringLiteral("<none>")
                     : screen->list()->source()->index(r, column).data().toString();
    }
    // The colour the grid draws a cell on (scrolled into view): a point inside its border.
    QColor drawnColour(qint64 checkNumber, int column)
    {
        const int r = row(checkNumber);
        // Scrolling comes first because visualRect depends on the scroll position. The method can
        // therefore move the list, and a test that checks scrolling has to read the position
        // before calling it.
        screen->list()->showRow(r);
        QTableView *view = screen->list()->view();
        const QRect at = view->visualRect(screen->list()->source()->index(r, column));
        const QImage drawn = view->viewport()->grab(at).toImage();
        // The grabbed image is measured in device pixels: 3 logical pixels in from the corner is
        // pixel 6 at a ratio of 2.
        const int inside = int(3 * drawn.devicePixelRatio());
        return drawn.pixelColor(inside, inside);
    }
    // Accepts the result of a lookup directly, since a null widget fails here. The failure leaves
    // only this method, so the test itself goes on.
    void tap(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        click(widget);
        // The result of the wait is dropped, so a test that depends on the final state has to
        // check that state itself.
        waitUntil([&] { return screen->receiptBloc().runningHandlers() == 0; });
        pumpEvents(20);
    }
    // A tap on the row of a check number, scrolled into view first as staff would.
    void select(qint64 checkNumber)
    {
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the view. An empty rectangle is treated as a row that cannot be tapped.
        const QRect at = screen->list()->showRow(row(checkNumber));
        ASSERT_FALSE(at.isEmpty()) << checkNumber;
        click(screen->list()->view()->viewport(), at.center());
        waitUntil([&] { return screen->receiptBloc().runningHandlers() == 0; });
        pumpEvents(20);
    }
    // Null when the footer has no such button, which is how a test sees that an action is not
    // offered to the signed-in staff at all.
    QWidget *footer(const char *name)
    {
        return screen->findChild<QWidget *>(QString::fromLatin1(name));
    }
    // Whether a footer button takes taps: a guarded one through its wrapper, the exit directly.
    bool reacts(const char *name)
    {
        QWidget *button = footer(name);
        // A missing button also counts as not reacting, so a false result alone does not show that
        // the button is there and disabled.
        if (!button)
            return false;
        if (auto *wrapper = qobject_cast<AuthorizeWrapper *>(button))
            return !wrapper->isDisable();
        return button->isEnabled();
    }
    // Does nothing unless BREVANE_SHOTS_DIR is set, so the tests must not rely on the events it
    // pumps. Without a widget the whole window is saved.
    void shot(const QString &name, QWidget *what = nullptr)
    {
        const QByteArray dir = qgetenv("BREVANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        const QString out = QString::fromLocal8Bit(dir) + QStringLiteral("/receipts");
        QDir().mkpath(out);
        pumpEvents(20);
        (what ? what : static_cast<QWidget *>(&window))->grab().save(out + "/" + name + ".png");
    }

    SignInTerminal terminal;
    // Refers into `terminal`, so it stays declared after it.
    ScopedSettings &settings = terminal.settings;
    PrinterSimulator printer;
    QMainWindow window;
    Navigator *navigator = nullptr;
    // The page belongs to the navigator; after a pop the pointer has to be set again, as
    // openScreen does, before the helpers are used.
    ReceiptListScreen *screen = nullptr;
};

TEST_F(ReceiptListScreenTest, TheFloorsSideDrawerOpensTheList)
{
    terminal.signIn(QStringLiteral("9999"));
    auto *floor = qobject_cast<TablesScreen *>(navigator->pushNamed(Routes::table));
    ASSERT_NE(floor, nullptr);
    pumpEvents(50);
    floor->drawer()->open();
    pumpEvents(20);
    // The entry is picked by its translation key, not by the text shown, so the test does not
    // depend on the language.
    floor->drawer()->tapEntry(QStringLiteral("title.receiptListScreen"));
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::receiptList; }));
    screen = qobject_cast<ReceiptListScreen *>(navigator->currentPage());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<ReceiptLoaded>(screen->receiptBloc().state()); }));
    // Exit goes back to the floor.
    click(footer("exitButton"));
    pumpEvents(50);
    EXPECT_EQ(navigator->routeStack().last(), Routes::table);
}

TEST_F(ReceiptListScreenTest, TheGridShowsStatusTipsAndNetSalesAndARowOpensBothPanels)
{
    openScreen();
    ASSERT_EQ(screen->list()->source()->rowCount(), 4);
    // Column 0 is the status: empty for a paid receipt, C for a checked bill waiting for payment
    // and D for a deleted one.
    EXPECT_EQ(cell(1, 0), "");
    EXPECT_EQ(cell(2, 0), "C");
    EXPECT_EQ(cell(3, 0), "D");
    EXPECT_EQ(cell(4, 4), "~");
    EXPECT_EQ(cell(1, 3), "10:10");
    EXPECT_EQ(cell(1, 6), "10,000");
    EXPECT_EQ(cell(1, 7), "102,000");
    EXPECT_EQ(drawnColour(1, ReceiptDataTableSource::Table), QColor(CommonColor::malachite));
    EXPECT_EQ(drawnColour(4, ReceiptDataTableSource::Table), QColor(CommonColor::white));
    // The server's net sale of the day: the live paid receipts, the check waiting for its
    // payment and the deleted receipt left out.
    EXPECT_EQ(screen->list()->netSalesText(),
              brevane::tr(QStringLiteral("payment.netSale")) + QStringLiteral(": 120,000"));
    EXPECT_FALSE(screen->items()->isHeaderShown());
    // With nothing selected there is no visible detail panel at all, while the items panel exists
    // with its header hidden.
    EXPECT_EQ(shownChild<ReceiptDetailWidget>(screen, QStringLiteral("receiptDetail")), nullptr);

    select(1);
    EXPECT_TRUE(screen->items()->isHeaderShown());
    EXPECT_EQ(screen->items()->rowCount(), 2);
    auto *detail = shownChild<ReceiptDetailWidget>(screen, QStringLiteral("receiptDetail"));
    ASSERT_NE(detail, nullptr);
    // `detail` is captured by reference, so once it is pointed at the second receipt's panel
    // below, the same helper reads the new labels.
    const auto label = [&](int i) {
        return detail
            ->findChild<QLabel *>(QStringLiteral("receiptDetailLabel_") + QString::number(i))
            ->text();
    };
    const QString vat = brevane::tr(QStringLiteral("payment.VAT"));
    EXPECT_EQ(label(2), brevane::tr(QStringLiteral("payment.serviceCharge")));
    // Receipt 1 has one VAT line for each of its two rates, which pushes the total to label 5.
    // Receipt 4 further down shows a single VAT label without a rate.
    EXPECT_EQ(label(3), vat + "8%");
    EXPECT_EQ(label(4), vat + "10%");
    EXPECT_EQ(label(5), brevane::tr(QStringLiteral("payment.total")));
    shot(QStringLiteral("list-selected"));

    // Another row replaces both panels; a refresh empties them.
    select(4);
    EXPECT_EQ(screen->items()->rowCount(), 1);
    // The panel has to be looked up again, because selecting another row makes a new one and the
    // old pointer may be about to be deleted.
    detail = shownChild<ReceiptDetailWidget>(screen, QStringLiteral("receiptDetail"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(label(3), vat);
    screen->receiptBloc().add(FetchReceiptList{getOpenDate()});
    waitUntil([&] { return screen->receiptBloc().runningHandlers() == 0; });
    pumpEvents(20);
    EXPECT_FALSE(screen->items()->isHeaderShown());
    EXPECT_EQ(shownChild<ReceiptDetailWidget>(screen, QStringLiteral("receiptDetail")), nullptr);
}

// A busy day's list: a tap on a row far down redraws that row and the row it takes the highlight
// from; no row is made again and the list stays where it was scrolled. Only a list fetched again
// replaces the rows.
TEST_F(ReceiptListScreenTest, ATapRedrawsOnlyTheRowsWhoseHighlightChanges)
{
    constexpr int kMore = 300;
    terminal.server.data().update("receipts", [](Json &list) {
        Json paid;
        for (const Json &receipt : list) {
            // The day is compared as well as the number, because receipts of the 14th use the same
            // check numbers.
            if (receipt.value("check_number", qint64(0)) == 1 &&
                receipt.value("open_date", "") == "20260115")
                paid = receipt;
        }
        // The copies take check numbers 1001 to 1300, clear of the demo's own, so each can be
        // found by number; with the four demo receipts the grid has 304 rows.
        for (int i = 0; i < kMore; ++i) {
            Json copy = paid;
            copy["check_number"] = 1001 + i;
            copy["receipt_number"] = 1001 + i;
            list.push_back(copy);
        }
        return 0;
    });
    openScreen();
    ReceiptDataTableSource *source = screen->list()->source();
    ASSERT_EQ(source->rowCount(), 4 + kMore);
    int resets = 0;
    int layouts = 0;
    QList<int> changed;
    QObject::connect(source, &QAbstractItemModel::modelReset, screen, [&] { ++resets; });
    QObject::connect(source, &QAbstractItemModel::layoutChanged, screen, [&] { ++layouts; });
    // A signal may cover a range, so each row in it is noted. Redrawing the whole list for one tap
    // would show up as extra rows, and announcing one row twice as a duplicate.
    QObject::connect(source, &QAbstractItemModel::dataChanged, screen,
                     [&](const QModelIndex &from, const QModelIndex &to) {
                         for (int r = from.row(); r <= to.row(); ++r)
                             changed.append(r);
                     });
    const auto changedRows = [&] {
        // Takes the collected rows and leaves the list empty, so each check sees just the changes
        // since the one before. Sorting makes the result independent of which row was announced
        // first.
        QList<int> rows = std::exchange(changed, {});
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    QScrollBar *scroll = screen->list()->view()->verticalScrollBar();
    const QColor grey(CommonColor::greyLight);
    const QColor white(CommonColor::white);

    // 1001 + 300 - 10 = 1291, near the end of the list, so reaching it needs scrolling.
    const qint64 far = 1001 + kMore - 10;
    select(far);
    ASSERT_EQ(screen->receiptBloc().selectedReceipt()->checkNumber, far);
    // Read before drawnColour is called, since that method can scroll the view too.
    const int scrolled = scroll->value();
    EXPECT_GT(scrolled, 0);
    // One row only: nothing was highlighted before this first tap, so no other row has to lose its
    // highlight.
    EXPECT_EQ(changedRows(), QList<int>{row(far)});
    EXPECT_EQ(drawnColour(far, ReceiptDataTableSource::Staff), grey);

    // Check 1288, three rows above the last tap and so expected to be in view already; tapping it
    // should not move the scroll bar.
    const qint64 near = far - 3;
    select(near);
    EXPECT_EQ(screen->receiptBloc().selectedReceipt()->checkNumber, near);
    // Both the newly highlighted row and the one that loses the highlight are announced, the upper
    // one first after sorting.
    EXPECT_EQ(changedRows(), (QList<int>{row(near), row(far)}));
    EXPECT_EQ(scroll->value(), scrolled);
    EXPECT_EQ(drawnColour(near, ReceiptDataTableSource::Staff), grey);
    EXPECT_EQ(drawnColour(far, ReceiptDataTableSource::Staff), white);
    // The same row again changes nothing.
    select(near);
    EXPECT_EQ(changedRows(), QList<int>{});
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(layouts, 0);
    EXPECT_EQ(screen->items()->rowCount(), 2) << "the tapped receipt's lines";

    // A list fetched again is new: its rows replace the old ones, scrolled as they were, none
    // highlighted until a row is tapped.
    screen->receiptBloc().add(FetchReceiptList{getOpenDate()});
    // The first reset since the screen was opened. The taps above caused none, so the refetch is
    // what replaces the rows.
    ASSERT_TRUE(waitUntil([&] { return resets == 1; }));
    waitUntil([&] { return screen->receiptBloc().runningHandlers() == 0; });
    pumpEvents(20);
    EXPECT_EQ(scroll->value(), scrolled);
    EXPECT_EQ(drawnColour(near, ReceiptDataTableSource::Staff), white);
}

TEST(ReceiptItemsCells, ToppingsTwoLevelsDeepAndItemPromotions)
{
    // The first item covers two levels of toppings, service flags at both levels and two kinds of
    // discount, one of them without a name; the second item has no toppings or promotions at all.
    const Receipt receipt =
        Receipt::fromJson(Json::parse(R"({"store_code":"ST01","time_payment":"2026-01-15",
        "items":[{"menu_code":"F1","menu_name":"Pho","quantity":2,"price":60000,
                  "total_price":120000,"tax_code":"10","tax_value":10,"has_promotion":true,
                  "toppings":[{"menu_code":"T1","menu_name":"Noodles","price":5000,
                               "has_level_2":true,"toppings":[
                                 {"menu_code":"T11","menu_name":"Chili","price":0},
                                 {"menu_code":"T12","menu_name":"Lime","price":1000,
                                  "service_flag":true}]},
                              {"menu_code":"T2","menu_name":"Beef","price":10000,
                               "service_flag":true}],
                  "promotions":[
                    {"payment_type":"ItemDiscount","payment_name":"Happy hour",
                     "value_type":"percent","quantity":1,"payment_value":10,
                     "monetary_value":3000},
                    {"payment_type":"ItemDiscount","payment_name":"","value_type":"money",
                     "quantity":2,"payment_value":100,"monetary_value":200}]},
                 {"menu_code":"D1","menu_name":"Tea","quantity":1,"price":10000,
                  "total_price":10000,"tax_code":"10","tax_value":10}]})"));
    // Each inner list is one column, line by line. Second-level toppings share one line, joined by
    // commas, and [S] marks a service topping. The blank line after Beef is its empty second
    // level, and a promotion without a name shows its payment type instead.
    const QList<QStringList> pho = ReceiptItemsWidget::cellTexts(receipt.items[0], 0);
    EXPECT_EQ(pho[0], (QStringList{"Pho", "    >>Noodles", "      Chili,[S] Lime", "    >>[S] Beef",
                                   "      ", "- Happy hour", "- ItemDiscount"}));
    // The item's quantity comes first, then one line for each promotion; toppings get no quantity
    // of their own.
    EXPECT_EQ(pho[1], (QStringList{"2", "1", "2"}));
    // The unit price includes the toppings of both levels, service ones too: 60,000 + 5,000 + 0 +
    // 1,000 + 10,000 = 76,000. A percent promotion shows its rate, a money one its amount.
    EXPECT_EQ(pho[2], (QStringList{"76,000", "10.0%", "100"}));
    // Two portions at 76,000 make 152,000, so the line is worked out with toppings and is not the
    // 120,000 of total_price. The promotions show their monetary values.
    EXPECT_EQ(pho[3], (QStringList{"152,000", "3,000", "200"}));
    const QList<QStringList> tea = ReceiptItemsWidget::cellTexts(receipt.items[1], 0);
    EXPECT_EQ(tea[0], (QStringList{"Tea", ""})) << "an empty toppings line under the name";
}

TEST_F(ReceiptListScreenTest, TheFooterFollowsTheSelectionAndTheStaffsLevel)
{
    openScreen(QStringLiteral("3333")); // a level-50 cashier
    // The cashier has no delete button at all, whereas recall is there and guarded by a higher
    // level.
    EXPECT_EQ(footer("deleteButton"), nullptr);
    ASSERT_NE(footer("recallButton"), nullptr);
    for (const char *name : {"exitButton", "drawerButton", "reprintButton"})
        EXPECT_TRUE(reacts(name)) << name;
    // These three need a selected receipt, so they stay off until a row is tapped.
    for (const char *name : {"recallButton", "paymentButton", "inputTipButton"})
        EXPECT_FALSE(reacts(name)) << name;

    select(2); // a checked bill
    EXPECT_TRUE(reacts("paymentButton"));
    // Reacting is not the same as being allowed: the cashier may tap recall, but the tap leads to
    // a password dialog first, as checked below.
    EXPECT_TRUE(reacts("recallButton"));
    select(1);
    EXPECT_FALSE(reacts("paymentButton"));
    EXPECT_TRUE(reacts("inputTipButton"));

    // Recall needs a level-90 password from a cashier.
    EXPECT_EQ(qobject_cast<AuthorizeWrapper *>(footer("recallButton"))->requiredLevel(), 90);
    tap(footer("recallButton"));
    QDialog *password = SignInTerminal::openDialog();
    ASSERT_NE(password, nullptr);
    // The confirmation must not open before the password is accepted; the dialog is then rejected,
    // so the recall goes no further.
    EXPECT_EQ(visibleDialog(QStringLiteral("confirmReceiptDialog")), nullptr);
    password->reject();
    pumpEvents(20);

    // Sign-out and pop come before the next openScreen, which signs the owner in and builds a new
    // page with a footer for the new level.
    terminal.signOut();
    navigator->pop();
    pumpEvents(20);
    openScreen(); // the owner sees delete too
    select(2);
    EXPECT_FALSE(reacts("deleteButton")) << "a checked bill is paid, not deleted";
    select(1);
    EXPECT_TRUE(reacts("deleteButton"));
}

TEST_F(ReceiptListScreenTest, DeletingAsksThenTakesAReasonAndMarksTheRowWithoutReselecting)
{
    openScreen();
    select(1);
    tap(footer("deleteButton"));
    QDialog *confirm = visibleDialog(QStringLiteral("confirmReceiptDialog"));
    ASSERT_NE(confirm, nullptr);
    shot(QStringLiteral("confirm-delete"));
    tap(confirm->findChild<QPushButton *>(QStringLiteral("okButton")));
    QDialog *reasons = visibleDialog(QStringLiteral("reasonMessageDialog"));
    ASSERT_NE(reasons, nullptr);
    // The reasons arrive from the server after the dialog opens, so the tiles are awaited before
    // one is tapped.
    ASSERT_TRUE(waitUntil([&] { return reasons->findChild<ReasonGrid *>()->tileCount() == 3; }));
    EXPECT_EQ(terminal.server.requests().count("GET", "/api/pos/master-data/DeleteReasons/"), 1u);
    tap(shownChild(reasons, QStringLiteral("reason_message_button_R01")));
    pumpEvents(20);
    // Looked up again after the tap, because selecting may replace the button, and the earlier one
    // would not show the new state.
    auto *chosen =
        shownChild<ReasonMessageButton>(reasons, QStringLiteral("reason_message_button_R01"));
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->isSelectedReason());
    shot(QStringLiteral("reason-dialog"));
    // Noted just before submitting, so the lines compared below are exactly the requests that the
    // submission caused.
    const size_t before = terminal.server.requests().size();
    tap(reasons->findChild<QPushButton *>(QStringLiteral("submit_reason_code_dialog_button")));
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<ReceiptLoaded>(screen->receiptBloc().state()); }));
    pumpEvents(20);
    std::vector<std::string> lines;
    const auto all = terminal.server.requests().all();
    for (size_t i = before; i < all.size(); ++i)
        lines.push_back(all[i].method + " " + all[i].path);
    // One deletion and one refetch, in this order and nothing else; the D in the row comes from
    // the list fetched again.
    EXPECT_EQ(lines, (std::vector<std::string>{"POST /api/pos/delete-receipt/",
                                               "GET /api/pos/receipts/"}));
    EXPECT_EQ(cell(1, 0), "D");
    // After the refetch no receipt is selected, so each action that needs one is off, including
    // delete itself.
    for (const char *name : {"deleteButton", "recallButton", "paymentButton", "inputTipButton"})
        EXPECT_FALSE(reacts(name)) << name;
    // Deleting also prints: one job has to reach the simulator, in addition to the request to the
    // server.
    ASSERT_TRUE(printer.waitForJobs(1, 10000));
    EXPECT_EQ(visibleDialog(QStringLiteral("reasonMessageDialog")), nullptr);
    EXPECT_TRUE(terminal.errors.settle().empty());
}

TEST_F(ReceiptListScreenTest, ADoubleTapOnReprintPrintsOnceAndTheNextTapPrintsAgain)
{
    openScreen();
    select(1);
    // click and not tap: tap waits until the handlers are done, and the second tap would then
    // count as a new reprint instead of falling into the running one.
    click(footer("reprintButton"));
    pumpEvents(5);
    click(footer("reprintButton"));
    ASSERT_TRUE(printer.waitForJobs(1, 10000));
    ASSERT_TRUE(waitUntil([&] { return screen->receiptBloc().runningHandlers() == 0; }, 10000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    // Gives a wrongly queued second slip time to arrive; without the pause the count of 1 could
    // pass too early.
    pumpEvents(100);
    EXPECT_EQ(printer.jobs().size(), 1);
    // Once the reprint is out, the next tap prints the next one.
    tap(footer("reprintButton"));
    // The count is cumulative, so waiting for two jobs means one new slip after the first.
    ASSERT_TRUE(printer.waitForJobs(2, 10000));
    ASSERT_TRUE(printer.waitForIdle(10000));
    pumpEvents(100);
    EXPECT_EQ(printer.jobs().size(), 2);
    EXPECT_TRUE(terminal.errors.settle().empty());
}

TEST_F(ReceiptListScreenTest, RecallOpensTheOrderAndItsClosingRefreshesTheList)
{
    openScreen();
    select(2);
    tap(footer("recallButton"));
    QDialog *confirm = visibleDialog(QStringLiteral("confirmReceiptDialog"));
    ASSERT_NE(confirm, nullptr);
    shot(QStringLiteral("confirm-recall"));
    // OK without a reason: the dialog closes and nothing is sent.
    tap(confirm->findChild<QPushButton *>(QStringLiteral("okButton")));
    QDialog *reasons = visibleDialog(QStringLiteral("reasonMessageDialog"));
    ASSERT_NE(reasons, nullptr);
    tap(reasons->findChild<QPushButton *>(QStringLiteral("submit_reason_code_dialog_button")));
    EXPECT_EQ(visibleDialog(QStringLiteral("reasonMessageDialog")), nullptr);
    // The dialog closed without a chosen reason, and the server must not have seen a recall.
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/recall-receipt/"), 0u);

    // Enter on the confirmation goes on as OK does.
    tap(footer("recallButton"));
    ASSERT_NE(visibleDialog(QStringLiteral("confirmReceiptDialog")), nullptr);
    // The key goes to whatever has the focus, so this also shows that the confirmation takes the
    // focus when it opens.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(
        waitUntil([] { return visibleDialog(QStringLiteral("reasonMessageDialog")) != nullptr; }));
    reasons = visibleDialog(QStringLiteral("reasonMessageDialog"));
    ASSERT_TRUE(waitUntil([&] { return reasons->findChild<ReasonGrid *>()->tileCount() == 3; }));
    tap(shownChild(reasons, QStringLiteral("reason_message_button_R02")));
    tap(reasons->findChild<QPushButton *>(QStringLiteral("submit_reason_code_dialog_button")));
    ASSERT_TRUE(waitUntil([&] { return navigator->currentRoute().name == Routes::order; }));
    const QVariantMap argument = navigator->currentRoute().argument.toMap();
    // Closing the order leads back by way of this argument, which names the order list's route and
    // not the receipt list's.
    EXPECT_EQ(argument.value("backRoute").toString(), Routes::orderList);
    // Tables travel as JSON texts, one for each table, so the entry has to be parsed before its id
    // can be compared.
    const QStringList tables = argument.value("tables").toStringList();
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(Table::fromJson(Json::parse(tables[0].toStdString())).idText(), "T03");
    EXPECT_NE(qobject_cast<OrdersScreen *>(navigator->currentPage()), nullptr);
    EXPECT_EQ(argument.value("orderCode").toLongLong(), 1);
    EXPECT_EQ(argument.value("openDate").toString(), "20260115");
    EXPECT_TRUE(argument.value("isFromOrderList").toBool());
    const auto recall = terminal.server.requests().last("POST", "/api/pos/recall-receipt/");
    ASSERT_TRUE(recall.has_value());
    EXPECT_EQ(recall->json()["status"], "1");

    // Counted while the order is still open, so that the one extra fetch below can be put down to
    // closing it.
    const size_t lists = terminal.server.requests().count("GET", "/api/pos/receipts/");
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] {
        return terminal.server.requests().count("GET", "/api/pos/receipts/") == lists + 1;
    }));
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<ReceiptLoaded>(screen->receiptBloc().state()); }));
    pumpEvents(20);
    // The recalled bill stays listed with a status made of both marks, D for the voided receipt
    // and C for the checked bill it was.
    EXPECT_EQ(cell(2, 0), "D-C");
}

// The demo's Hall 5 of the 14th was paid in a split, one receipt per bill: the pho by Visa
// (receipt 1, 60,000) and the coffee in cash (receipt 2, 33,000 of 50,000 handed over). Recalling
// one receipt reopens the order with the other receipt's payment still on it, so the payment
// screen asks for the recalled bill alone (the other shown as paid before), whether the store
// server keeps the voided payments on the order, takes them off, or takes every payment off; and
// wherever the other receipt was filed: under the order's POS, or (a server filing under the
// paying terminal) under POS 02, the order's POS, while this till is POS 01.
struct SplitRecallCase
{
    // Also the name of the test instance and of the screenshot, so it has to be unique and made of
    // letters, digits and underscores.
    const char *name;
    const char *form;  // "kept", "cleared" or "cleared-all"
    qint64 recalled;   // the receipt recalled; the other stays
    bool otherAtPos02; // the order and the other receipt at POS 02
};

// googletest finds this overload through the type's namespace and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const SplitRecallCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecallOfASplitBill : public ReceiptListScreenTest
{
protected:
    // Alerts shown as the till shows them.
    RecallOfASplitBill() { UserNotifier::setInstance(&notifier); }
    // Runs before the base destructor, so open alerts are closed and their deletion is processed
    // while the navigator and window still exist. The global notifier is cleared before the member
    // it points to is destroyed.
    ~RecallOfASplitBill() override
    {
        for (QDialog *dialog : DialogService::contexts())
            dialog->reject();
        pumpEvents(20);
        UserNotifier::setInstance(nullptr);
    }

    // The order as the server holds it.
    Json splitOrder()
    {
        // Order sequence 16 is the split order. If it is not there a null value is returned, so
        // callers check is_object or use defaults that cannot match.
        for (const Json &order : terminal.server.data().get("orders")) {
            if (order.value("order_sequence", 0) == 16)
                return order;
        }
        return Json();
    }
    void setRecallForm(const char *form)
    {
        // The form is stored as server data and has to be set before the recall, which is when the
        // payments on the order are treated.
        terminal.server.data().update("recall_payments", [&](Json &choice) {
            choice = form;
            return 0;
        });
    }
    // The order was opened at POS 02 and `other` paid there, on a server filing each receipt
    // under the terminal that paid it.
    void fileAtPos02(qint64 other)
    {
        // Besides switching the filing rule, the order and the receipt that was already paid are
        // moved explicitly, so the stored records agree with a server that had filed this way from
        // the start.
        terminal.server.data().update("receipt_filing", [](Json &filing) {
            filing = "paying_pos";
            return 0;
        });
        terminal.server.data().update("orders", [](Json &orders) {
            for (Json &order : orders) {
                if (order.value("order_sequence", 0) == 16)
                    order["pos_code"] = "02";
            }
            return 0;
        });
        fileReceipt(other, "02");
    }
    void fileReceipt(qint64 checkNumber, const char *posCode)
    {
        terminal.server.data().update("receipts", [&](Json &list) {
            for (Json &receipt : list) {
                // The day has to match too: check numbers start again each day, and the 15th has
                // receipts with the same ones.
                if (receipt.value("open_date", "") == "20260114" &&
                    receipt.value("check_number", qint64(0)) == checkNumber)
                    receipt["posno"] = posCode;
            }
            return 0;
        });
    }
    // The receipt list of the 14th (the till still on the business day of the split), the
    // receipt recalled for a reason; the order screen it opens, once it holds the order.
    OrdersScreen *recall(qint64 checkNumber)
    {
        // The list screen fetches the POS's open day, so the record is set back to the 14th on the
        // server first and then read again by the till. Any step that fails returns null, since
        // ASSERT cannot be used in a method with a result; callers assert on the pointer.
        terminal.server.data().update("pos", [](Json &list) {
            for (Json &record : list) {
                if (record.value("pos_no", "") == "01")
                    record["open_date"] = "20260114";
            }
            return 0;
        });
        App::instance().posBloc().add(GetPosInfo{});
        // Waits for the date and not for a success state: the constructor's fetch already left
        // one, with the 15th in it, so a check on the state alone could pass at once.
        if (!waitUntil(
                [] { return App::instance().posBloc().pos().currentOpenDate == "20260114"; }))
            return nullptr;
        openScreen();
        if (row(checkNumber) < 0)
            return nullptr;
        select(checkNumber);
        tap(footer("recallButton"));
        QDialog *confirm = visibleDialog(QStringLiteral("confirmReceiptDialog"));
        if (!confirm)
            return nullptr;
        tap(confirm->findChild<QPushButton *>(QStringLiteral("okButton")));
        if (!waitUntil([] { return visibleDialog(QStringLiteral("reasonMessageDialog")); }))
            return nullptr;
        QDialog *reasons = visibleDialog(QStringLiteral("reasonMessageDialog"));
        auto *grid = reasons->findChild<ReasonGrid *>();
        if (!grid || !waitUntil([&] { return grid->tileCount() == 3; }))
            return nullptr;
        tap(shownChild(reasons, QStringLiteral("reason_message_button_R02")));
        tap(reasons->findChild<QPushButton *>(QStringLiteral("submit_reason_code_dialog_button")));
        if (!waitUntil([&] { return navigator->currentRoute().name == Routes::order; }, 10000))
            return nullptr;
        auto *order = qobject_cast<OrdersScreen *>(navigator->currentPage());
        // The route changes before the order is loaded. Two items, the pho and the coffee, show
        // that the whole order is in, not only the recalled receipt's share.
        if (!order || !waitUntil(
                          [&] {
                              return order->tableBloc().order() &&
                                     order->tableBloc().order()->items.size() == 2;
                          },
                          10000))
            return nullptr;
        return order;
    }
    // The payment screen of the reopened order, once its bill is worked out.
    PaymentBloc *payment(OrdersScreen *order)
    {
        click(order->findChild<QWidget *>(QStringLiteral("order_payment_button")));
        if (!waitUntil([&] { return navigator->currentRoute().name == Routes::payment; }, 10000))
            return nullptr;
        auto *screen = qobject_cast<PaymentScreen *>(navigator->currentPage());
        if (!screen)
            return nullptr;
        PaymentBloc *bill = screen->paymentBloc();
        // An idle bloc alone proves nothing, because it is also idle before its first handler
        // starts; a total above 0 shows that the bill has been worked out.
        if (!waitUntil([&] { return bill->runningHandlers() == 0 && bill->total() > 0; }, 10000))
            return nullptr;
        pumpEvents(100);
        return bill;
    }
    // The texts of the alerts open now.
    static QStringList alertTexts()
    {
        QStringList texts;
        // Looks at the dialogs open at this moment and skips those without an alert text, so an
        // empty list means no alert is showing, not that none was shown earlier.
        for (QDialog *dialog : DialogService::contexts()) {
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("dialogText")))
                texts << label->text();
        }
        return texts;
    }

    DesktopNotifier notifier;
};

// Adds the case parameter to the shared fixture; the fixture itself stays free of parameters so
// that plain TEST_F tests can use it as well.
class RecallOfEachReceipt : public RecallOfASplitBill,
                            public ::testing::WithParamInterface<SplitRecallCase>
{
};

TEST_P(RecallOfEachReceipt, TheOtherReceiptKeepsItsPaymentAndTheDueIsTheRecalledBill)
{
    const SplitRecallCase c = GetParam();
    const qint64 other = c.recalled == 1 ? 2 : 1;
    // Receipt 1 was paid by card, so the card payment stays on the order exactly when receipt 2,
    // the cash one, is recalled.
    const bool cardStays = other == 1;
    setRecallForm(c.form);
    if (c.otherAtPos02)
        fileAtPos02(other);
    OrdersScreen *order = recall(c.recalled);
    ASSERT_NE(order, nullptr);

    // On the server: the recalled receipt void, the other one live, its payment on the order.
    Json voided, kept;
    // Sorts the day's receipts into the recalled one and the other. A later match overwrites an
    // earlier one, so this relies on the 14th having just these two.
    for (const Json &r : terminal.server.data().get("receipts")) {
        if (r.value("open_date", "") != "20260114")
            continue;
        (r.value("check_number", qint64(0)) == c.recalled ? voided : kept) = r;
    }
    ASSERT_TRUE(voided.is_object() && kept.is_object());
    // The defaults are the opposite of what is expected, so a receipt without the flag fails the
    // check instead of passing by accident.
    EXPECT_TRUE(voided.value("is_deleted", false));
    EXPECT_FALSE(kept.value("is_deleted", true));
    const Json reopened = splitOrder();
    ASSERT_TRUE(reopened.is_object());
    int cards = 0;
    for (const Json &promotion : reopened.value("promotions", Json::array())) {
        if (promotion.value("payment_type", "") == "Credit") {
            ++cards;
            EXPECT_EQ(promotion.value("payment_code", ""), "VISA");
        }
    }
    // One expectation serves all three recall forms: whatever the server did with the payments,
    // the order ends up with the standing receipt's card or with no card.
    EXPECT_EQ(cards, cardStays ? 1 : 0) << reopened.value("promotions", Json()).dump();
    // A default of -1 makes an absent field fail. For the cash receipt, 50,000 was handed over and
    // 33,000 kept, the 17,000 between them being change.
    EXPECT_EQ(reopened.value("credit", -1.0), cardStays ? 60000 : 0);
    // The cash bill's cash as a server keeps it: handed over, and what it kept.
    EXPECT_EQ(reopened.value("cash_received", -1.0), cardStays ? 0 : 50000);
    EXPECT_EQ(reopened.value("cash", -1.0), cardStays ? 0 : 33000);

    // The payment screen of the reopened order: the other bill paid, the recalled one due.
    ASSERT_TRUE(alertTexts().isEmpty()) << alertTexts().join(u'|').toStdString();
    PaymentBloc *bill = payment(order);
    ASSERT_NE(bill, nullptr);
    // The bill is the recalled one; the other receipt's is shown as paid before, apart.
    const double due = c.recalled == 1 ? 60000 : 33000;
    // The bill is the recalled receipt alone: 60,000 for the card one and 33,000 for the cash one.
    EXPECT_EQ(bill->total(), due);
    EXPECT_EQ(bill->due(), due);
    // The two receipts add up to 93,000, so recalling the card one leaves 33,000 as paid before,
    // and recalling the cash one leaves 60,000.
    EXPECT_EQ(bill->paidBefore().total, 93000 - due);
    // The standing payment must not also sit on the current bill; there it would be counted a
    // second time, on top of the amount paid before.
    EXPECT_TRUE(bill->currentOrder().creditPromotions().isEmpty());
    EXPECT_EQ(bill->cashReceived(), 0);
    shot(QStringLiteral("recalled-split-") + QLatin1String(c.name));
    EXPECT_TRUE(terminal.errors.settle().empty());
}

// Three recall forms, two receipts and two filings give twelve cases. The suffix comes from the
// case's name, so a failing combination can be read from the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecallOfEachReceipt,
    ::testing::Values(SplitRecallCase{"Kept_CardRecalled", "kept", 1, false},
                      SplitRecallCase{"Kept_CashRecalled", "kept", 2, false},
                      SplitRecallCase{"Cleared_CardRecalled", "cleared", 1, false},
                      SplitRecallCase{"Cleared_CashRecalled", "cleared", 2, false},
                      SplitRecallCase{"ClearedAll_CardRecalled", "cleared-all", 1, false},
                      SplitRecallCase{"ClearedAll_CashRecalled", "cleared-all", 2, false},
                      SplitRecallCase{"AtPos02_Kept_CardRecalled", "kept", 1, true},
                      SplitRecallCase{"AtPos02_Kept_CashRecalled", "kept", 2, true},
                      SplitRecallCase{"AtPos02_Cleared_CardRecalled", "cleared", 1, true},
                      SplitRecallCase{"AtPos02_Cleared_CashRecalled", "cleared", 2, true},
                      SplitRecallCase{"AtPos02_ClearedAll_CardRecalled", "cleared-all", 1, true},
                      SplitRecallCase{"AtPos02_ClearedAll_CashRecalled", "cleared-all", 2, true}),
    [](const ::testing::TestParamInfo<SplitRecallCase> &info) {
        return std::string(info.param.name);
    });

// On a list the till reads, a receipt of another order with the same sequence: POS 01's own
// order 16, opened at another time on another table and paid by a 60,000 card. It is not taken
// for the split order's: the card of the split stays only as its own receipt holds it, and the
// payment screen shows that receipt alone as paid before.
TEST_F(RecallOfASplitBill, AReceiptOfAnotherOrderWithTheSameSequenceIsNotTakenForItsOwn)
{
    setRecallForm("kept");
    fileAtPos02(1);
    // The stranger is a copy of the card receipt, so it shares the order sequence and the payment.
    // POS, receipt number, opening time and table differ, and those are what can tell the two
    // orders apart. It is added before the recall, so the till meets it in the list of POS 01.
    terminal.server.data().update("receipts", [](Json &list) {
        Json stranger;
        for (const Json &receipt : list) {
            if (receipt.value("open_date", "") == "20260114" &&
                receipt.value("check_number", qint64(0)) == 1)
                stranger = receipt;
        }
        stranger["posno"] = "01";
        stranger["check_number"] = 7;
        stranger["receipt_number"] = 7;
        stranger["open_at"] = "1130";
        stranger["table_code"] = "T02";
        stranger["table_name"] = "Terrace 2";
        list.push_back(stranger);
        return 0;
    });
    OrdersScreen *order = recall(2);
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(alertTexts().isEmpty()) << alertTexts().join(u'|').toStdString();
    PaymentBloc *bill = payment(order);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->due(), 33000);
    // Counting the stranger as well would give 120,000 here instead of 60,000.
    EXPECT_EQ(bill->paidBefore().total, 60000);
    EXPECT_TRUE(bill->currentOrder().creditPromotions().isEmpty());
}

// Where the other receipt cannot be read, or is filed where the till does not look (under POS
// 02 while the order is POS 01's), nothing is taken off the order and staff are told so.
struct UnseenReceiptCase
{
    const char *name;
    // Decides the setup and also the message expected on the payment screen, and whether a retry
    // can help.
    bool unreadable; // POS 02's list cannot be read; else the order stays POS 01's
};

void PrintTo(const UnseenReceiptCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecallBesideAnUnseenReceipt : public RecallOfASplitBill,
                                    public ::testing::WithParamInterface<UnseenReceiptCase>
{
};

TEST_P(RecallBesideAnUnseenReceipt, NothingIsTakenOffAndStaffAreTold)
{
    const UnseenReceiptCase c = GetParam();
    setRecallForm("kept");
    if (c.unreadable) {
        fileAtPos02(1);
        RouteFault fault = RouteFault::error(500, "internalError");
        // The failure is limited to POS 02's list. The till's own list still has to load, or the
        // recall could not even be started.
        fault.queryMatch = {{"pos_code", "02"}};
        terminal.server.setFault("GET", "/pos/receipts/", fault);
    } else {
        // Only the receipt moves. The order stays with POS 01, so nothing on it points the till to
        // POS 02.
        fileReceipt(1, "02");
    }
    OrdersScreen *order = recall(2);
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(waitUntil([] { return !alertTexts().isEmpty(); }));
    // Comparing the whole list demands exactly one open alert, with this text and no second one
    // beside it.
    EXPECT_EQ(alertTexts(),
              QStringList{brevane::tr(QStringLiteral("clientNotification.recallPaymentsLeft"))});
    // No correction is sent, so the order still has both payments as the server kept them: 60,000
    // by card and 50,000 cash received.
    EXPECT_EQ(terminal.server.requests().count("POST", "/api/pos/update-payment/"), 0u);
    const Json reopened = splitOrder();
    EXPECT_EQ(reopened.value("credit", -1.0), 60000);
    EXPECT_EQ(reopened.value("cash_received", -1.0), 50000);
    // In the unreadable case this also means that the failed read brings no error of its own
    // beside the recall's message.
    EXPECT_TRUE(terminal.errors.settle().empty());

    // The payment screen cannot tell what is due either: it says so once (a retry helps where a
    // list failed; else the terminal that took the other bill settles it), and Payment takes
    // nothing.
    navigator->closeAllDialogs();
    pumpEvents(50);
    // Clears what the recall sent, so the counts of payment requests below cover the payment
    // screen only.
    terminal.server.requests().clear();
    click(order->findChild<QWidget *>(QStringLiteral("order_payment_button")));
    ASSERT_TRUE(waitUntil([&] { return navigator->currentRoute().name == Routes::payment; }));
    auto *screen = qobject_cast<PaymentScreen *>(navigator->currentPage());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([] { return !alertTexts().isEmpty(); }));
    // Leaves time for a repeated alert to open, so that the comparison below really shows the
    // message came once.
    pumpEvents(300);
    EXPECT_EQ(alertTexts(),
              QStringList{brevane::tr(
                  c.unreadable ? QStringLiteral("clientNotification.standingReceiptsUnknown")
                               : QStringLiteral("clientNotification.standingReceiptsUnplaced"))});
    navigator->closeAllDialogs();
    ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }));
    pumpEvents(50);
    // The button may be hidden or disabled, which is an acceptable way to take nothing. If it can
    // be clicked, it is clicked, and the counts below must still be 0.
    if (auto *pay = screen->findChild<QWidget *>(QStringLiteral("paymentButton"));
        pay && pay->isVisible() && pay->isEnabled()) {
        click(pay);
        pumpEvents(300);
        navigator->closeAllDialogs();
        ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }));
    }
    for (const char *route :
         {"/api/pos/table-payment/", "/api/pos/splitbill-payment/", "/api/pos/update-payment/"})
        EXPECT_EQ(terminal.server.requests().count("POST", route), 0u) << route;
    // A retry would read the same lists again and still not find the receipt, so the case filed
    // out of reach ends here.
    if (!c.unreadable)
        return;

    // Once the list can be read, a retry asks for the recalled bill alone.
    navigator->closeAllDialogs();
    terminal.server.clearFaults();
    QPushButton *retry = nullptr;
    // The button is looked up inside the wait because it may be created or shown only after the
    // alert has closed.
    ASSERT_TRUE(waitUntil([&] {
        retry = screen->findChild<QPushButton *>(QStringLiteral("payment_retry_button"));
        return retry && retry->isVisible();
    }));
    click(retry);
    PaymentBloc *bill = screen->paymentBloc();
    ASSERT_TRUE(waitUntil([&] { return bill->runningHandlers() == 0 && bill->total() > 0; }));
    // With POS 02 readable the screen reaches the same split as an undisturbed recall: 33,000 due
    // for the coffee and 60,000 paid before by card.
    EXPECT_EQ(bill->due(), 33000);
    EXPECT_EQ(bill->paidBefore().total, 60000);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecallBesideAnUnseenReceipt,
                         ::testing::Values(UnseenReceiptCase{"Pos02Unreadable", true},
                                           UnseenReceiptCase{"FiledOutOfReach", false}),
                         [](const ::testing::TestParamInfo<UnseenReceiptCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(ReceiptListScreenTest, PayingACheckedBillOpensTheCheckBillScreenWithItsOrder)
{
    openScreen();
    select(2);
    tap(footer("paymentButton"));
    ASSERT_TRUE(waitUntil([&] { return navigator->currentRoute().name == Routes::checkBill; }));
    // The order is fetched from the server by its sequence before the screen opens, so its
    // contents are not taken from the receipt row.
    EXPECT_EQ(
        terminal.server.requests().last("GET", "/api/pos/order/")->queryItem("order_sequence"),
        "1");
    // If the argument held another type, value() would give default arguments, and the check on
    // the table just below would stop the test.
    const auto arguments = navigator->currentRoute().argument.value<CheckBillArguments>();
    ASSERT_TRUE(arguments.table);
    EXPECT_EQ(arguments.table->idText(), "T03");
    EXPECT_EQ(arguments.table->name, "Terrace 3");
    // Leaving the check bill screen leads to the floor and not back to the receipt list from which
    // it was opened.
    EXPECT_EQ(arguments.backRoute, Routes::table);
    ASSERT_EQ(arguments.orders.size(), 1);
    EXPECT_EQ(arguments.orders[0].orderCode, Json(1));
    auto *checkBill = qobject_cast<CheckBillScreen *>(navigator->currentPage());
    ASSERT_NE(checkBill, nullptr);
    EXPECT_EQ(checkBill->checkBillBloc()->orders().size(), 1);
}

TEST_F(ReceiptListScreenTest, TheTipDialogChecksTotalsAndHandsOnlyTheTips)
{
    openScreen();
    select(4); // cash only: 15,000 cash of a 20,000 bill with a 5,000 voucher
    tap(footer("inputTipButton"));
    QDialog *dialog = visibleDialog(QStringLiteral("inputTipDialog"));
    ASSERT_NE(dialog, nullptr);
    auto *tips = dialog->findChild<InputTipWidget *>();
    ASSERT_NE(tips, nullptr);
    const auto button = [&](const char *name) {
        return dialog->findChild<QPushButton *>(QStringLiteral("tipButton_") +
                                                QString::fromLatin1(name));
    };
    // Nothing was paid by card, so no credit tip or credit total can be entered; the cash side
    // stays open.
    EXPECT_FALSE(button("creditTip")->isEnabled());
    EXPECT_FALSE(button("creditTotal")->isEnabled());
    EXPECT_TRUE(button("cashTotal")->isEnabled());
    shot(QStringLiteral("tip-dialog"));

    tap(button("cashTotal"));
    QDialog *entry = visibleDialog(QStringLiteral("tipAmountDialog"));
    ASSERT_NE(entry, nullptr);
    auto *keypad = entry->findChild<KeyboardActionWidget *>();
    ASSERT_NE(keypad, nullptr);
    // The keypad starts from the present total, 15,000, with no tip in it yet. Rejecting the entry
    // leaves the amounts as they are.
    EXPECT_EQ(keypad->displayedValue(), "15,000");
    shot(QStringLiteral("tip-amount-entry"));
    entry->reject();
    pumpEvents(20);

    // A total below the 15,000 cash amount would mean a negative tip, so 9,000 is refused with an
    // error. The checks after the dialog closes show that neither total nor tip took the rejected
    // value.
    EXPECT_FALSE(tips->applyEntry(InputTipWidget::Field::CashTotal, 9000));
    QDialog *error = visibleDialog(QStringLiteral("tipErrorDialog"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->findChild<TextElement *>(QStringLiteral("tipErrorText"))->text(),
              brevane::tr(QStringLiteral("title.somethingGreaterThanSomething"),
                          {brevane::tr(QStringLiteral("title.cashTotal")),
                           brevane::tr(QStringLiteral("title.cashAmount"))}));
    shot(QStringLiteral("tip-error"));
    tap(error->findChild<QPushButton *>(QStringLiteral("cancelButton")));
    EXPECT_EQ(tips->cashTotal(), 15000);
    EXPECT_EQ(tips->cashTip(), 0);

    // The tip is the total less the cash amount: 18,000 - 15,000 = 3,000, which is what the grid
    // shows after OK.
    EXPECT_TRUE(tips->applyEntry(InputTipWidget::Field::CashTotal, 18000));
    EXPECT_EQ(tips->cashTip(), 3000);
    tap(dialog->findChild<QPushButton *>(QStringLiteral("tipOkButton")));
    ASSERT_TRUE(waitUntil([&] {
        return terminal.server.requests().count("POST", "/api/pos/receipt-input-tip/") == 1;
    }));
    // The request alone is not enough: the list is fetched again after it, and the cell is right
    // only once that list is loaded and the handler is done.
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<ReceiptLoaded>(screen->receiptBloc().state()) &&
               screen->receiptBloc().runningHandlers() == 0;
    }));
    pumpEvents(20);
    EXPECT_EQ(cell(4, 6), "3,000");
    EXPECT_EQ(visibleDialog(QStringLiteral("inputTipDialog")), nullptr);
}

TEST(InputTipRules, TipsAndTotalsMoveTogether)
{
    // Both totals include their tips, so the amounts without them are 60,000 - 5,000 = 55,000 by
    // card and 39,500 - 5,000 = 34,500 in cash. These stay fixed while tip and total follow each
    // other.
    Receipt receipt;
    receipt.credit = 60000;
    receipt.credittip = 5000;
    receipt.cash = 39500;
    receipt.cashtip = 5000;
    // The widgets take the bloc by reference, so it is declared before them and destroyed after
    // them.
    auto bloc = makeBloc<ReceiptBloc>(Pos{});
    InputTipWidget tips(receipt, *bloc, Pos{});
    EXPECT_EQ(tips.creditAmount(), 55000);
    EXPECT_EQ(tips.cashAmount(), 34500);
    // Entering a tip moves the total (34,500 + 1,500 = 36,000); entering a total moves the tip
    // (58,000 - 55,000 = 3,000). A tip of 0 is accepted and brings the total back to the bare
    // amount.
    EXPECT_TRUE(tips.applyEntry(InputTipWidget::Field::CashTip, 1500));
    EXPECT_EQ(tips.cashTotal(), 36000);
    EXPECT_TRUE(tips.applyEntry(InputTipWidget::Field::CreditTotal, 58000));
    EXPECT_EQ(tips.creditTip(), 3000);
    EXPECT_TRUE(tips.applyEntry(InputTipWidget::Field::CreditTip, 0));
    EXPECT_EQ(tips.creditTotal(), 55000);

    // An entry starts from the whole part of the amount shown.
    receipt.cash = 39500.75;
    InputTipWidget fractional(receipt, *bloc, Pos{});
    // The call returns with the dialog still open. QPointer turns null if the dialog is deleted,
    // so the check below catches one that is already gone.
    QPointer<QDialog> entry = fractional.openDialogInput(InputTipWidget::Field::CashTotal);
    ASSERT_FALSE(entry.isNull());
    EXPECT_EQ(entry->findChild<KeyboardActionWidget *>()->displayedValue(), "39,500");
    entry->reject();
    pumpEvents(20);
}

} // namespace
