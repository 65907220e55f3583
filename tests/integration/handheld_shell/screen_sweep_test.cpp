// Every page a waiter reaches from the top screen and the drawer, at 390x844 with the demo
// restaurant: no text is cut short, nothing lies outside the window, no label reads markup.
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/view_mobile/screens/order_list/order_row.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"
#include "tests/integration/handheld_shell/screen_sweep.h"
#include "tests/support/store_server/demo_day.h"

#include <QProgressBar>

namespace brevane::test {
namespace {

class HandheldSweep : public HandheldShell
{
protected:
    HandheldSweep() { serveDemoRestaurantOn(server, QDate::currentDate()); }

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

    // Waits until the page shows no busy indicator and has drawn what it read.
    void settle()
    {
        waitUntil([&] {
            for (QProgressBar *busy : frame->findChildren<QProgressBar *>()) {
                if (busy->isVisibleTo(frame.get()))
                    return false;
            }
            return true;
        });
        pumpEvents(60);
    }

    // What is wrong on the window as it is now, saved as a grab under `name`.
    void sweep(const QString &name)
    {
        settle();
        saveShot(*frame, QStringLiteral("sweep_") + name, false);
        const QStringList found = ScreenSweep::findings(frame.get());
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
    mobile::order_list::OrderRow *open = nullptr;
    for (auto *row : frame->findChildren<mobile::order_list::OrderRow *>()) {
        if (!open && row->isVisible() &&
            !mobile::order_list::OrderRow::opensReceipt(row->header()))
            open = row;
    }
    ASSERT_NE(open, nullptr);
    click(open);
    ASSERT_TRUE(waitUntil([&] { return navigator().depth() == 3; }));
    sweep(QStringLiteral("order_detail"));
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
