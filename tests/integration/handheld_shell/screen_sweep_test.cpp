// Every page a waiter reaches from the top screen and the drawer, at 390x844 with the demo
// restaurant: no text is cut short, nothing lies outside the window, no label reads markup.
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/view_mobile/common/image_button.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/view_mobile/screens/check_bill/check_bill_screen.h"
#include "app/view_mobile/screens/create_order/create_order_screen.h"
#include "app/view_mobile/screens/order_detail/order_detail_screen.h"
#include "app/view_mobile/screens/order_detail/order_header_row.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "app/view_mobile/screens/order_list/order_list_filter.h"
#include "app/view_mobile/screens/order_list/order_list_screen.h"
#include "app/view_mobile/screens/order_list/order_row.h"
#include "app/view_mobile/screens/payment/payment_screen.h"
#include "app/view_mobile/screens/receipt/receipt_detail_screen.h"
#include "app/view_mobile/screens/reservation/reservation_screen.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "app/widgets/authorization/input_password.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"
#include "tests/integration/handheld_shell/screen_sweep.h"
#include "tests/support/store_server/demo_day.h"

#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>

namespace brevane::test {
namespace {

class HandheldSweep : public HandheldShell
{
protected:
    HandheldSweep()
    {
        serveDemoRestaurantOn(server, QDate::currentDate());
        // The demo's paid order, listed today, was paid today on the terrace: its receipt
        // stands on its day and names a terrace table, as the open orders' headers do.
        server.data().updateAll([](Json &documents) {
            for (const Json &order : documents["orders"]) {
                if (order.value("order_status", "") != "Paid")
                    continue;
                for (Json &receipt : documents["receipts"]) {
                    if (receipt.value("order_sequence", Json()) != order["order_sequence"])
                        continue;
                    receipt["open_date"] = order["open_date"];
                    receipt["table_name"] = "Terrace 2";
                }
            }
            return 0;
        });
    }

    mobile::TopScreen &open()
    {
        storeConnection();
        storeSignIn(QStringLiteral("4444"), "S04");
        start();
        EXPECT_TRUE(waitForOnly<mobile::TopScreen>());
        mobile::TopScreen &top = *pageAs<mobile::TopScreen>();
        EXPECT_TRUE(waitUntil([&] { return top.body()->functionList()->tiles().size() >= 5; }));
        return top;
    }

    // Waits until the page shows no busy indicator and has drawn what it read; false when it
    // still shows one.
    bool settle()
    {
        const bool settled = waitUntil([&] {
            for (QProgressBar *busy : frame->findChildren<QProgressBar *>()) {
                if (busy->isVisibleTo(frame.get()))
                    return false;
            }
            return true;
        });
        pumpEvents(60);
        return settled;
    }

    // What is wrong on the window as it is now, saved as a grab under `name`.
    void sweep(const QString &name)
    {
        EXPECT_TRUE(settle()) << name.toStdString() << ": still busy";
        // A page lays out its rows over several turns of the event loop, later when the machine
        // is slow: what is still wrong once it has had the time is a finding.
        QStringList found;
        waitUntil([&] {
            found = ScreenSweep::findings(frame.get());
            return found.isEmpty();
        });
        saveShot(*frame, QStringLiteral("sweep_") + name, false);
        EXPECT_TRUE(found.isEmpty())
            << name.toStdString() << ":\n  " << found.join(QStringLiteral("\n  ")).toStdString();
    }

    void openTile(mobile::TopScreen &top, const char *feature)
    {
        for (mobile::FunctionTile *tile : top.body()->functionList()->tiles()) {
            if (tile->entry().featureCode == QLatin1String(feature)) {
                click(tile);
                return;
            }
        }
        ADD_FAILURE() << "no tile " << feature;
    }

    void backToTop()
    {
        for (QDialog *dialog : openDialogs())
            dialog->reject();
        while (navigator().depth() > 1)
            navigator().pop();
        ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    }

    // The order list from the top screen, its rows read.
    bool openOrderList(mobile::TopScreen &top)
    {
        openTile(top, "ORDER_LIST_SCREEN");
        return waitUntil(
            [&] { return !frame->findChildren<mobile::order_list::OrderRow *>().isEmpty(); });
    }

    // Lists the paid orders too, through the list's filter dialog, left open.
    bool choosePaidOrders()
    {
        click(pageAs<mobile::OrderListScreen>()->filterButton());
        if (!waitUntil([&] { return !openDialogs().isEmpty(); }))
            return false;
        for (auto *chip : openDialogs().first()->findChildren<mobile::order_list::FilterChip *>()) {
            if (chip->entry().name == QStringLiteral("Paid"))
                click(chip);
        }
        return true;
    }

    // The first row of the list shown now that `wanted` picks; none when none does.
    mobile::order_list::OrderRow *
    rowOfList(const std::function<bool(const mobile::order_list::OrderRow &)> &wanted)
    {
        for (auto *row : frame->findChildren<mobile::order_list::OrderRow *>()) {
            if (wanted(*row))
                return row;
        }
        return nullptr;
    }

    // Taps a row of the list as a waiter does, scrolled into view first.
    void tapRow(mobile::order_list::OrderRow *row)
    {
        pageAs<mobile::OrderListScreen>()->findChild<QScrollArea *>()->ensureWidgetVisible(row);
        pumpEvents(10);
        click(row);
    }

    static bool isOpenOnTerrace(const mobile::order_list::OrderRow &row)
    {
        return row.header().tableName.value_or(QString()).startsWith(QStringLiteral("Terrace")) &&
               !mobile::order_list::OrderRow::opensReceipt(row.header());
    }
    static bool isPaid(const mobile::order_list::OrderRow &row)
    {
        return mobile::order_list::OrderRow::opensReceipt(row.header());
    }
};

TEST_F(HandheldSweep, EveryPageFromTheTopScreenAndTheDrawerShowsItsTextsWholeInsideTheWindow)
{
    mobile::TopScreen &top = open();
    sweep(QStringLiteral("top"));

    struct Tile
    {
        const char *feature;
        const char *name;
    };
    const Tile tiles[] = {
        {"ORDER_LIST_SCREEN", "order_list"},  {"TABLE_LIST_SCREEN", "floor"},
        {"COOKING_STATUS_SCREEN", "cooking"}, {"RESERVATION_SCREEN", "reservations"},
        {"CUSTOMER_SCREEN", "customers"},
    };
    for (const Tile &tile : tiles) {
        SCOPED_TRACE(tile.name);
        openTile(top, tile.feature);
        ASSERT_TRUE(waitUntil([&] { return navigator().depth() >= 2; }));
        sweep(QString::fromLatin1(tile.name));
        backToTop();
    }

    // An open order of the order list: its detail.
    ASSERT_TRUE(openOrderList(top));
    settle();
    // The open order on a terrace table, with its lines.
    mobile::order_list::OrderRow *open = rowOfList(isOpenOnTerrace);
    ASSERT_NE(open, nullptr);
    tapRow(open);
    ASSERT_TRUE(waitUntil([&] { return navigator().depth() == 3; }));
    auto *detail = pageAs<mobile::OrderDetailScreen>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(waitUntil([&] { return detail->body()->topDetail()->row() != nullptr; }));
    EXPECT_TRUE(detail->body()->topDetail()->row()->tableButton()->text().startsWith("Terrace"));
    sweep(QStringLiteral("order_detail"));

    // Its bill: the check-bill screen, then the payment screen, both under the order's header.
    ASSERT_TRUE(waitUntil([&] { return detail->body()->paymentButton()->isEnabled(); }));
    click(detail->body()->paymentButton());
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::CheckBillScreen>() != nullptr; }));
    sweep(QStringLiteral("check_bill"));
    click(pageAs<mobile::CheckBillScreen>()->nextButton());
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PaymentScreen>() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] {
        auto *payment = pageAs<mobile::PaymentScreen>();
        return payment && payment->findChild<mobile::TopDetail *>()->row() != nullptr;
    }));
    sweep(QStringLiteral("payment"));
    backToTop();

    // The paid order of the list (paid orders are listed once chosen): its receipt.
    ASSERT_TRUE(openOrderList(top));
    ASSERT_TRUE(choosePaidOrders());
    sweep(QStringLiteral("order_list_filter"));
    click(openDialogs().first()->findChild<QPushButton *>(QStringLiteral("orderListFilterClose")));
    ASSERT_TRUE(waitUntil([&] { return rowOfList(isPaid) != nullptr; }));
    settle();
    mobile::order_list::OrderRow *paid = rowOfList(isPaid);
    ASSERT_NE(paid, nullptr);
    tapRow(paid);
    ASSERT_TRUE(waitUntil([&] {
        auto *receipt = pageAs<mobile::ReceiptDetailScreen>();
        return receipt &&
               holds_alternative<FetchReceiptDetailSuccess>(receipt->receiptBloc().state());
    }));
    sweep(QStringLiteral("receipt_detail"));

    // A new order from the list: no table and no guests yet.
    navigator().pop();
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::OrderListScreen>() != nullptr; }));
    click(pageAs<mobile::OrderListScreen>()->newButton());
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::CreateOrderScreen>() != nullptr; }));
    sweep(QStringLiteral("new_order"));
    backToTop();

    // The reservations, among them some on two tables and more.
    openTile(top, "RESERVATION_SCREEN");
    ASSERT_TRUE(waitUntil([&] {
        for (auto *row : frame->findChildren<mobile::reservation_screen::ReservationRow *>()) {
            if (row->reservation().tables.size() >= 2)
                return true;
        }
        return false;
    }));
    sweep(QStringLiteral("reservations_on_tables"));
    // Each row's table names, whole as the reservation names them.
    mobile::reservation_screen::ReservationRow *twoTables = nullptr;
    for (auto *row : frame->findChildren<mobile::reservation_screen::ReservationRow *>()) {
        for (const QString &names : row->nameLines())
            EXPECT_FALSE(ScreenSweep::endsInEllipsis(names)) << names.toStdString();
        if (!twoTables && !row->reservation().isUsing && row->reservation().tables.size() == 2)
            twoTables = row;
    }
    // A new order for the reservation on two tables: both tables in its header.
    ASSERT_NE(twoTables, nullptr);
    click(twoTables);
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::CreateOrderScreen>() != nullptr; }));
    sweep(QStringLiteral("new_order_for_reservation"));
    backToTop();

    // The drawer, and the pages it opens.
    AppDrawer *drawer = top.openDrawer();
    ASSERT_TRUE(drawer);
    sweep(QStringLiteral("drawer"));
    click(drawer->findChild<QPushButton *>(QStringLiteral("title.configuration")));
    ASSERT_TRUE(waitUntil([&] { return navigator().depth() == 2; }));
    sweep(QStringLiteral("configuration"));
    backToTop();
    drawer = top.openDrawer();
    auto *registration =
        drawer->findChild<QPushButton *>(QStringLiteral("title.registerTablecheck"));
    ASSERT_TRUE(registration);
    for (int i = 0; i < 6; ++i)
        click(registration);
    ASSERT_TRUE(waitUntil([&] { return navigator().depth() == 2; }));
    sweep(QStringLiteral("register_tablecheck"));
    backToTop();

    // Signing out from the drawer: the sign-in page.
    drawer = top.openDrawer();
    click(drawer->findChild<QPushButton *>(QStringLiteral("action.logOut")));
    ASSERT_TRUE(waitForOnly<UserLoginScreen>());
    sweep(QStringLiteral("sign_in"));
}

// How a page's read fails, as a store server fails it: it refuses the read (its text naming its
// own trouble), the connection closes without a reply, or it no longer accepts the sign-in the
// read carried (it restarted).
enum class ReadFailure { Refused, Dropped, SignInRefused };

// The texts the server sends with a failure; no page or dialog ever shows them.
const char *const kRefusedDetail = "Backend pool exhausted (db-7)";
const char *const kRefusedToken = "Invalid token.";

// A page reached as a waiter reaches it: `feature` is the top screen's tile that opens it, or
// that opens the order list a row of which (an open order, or the paid one) opens it. `reads`
// are the requests whose failure is the page's failed read; `message` what the page says of it.
struct FailedRead
{
    const char *name;
    const char *feature;
    enum Reach { Tile, OpenOrderRow, PaidOrderRow } reach;
    std::vector<std::pair<std::string, std::string>> reads; // method, path below "/api"
    const char *message;
};

std::string readFailureName(ReadFailure failure)
{
    switch (failure) {
    case ReadFailure::Refused:
        return "refused";
    case ReadFailure::Dropped:
        return "dropped";
    case ReadFailure::SignInRefused:
        return "sign_in_refused";
    }
    return {};
}

const FailedRead kFailedReads[] = {
    {"order_list",
     "ORDER_LIST_SCREEN",
     FailedRead::Tile,
     {{"GET", "/pos/order/list/"}},
     "clientError.orderListLoadFailed"},
    {"floor",
     "TABLE_LIST_SCREEN",
     FailedRead::Tile,
     {{"GET", "/pos/tables/"}, {"GET", "/pos/get_all_table_area/"}},
     "clientError.tableLoadFailed"},
    {"reservations",
     "RESERVATION_SCREEN",
     FailedRead::Tile,
     {{"POST", "/pos/table-check/reservation/search/"}},
     "clientError.reservationLoadFailed"},
    {"order_detail",
     "ORDER_LIST_SCREEN",
     FailedRead::OpenOrderRow,
     {{"GET", "/pos/order/"}},
     "clientError.orderLoadFailed"},
    {"receipt_detail",
     "ORDER_LIST_SCREEN",
     FailedRead::PaidOrderRow,
     {{"GET", "/pos/receipts/"}},
     "clientError.fetchReceiptDetailFailed"},
};

class HandheldFailedReadSweep
    : public HandheldSweep,
      public ::testing::WithParamInterface<std::tuple<FailedRead, ReadFailure>>
{
protected:
    size_t readsMade(const FailedRead &page)
    {
        size_t made = 0;
        for (const auto &[method, path] : page.reads)
            made += server.requests().count(method, "/api" + path);
        return made;
    }

    std::string requestsMade()
    {
        std::string made;
        for (const RecordedRequest &request : server.requests().all())
            made += request.method + " " + request.path + ", ";
        return made;
    }

    // Sets the failure on the page's reads and opens the page as a waiter does.
    void openFailing(mobile::TopScreen &top, const FailedRead &page, ReadFailure failure)
    {
        auto fail = [&] {
            for (const auto &[method, path] : page.reads) {
                if (failure == ReadFailure::Refused)
                    server.setFault(method, path, RouteFault::error(500, kRefusedDetail));
                else if (failure == ReadFailure::Dropped)
                    server.setFault(method, path, RouteFault::drop());
            }
            if (failure == ReadFailure::SignInRefused)
                server.revokeTokens();
        };
        if (page.reach == FailedRead::Tile) {
            fail();
            openTile(top, page.feature);
            return;
        }
        ASSERT_TRUE(openOrderList(top));
        if (page.reach == FailedRead::PaidOrderRow) {
            ASSERT_TRUE(choosePaidOrders());
            click(openDialogs().first()->findChild<QPushButton *>(
                QStringLiteral("orderListFilterClose")));
        }
        auto wanted = page.reach == FailedRead::PaidOrderRow ? isPaid : isOpenOnTerrace;
        ASSERT_TRUE(waitUntil([&] { return rowOfList(wanted) != nullptr; }));
        settle();
        fail();
        tapRow(rowOfList(wanted));
    }

    // No text shown on the page or over it is one the server sent.
    void expectNoServerText(const char *when)
    {
        for (const QString &text : ScreenSweep::shownTexts(frame.get())) {
            EXPECT_FALSE(text.contains(QLatin1String(kRefusedDetail)) ||
                         text.contains(QLatin1String(kRefusedToken)))
                << when << ": " << text.toStdString();
        }
    }

    bool pageSays(const QString &message)
    {
        for (QWidget *widget : page()->findChildren<QWidget *>()) {
            if (widget->isVisible() && ScreenSweep::shownText(widget) == message)
                return true;
        }
        return false;
    }
};

// A page whose read failed says so in its own words once the one alert of the failure is closed,
// with nothing busy, nothing empty and nothing of the server's text; a read refused for its
// sign-in asks for the sign-in alone, and the page reads again once signed in.
TEST_P(HandheldFailedReadSweep, APageWhoseReadFailedSaysSoInItsOwnWords)
{
    const FailedRead &page = std::get<0>(GetParam());
    const ReadFailure failure = std::get<1>(GetParam());
    const QString shot = QString::fromLatin1(page.name) + QLatin1Char('_') +
                         QString::fromStdString(readFailureName(failure));
    mobile::TopScreen &top = open();
    const size_t before = readsMade(page);
    openFailing(top, page, failure);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([&] { return navigator().depth() >= 2 && readsMade(page) > before; }))
        << "the page's read was never made; it asked: " << requestsMade();

    const QString dialogName = failure == ReadFailure::SignInRefused
                                   ? QStringLiteral("staff_password_dialog")
                                   : QStringLiteral("mobileConfirmDialog");
    ASSERT_TRUE(waitUntil([&] { return !openDialogs(dialogName).isEmpty(); }));
    EXPECT_TRUE(settle()) << "still busy under the dialog";
    EXPECT_EQ(openDialogs().size(), 1) << "one dialog for one failed read";
    expectNoServerText("with the dialog up");

    QDialog *dialog = openDialogs(dialogName).first();
    const size_t failedReads = readsMade(page);
    if (failure == ReadFailure::SignInRefused) {
        auto *form = dialog->findChild<InputPassword *>();
        ASSERT_NE(form, nullptr);
        keyClicks(form->passwordField(), QStringLiteral("4444"));
        click(dialog->findChild<QWidget *>(QStringLiteral("input_password_ok")));
        ASSERT_TRUE(waitUntil([&] { return readsMade(page) > failedReads; }))
            << "not read again once signed in";
    } else {
        click(dialog->findChild<QPushButton *>(QStringLiteral("action.ok")));
    }
    ASSERT_TRUE(waitUntil([] { return openDialogs().isEmpty(); }));
    sweep(shot);
    expectNoServerText("once the dialog is closed");
    EXPECT_TRUE(openDialogs().isEmpty());
    const QString message = brevane::tr(QString::fromLatin1(page.message));
    if (failure == ReadFailure::SignInRefused)
        EXPECT_FALSE(pageSays(message)) << "read again, the page no longer tells the failure";
    else
        EXPECT_TRUE(pageSays(message)) << "the page does not say " << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , HandheldFailedReadSweep,
    ::testing::Combine(::testing::ValuesIn(kFailedReads),
                       ::testing::Values(ReadFailure::Refused, ReadFailure::Dropped,
                                         ReadFailure::SignInRefused)),
    [](const ::testing::TestParamInfo<std::tuple<FailedRead, ReadFailure>> &info) {
        return std::string(std::get<0>(info.param).name) + "_" +
               readFailureName(std::get<1>(info.param));
    });

} // namespace
} // namespace brevane::test
