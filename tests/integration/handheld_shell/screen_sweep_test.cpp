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
    openTile(top, "ORDER_LIST_SCREEN");
    ASSERT_TRUE(waitUntil(
        [&] { return !frame->findChildren<mobile::order_list::OrderRow *>().isEmpty(); }));
    settle();
    // The open order on a terrace table, with its lines.
    mobile::order_list::OrderRow *open = nullptr;
    for (auto *row : frame->findChildren<mobile::order_list::OrderRow *>()) {
        if (!open &&
            row->header().tableName.value_or(QString()).startsWith(QStringLiteral("Terrace")) &&
            !mobile::order_list::OrderRow::opensReceipt(row->header()))
            open = row;
    }
    ASSERT_NE(open, nullptr);
    pageAs<mobile::OrderListScreen>()->findChild<QScrollArea *>()->ensureWidgetVisible(open);
    pumpEvents(10);
    click(open);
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
    openTile(top, "ORDER_LIST_SCREEN");
    ASSERT_TRUE(waitUntil(
        [&] { return !frame->findChildren<mobile::order_list::OrderRow *>().isEmpty(); }));
    click(pageAs<mobile::OrderListScreen>()->filterButton());
    ASSERT_TRUE(waitUntil([&] { return !openDialogs().isEmpty(); }));
    for (auto *chip : openDialogs().first()->findChildren<mobile::order_list::FilterChip *>()) {
        if (chip->entry().name == QStringLiteral("Paid"))
            click(chip);
    }
    sweep(QStringLiteral("order_list_filter"));
    click(openDialogs().first()->findChild<QPushButton *>(QStringLiteral("orderListFilterClose")));
    ASSERT_TRUE(waitUntil([&] {
        for (auto *row : frame->findChildren<mobile::order_list::OrderRow *>()) {
            if (mobile::order_list::OrderRow::opensReceipt(row->header()))
                return true;
        }
        return false;
    }));
    settle();
    mobile::order_list::OrderRow *paid = nullptr;
    for (auto *row : frame->findChildren<mobile::order_list::OrderRow *>()) {
        if (!paid && mobile::order_list::OrderRow::opensReceipt(row->header()))
            paid = row;
    }
    ASSERT_NE(paid, nullptr);
    pageAs<mobile::OrderListScreen>()->findChild<QScrollArea *>()->ensureWidgetVisible(paid);
    pumpEvents(10);
    click(paid);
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

} // namespace
} // namespace brevane::test
