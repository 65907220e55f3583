/*
 * Tests the automatic sign-out of idle staff on the full desktop frame, with a manual clock in
 * place of real waiting. The limit is 3 seconds: tick() advances the count, a press on the page
 * sets it back to zero, and reaching the limit signs the staff out. An idle sign-out also closes
 * open dialogs and leads to a fresh top screen, whereas a requested one leaves the pages alone.
 * The frame has to be shown before signIn(), tick() or touch() can have their effect.
 */
#include "app/application/authentication/authentication_bloc.h"
#include "app/repositories/authentication_repository.h"
#include "app/view_desktop/shell/app_view.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/navigation/navigator.h"
#include "desktop_fixture.h"

#include <QMouseEvent>
#include <QPointer>

namespace brevane {
namespace {

class IdleSignOutTest : public test::DesktopFixture
{
protected:
    IdleSignOutTest()
    {
        // This runs after the base constructor has loaded the config, so the short limit is not
        // overwritten by it.
        settings.config([&](FileReader::Settings &s) { s.idleTime = 3; });
        // Any page will do here; the order screen would load its catalog from the store server.
        RouteGenerator::unregisterRoute(Routes::order);
    }

    AuthenticationBloc &auth() { return App::instance().authenticationBloc(); }
    Navigator *navigator() { return frame->appView()->navigator(); }
    void signIn()
    {
        // The login goes through the repository, and the authentication holder learns of it
        // afterwards, hence the wait for its state.
        test::awaitTask(repository.logIn(QStringLiteral("1111")));
        ASSERT_TRUE(test::waitUntil(
            [this] { return auth().state().status == AuthenticationStatus::authenticated; }));
    }
    void tick(int seconds)
    {
        // The clock takes milliseconds, so 3 seconds become 3000. Pumping lets the timers that are
        // due run.
        clock.advance(seconds * 1000);
        test::pumpEvents();
    }
    void touch()
    {
        // The press goes straight to the current page, like a touch on the screen, and is not
        // meant to hit a particular button.
        QWidget *target = navigator()->currentPage();
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    bool signedIn() { return auth().state().status == AuthenticationStatus::authenticated; }

    test::ManualClock clock;
};

// Leaves two more pages and a dialog open, then lets the limit pass. After 2 seconds the staff is
// still signed in with a count of 2; the third second signs them out and resets the count.
TEST_F(IdleSignOutTest, IdleStaffIsSignedOutAndSeesAFreshTopScreen)
{
    showFrame();
    signIn();
    navigator()->pushNamed(QStringLiteral("/table"));
    navigator()->pushNamed(QStringLiteral("/order"));
    QPointer<QDialog> dialog = DialogService::showDialogWithoutButtons(new QLabel("wait"), nullptr);
    QPointer<QWidget> orderPage = navigator()->currentPage();

    tick(2);
    EXPECT_TRUE(signedIn());
    EXPECT_EQ(auth().idleCounter(), 2);
    tick(1);
    ASSERT_TRUE(test::waitUntil([this] { return !signedIn(); }));
    EXPECT_EQ(auth().state().status, AuthenticationStatus::unauthenticated);
    EXPECT_TRUE(auth().state().isIdleLogout);
    EXPECT_EQ(auth().idleCounter(), 0);
    ASSERT_TRUE(test::waitUntil([&] { return dialog.isNull(); }));
    EXPECT_TRUE(DialogService::contexts().isEmpty());
    // The table and order pages are gone, and a new top page lies above the first one.
    EXPECT_EQ(navigator()->routeStack(), (QStringList{"/", "/"}));
    // Gives the removed page time to be destroyed before its pointer is checked.
    test::pumpEvents(10);
    EXPECT_TRUE(orderPage.isNull());
}

// The staff password dialog joins the closable list without a tracker being set in this test, and
// the idle sign-out closes it like any other counted dialog.
TEST_F(IdleSignOutTest, StaffPasswordDialogsFollowTheAppHolderAndCloseWithTheSignOut)
{
    showFrame();
    signIn();
    // Guarded controls that are given no holder use the shell's.
    EXPECT_EQ(AuthorizationDialogs::appAuthenticationBloc(), &auth());
    QPointer<QDialog> dialog =
        AuthorizationDialogs::showSwitchStaffDialog(&auth(), navigator()->currentPage());
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(DialogService::contexts().contains(dialog.data()));

    tick(3);
    ASSERT_TRUE(test::waitUntil([this] { return !signedIn(); }));
    ASSERT_TRUE(test::waitUntil([&] { return dialog.isNull(); }));
    EXPECT_TRUE(DialogService::contexts().isEmpty());
}

// With nobody signed in, even 5 seconds, more than the limit, leave the count at 0. Afterwards 2
// seconds, a touch and 2 more make 4 in total, but only 2 since the touch, so the staff stays; one
// more reaches 3.
TEST_F(IdleSignOutTest, TouchesResetTheCountAndNothingCountsWhileSignedOut)
{
    showFrame();
    tick(5);
    EXPECT_EQ(auth().idleCounter(), 0); // nobody signed in: no counting

    signIn();
    tick(2);
    touch();
    EXPECT_EQ(auth().idleCounter(), 0);
    tick(2);
    EXPECT_TRUE(signedIn());
    tick(1);
    EXPECT_TRUE(test::waitUntil([this] { return !signedIn(); }));
}

// A requested sign-out is not marked as idle, and the table page stays on top.
TEST_F(IdleSignOutTest, SignOutByButtonChangesNoPage)
{
    showFrame();
    signIn();
    navigator()->pushNamed(QStringLiteral("/table"));
    auth().add(AuthenticationLogoutRequested{false});
    ASSERT_TRUE(test::waitUntil([this] { return !signedIn(); }));
    // Extra events are pumped so that a late page change would show up before the stack is
    // checked.
    test::pumpEvents(10);
    EXPECT_FALSE(auth().state().isIdleLogout);
    EXPECT_EQ(navigator()->routeStack(), (QStringList{"/", "/table"}));
}

} // namespace
} // namespace brevane
