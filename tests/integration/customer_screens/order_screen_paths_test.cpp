/*
 * Drives the order screen of one free table through its real dialogs, against the test server. The
 * fixture pushes the floor and then the order route, and hands a test the screen with the guest
 * dialog already open over it. From there one test accepts the dialog, adds a product and attaches
 * a note to it, while the other cancels and expects to be back on the floor. Progress is read from
 * the screen's blocs and from the requests the server recorded, so a test waits for a state before
 * it looks at widgets.
 */
#include "app/application/catalog/catalog_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/view_desktop/screens/comment/comment_grid.h"
#include "app/view_desktop/screens/comment/comment_group.h"
#include "app/view_desktop/screens/comment/comment_screen_product.h"
#include "app/view_desktop/screens/comment/fix_comment_screen.h"
#include "app/view_desktop/screens/order/guest/open_table_guest_dialog.h"
#include "app/view_desktop/screens/order/orders_screen.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/buttons/gradient_button.h"
#include "app/widgets/navigation/navigator.h"
#include "tests/integration/customer_screens/customer_screens_support.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QScrollArea>
#include <QVariantMap>

using namespace brevane;
using namespace brevane::test;

namespace {

// "/order" on the free table H02, pushed from the floor, with the real guest and comment
// dialogs.
class OrderScreenDialogs : public CustomerScreensTest
{
protected:
    // The floor is pushed first so that the order route has a page beneath it, the one that
    // cancelling returns to.
    OrderScreenDialogs()
    {
        navigator = new Navigator(RouteGenerator::table());
        place(navigator, 1);
        navigator->pushNamed(Routes::table);
        const QVariantMap arguments{{"currentArea", "1"},         {"tables", QStringList{"H02"}},
                                    {"backRoute", Routes::table}, {"isFromOrderList", false},
                                    {"openDate", QString()},      {"orderCode", 0}};
        screen = qobject_cast<OrdersScreen *>(navigator->pushNamed(Routes::order, arguments));
        EXPECT_NE(screen, nullptr);
        // The dialog is not there as soon as pushNamed returns, so it is looked up again on each
        // turn of the wait. The assignment inside the condition keeps the pointer for the tests.
        EXPECT_TRUE(
            waitUntil([&] { return (dialog = window.findChild<OpenTableGuestDialog *>()); }));
        // The regions come with the catalog: OK before them opens the table without one.
        EXPECT_TRUE(waitUntil([&] { return dialog && dialog->regionButtons(); }));
        pumpEvents(20);
    }
    // A test that stops at a failed assertion can leave a dialog open, so they are closed and the
    // events run before the base class is torn down.
    ~OrderScreenDialogs() override
    {
        navigator->closeAllDialogs();
        pumpEvents(20);
    }
    // The dialog's buttons stand in a scroll area and may lie outside its visible part, so the
    // button is scrolled into view and the events run before the click.
    void press(const char *name)
    {
        auto *button = dialog->findChild<QPushButton *>(QString::fromLatin1(name));
        dialog->findChild<QScrollArea *>()->ensureWidgetVisible(button);
        pumpEvents(20);
        click(button);
    }
    // Three things arrive separately: the order, the loaded state of the table bloc and the
    // catalog's categories. Waiting for the order alone would let a test look for products too
    // early.
    bool loaded()
    {
        return screen && screen->tableBloc().order() &&
               holds_alternative<TableDetailLoadedSuccess>(screen->tableBloc().state()) &&
               !screen->catalogBloc().categories().isEmpty();
    }

    Navigator *navigator = nullptr;
    QPointer<OrdersScreen> screen;
    QPointer<OpenTableGuestDialog> dialog;
};

TEST_F(OrderScreenDialogs, AFreeTableOpensThroughTheGuestDialogAndTheNoteButtonEditsALine)
{
    // Scanning is paused while the guest dialog is open, and nothing is posted until OK is
    // pressed.
    EXPECT_TRUE(screen->tableBloc().isScanPaused());
    EXPECT_EQ(count("POST", "/api/pos/tables/"), 0u);
    press("guestDialogOkButton");
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(screen->tableBloc().isScanPaused());
    const Json opened = terminal.server.requests().last("POST", "/api/pos/tables/")->json();
    EXPECT_EQ(opened["table_codes"], Json::array({"H02"}));
    EXPECT_EQ(opened["guest"], 1);
    EXPECT_EQ(opened["race"], "VN");
    EXPECT_EQ(count("GET", "/api/pos/order/"), 1u);

    // A new line, then its note.
    const Product *chickenPho = nullptr;
    for (const Product &p : screen->catalogBloc().scanList()) {
        if (p.code == QLatin1String("F102"))
            chickenPho = &p;
    }
    ASSERT_NE(chickenPho, nullptr);
    screen->onPressProduct(*chickenPho);
    ASSERT_TRUE(waitUntil([&] { return screen->tableBloc().order()->items.size() == 1; }));
    pumpEvents(20);
    // The note button works on the selected line, so the new line must have become the selected
    // one, index 0, before the click.
    ASSERT_EQ(screen->tableBloc().selectedIndex(), 0);
    click(screen->findChild<QWidget *>("order_note_button"));
    CommentScreenProduct *comments = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (comments = window.findChild<CommentScreenProduct *>()); }));
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<CommentLoaded>(comments->commentBloc()->state()); }));
    pumpEvents(20);
    EXPECT_TRUE(screen->tableBloc().isScanPaused());
    click(
        comments->fixScreen()->commentGroup()->grid()->findChild<GradientButton *>("comment_C102"));
    // A tapped note stays inside the dialog: the order line has no comment until the dialog's own
    // OK.
    EXPECT_TRUE(screen->tableBloc().order()->items.at(0).comments.isEmpty());
    click(comments->findChild<QAbstractButton *>("commentOkButton"));
    // Scanning resumes once the dialog is done, which makes it the signal that the note has
    // reached the order.
    ASSERT_TRUE(waitUntil([&] { return !screen->tableBloc().isScanPaused(); }));
    ASSERT_EQ(screen->tableBloc().order()->items.at(0).comments.size(), 1);
    EXPECT_EQ(screen->tableBloc().order()->items.at(0).comments.at(0).code, "C102");
    EXPECT_EQ(screen->tableBloc().selectedIndex(), -1);
}

// Cancel must leave no trace: the floor is the top route again, the screen is destroyed, which the
// QPointer shows by turning null, and no table was posted.
TEST_F(OrderScreenDialogs, CancellingTheGuestDialogGoesBackToTheFloor)
{
    press("guestDialogCancelButton");
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::table; }));
    EXPECT_TRUE(waitUntil([&] { return screen.isNull(); }));
    EXPECT_EQ(count("POST", "/api/pos/tables/"), 0u);
}

} // namespace
