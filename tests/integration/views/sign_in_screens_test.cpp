/*
 * Runs the sign-in of the desktop page, the handheld page and the staff header against the test
 * server, along with the staff lookup and the staff list behind them. Input goes in as clicks and
 * key presses; the outcome is read from the form, the requests received, the error list and the
 * authentication state. These change at different moments, so the tests wait on a state before
 * they count requests or alerts. The login_id in the request tells the ways in apart: absent for a
 * lookup, empty for the desktop form, the staff code for the handheld.
 */
#include "app/application/login/login_bloc.h"
#include "app/application/staff_password/staff_password_bloc.h"
#include "app/application/user/user_bloc.h"
#include "app/core/translator.h"
#include "app/repositories/user_repository.h"
#include "app/view_desktop/screens/login/login_form_widget.h"
#include "app/view_desktop/screens/login/login_screen.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/view_mobile/login/user_login_password_dialog.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/header/real_date_time.h"
#include "app/widgets/header/staff_info_with_time.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/keypad/numpad_button_widget.h"
#include "app/widgets/navigation/navigator.h"
#include "tests/support/signin_test_support.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "tests/support/input_events.h"

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

class SignInScreens : public ::testing::Test
{
protected:
    SignInTerminal terminal;
};

TEST_F(SignInScreens, StaffLookupSendsThePasswordAloneAndSignsNobodyIn)
{
    // Line breaks go wherever they stand and blanks at the ends, so this is sent as 2222. A blank
    // inside is kept: 2 222 goes out as typed and is refused.
    const User leader = awaitTask(UserRepository().getUserByPassword(QStringLiteral(" 22\n22\n ")));
    EXPECT_EQ(leader.code, QString("S02"));
    EXPECT_EQ(leader.authorityLevel(), 70);
    EXPECT_EQ(terminal.loginRequests().back().json(), Json::parse(R"({"password":"2222"})"));
    EXPECT_THROW(awaitTask(UserRepository().getUserByPassword(QStringLiteral("2 222"))),
                 LoginError);
    EXPECT_EQ(terminal.loginRequests().back().json(), Json::parse(R"({"password":"2 222"})"));
    // Gives a late sign-in the chance to show itself before the state is checked.
    pumpEvents(20);
    EXPECT_EQ(terminal.auth().state().status, AuthenticationStatus::unauthenticated);

    // An answer without a staff record is one failure: the lookup throws and tells nobody, and
    // the staff-password check that asked tells it in one alert.
    terminal.errors.settle();
    terminal.errors.clear();
    terminal.server.setFault("POST", "/pos/login/", RouteFault::reply(200, Json{{"token", "t"}}));
    // EXPECT_THROW would not give access to the cause, so the exception is caught here, and the
    // line after the call marks the way without a throw as a failure.
    try {
        awaitTask(UserRepository().getUserByPassword(QStringLiteral("1111")));
        ADD_FAILURE() << "a reply without staff gave a staff member";
    } catch (const LoginError &e) {
        EXPECT_EQ(e.cause(), LoginError::Cause::badAnswer);
    }
    EXPECT_TRUE(terminal.errors.settle().empty());
    auto check = makeBloc<StaffPasswordBloc>(AuthenticationRepository::instance());
    check->add(StaffPasswordPermissionChecked{QStringLiteral("1111"), 50});
    // The state is unknownPassword even though the server answered 200: without a staff record
    // there is no level to hold against the 50.
    ASSERT_TRUE(
        waitUntil([&] { return check->state().status == StaffPasswordStatus::unknownPassword; }));
    const auto &told = terminal.errors.settle();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].message, "apiError.common");
}

TEST_F(SignInScreens, StaffListComesInServerOrderAndIsEmptyWhenTheServerFails)
{
    auto users = makeBloc<UserBloc>();
    users->add(user_list::LoadEvent{});
    // LoadingState is there as soon as add() returns; the answer has to be waited for.
    EXPECT_TRUE(holds_alternative<user_list::LoadingState>(users->state()));
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<user_list::LoadedState>(users->state()); }));
    const auto &loaded = get<user_list::LoadedState>(users->state());
    ASSERT_EQ(loaded.users.size(), 4);
    EXPECT_EQ(loaded.users[0].displayName, "Mai");
    EXPECT_EQ(loaded.users[3].code, QString("S04"));

    terminal.server.setFault("GET", "/pos/staff/", RouteFault::reply(500));
    users->add(user_list::LoadEvent{});
    // A failed load ends in LoadedState with an empty list, not in a state of its own. The result
    // of the first load is a LoadedState too, so the emptiness has to be part of the condition.
    ASSERT_TRUE(waitUntil([&] {
        const auto *now = get_if<user_list::LoadedState>(&users->state());
        return now && now->users.isEmpty();
    }));
    EXPECT_EQ(terminal.errors.waitFor(1).size(), 1u);
}

TEST_F(SignInScreens, TheLoginRouteOpensTheSignInPage)
{
    std::unique_ptr<QWidget> page(RouteGenerator::generateRoute({Routes::login, {}}));
    EXPECT_NE(qobject_cast<LoginScreen *>(page.get()), nullptr);
}

TEST_F(SignInScreens, DesktopFormTakesSixDigitsAndSignsInWithGo)
{
    LoginScreen screen;
    screen.resize(1280, 720);
    screen.show();
    LoginFormWidget *form = screen.form();
    NumpadWidget *pad = form->numpad();
    EXPECT_DOUBLE_EQ(pad->currentKeySize(), 100);

    // Back and GO do nothing on an empty PIN.
    click(pad->key(""));
    // Back is the key with the empty label. The events are pumped before looking, so a request
    // wrongly started would have time to appear.
    click(pad->key("GO"));
    pumpEvents(20);
    EXPECT_EQ(form->bloc()->state().status, FormStatus::untouched);
    EXPECT_TRUE(terminal.loginRequests().empty());

    for (const char *digit : {"1", "2", "3", "4", "5", "6", "7"})
        click(pad->key(digit));
    // Six digits are the limit: the seventh press changes nothing, and Back then takes off the 6
    // and not the refused 7.
    EXPECT_EQ(form->typedPassword(), "123456");
    click(pad->key(""));
    EXPECT_EQ(form->typedPassword(), "12345");
    EXPECT_EQ(form->bloc()->state().password.value(), "12345");

    // The physical keyboard types into the same PIN.
    for (int i = 0; i < 5; ++i)
        keyClick(pad, Qt::Key_Backspace);
    // The five backspaces have emptied 12345; otherwise these digits would be added to it and run
    // into the limit of six.
    keyClicks(pad, QStringLiteral("1111"));
    keyClick(pad, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return terminal.signedInCode() == "S01"; }));
    // The form names no staff member, but sends login_id as an empty text and not as null.
    EXPECT_EQ(terminal.loginRequests().back().json(),
              Json::parse(R"({"password":"1111","login_id":""})"));
}

TEST_F(SignInScreens, DesktopFormSignsInOnceAtATimeAndEmptiesThePinAfterEachTry)
{
    // The page as the navigator shows it, so where it goes after a sign-in can be seen.
    QMainWindow window;
    auto *navigator = new Navigator(RouteGenerator::table(), &window);
    window.setCentralWidget(navigator);
    window.resize(1280, 720);
    window.show();
    auto *screen = qobject_cast<LoginScreen *>(navigator->pushNamed(Routes::login));
    ASSERT_NE(screen, nullptr);
    LoginFormWidget *form = screen->form();
    NumpadWidget *pad = form->numpad();
    // Holds the answer back for 300 ms, so the presses below fall while the sign-in is under way.
    // The delay stays in force for the second sign-in.
    terminal.server.setFault("POST", "/pos/login/", RouteFault::delay(300));

    keyClicks(pad, QStringLiteral("9999"));
    click(pad->key("GO"));
    click(pad->key("GO"));
    keyClick(pad, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return form->isWaiting(); }));
    click(pad->key("5")); // the PIN on its way stays as it was sent
    EXPECT_EQ(form->typedPassword(), "9999");
    ASSERT_TRUE(waitUntil([&] { return !form->isWaiting(); }));
    EXPECT_EQ(terminal.loginRequests().size(), 1u) << "three presses, one sign-in";
    EXPECT_EQ(form->typedPassword(), QString()) << "a refused PIN is emptied";
    ASSERT_EQ(terminal.errors.waitFor(1).size(), 1u);
    EXPECT_EQ(terminal.errors.settle()[0].message, "apiError.invalidPassword");
    click(pad->key("GO")); // nothing typed: nothing sent
    pumpEvents(20);
    EXPECT_EQ(terminal.loginRequests().size(), 1u);

    keyClicks(pad, QStringLiteral("1111"));
    keyClick(pad, Qt::Key_Enter);
    ASSERT_TRUE(waitUntil([&] { return terminal.signedInCode() == "S01"; }));
    // The form and the holder of the session finish separately, so being signed in does not mean
    // that the form has stopped waiting.
    ASSERT_TRUE(waitUntil([&] { return !form->isWaiting(); }));
    EXPECT_EQ(terminal.loginRequests().size(), 2u);
    EXPECT_EQ(form->typedPassword(), QString());
    // The page itself goes nowhere: what follows a sign-in is up to the shell.
    EXPECT_EQ(navigator->routeStack(), QStringList{Routes::login});
    EXPECT_EQ(navigator->currentPage(), screen);
}

TEST_F(SignInScreens, DesktopFormEndsEveryFailedSignInInOneAlert)
{
    struct Case
    {
        const char *name;
        RouteFault fault;
        const char *alert;
    };
    // A status of 200 does not make a sign-in: a web page and an answer without a token fail like
    // a dropped connection, with the common alert. The first row alone carries a reason from the
    // server, and that reason is passed on.
    const QList<Case> cases = {
        {"refused", RouteFault::error(400, "invalidPassword"), "apiError.invalidPassword"},
        {"a web page answered 200",
         RouteFault::raw(200, "<!DOCTYPE html><html><body>Welcome</body></html>", "text/html"),
         "apiError.common"},
        {"a token-less answer", RouteFault::reply(200, Json{{"staff", Json::object()}}),
         "apiError.common"},
        {"no answer", RouteFault::drop(), "apiError.common"},
    };
    LoginScreen screen;
    screen.resize(1280, 720);
    screen.show();
    NumpadWidget *pad = screen.form()->numpad();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        terminal.server.setFault("POST", "/pos/login/", c.fault);
        terminal.errors.clear();
        keyClicks(pad, QStringLiteral("1111"));
        click(pad->key("GO"));
        // An empty PIN marks the end of a try. The same screen serves all the cases, so each later
        // one also shows that the form works again after a failure.
        ASSERT_TRUE(waitUntil([&] { return screen.form()->typedPassword().isEmpty(); }));
        EXPECT_FALSE(screen.form()->isWaiting());
        const auto &items = terminal.errors.settle();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].message, c.alert);
        EXPECT_EQ(terminal.signedInCode(), QString());
    }
}

TEST_F(SignInScreens, StaffHeaderFollowsTheSignedInStaffAndSwitchesStaff)
{
    // Set up before the header is built, so the header shows 13:05 on 14 December 2026, a Monday,
    // whatever the real time is.
    ManualClock clock{QDateTime(QDate(2026, 12, 14), QTime(13, 5))};
    QStringList calls;
    StaffInfoWithTime::Options options;
    options.onTap = [&] { calls << "tap"; };
    options.onSwitchStaffSuccess = [&] { calls << "success"; };
    options.onSwitchStaffFailed = [&] { calls << "failed"; };
    QWidget window;
    auto *header = new StaffInfoWithTime(options, &window);
    window.show();
    EXPECT_EQ(header->staffText(), "----");
    ASSERT_NE(header->clock(), nullptr);
    EXPECT_EQ(header->clock()->timeString(), "13:05");
    EXPECT_EQ(header->clock()->dateString(), "Monday, Dec 14");

    // Signed out, the button still opens the switch-staff dialog.
    click(header->staffButton());
    QDialog *dialog = SignInTerminal::openDialog();
    ASSERT_NE(dialog, nullptr);
    auto *pad = dialog->findChild<InputPassword *>();
    keyClicks(pad, QStringLiteral("3333"));
    keyClick(pad, Qt::Key_Enter);
    ASSERT_TRUE(waitUntil([&] { return calls.contains("success"); }));
    EXPECT_EQ(calls, (QStringList{"tap", "success"}));
    EXPECT_EQ(header->staffText(), "Le Thi Hoa");

    // Cancel reports the failure.
    click(header->staffButton());
    dialog = SignInTerminal::openDialog();
    ASSERT_NE(dialog, nullptr);
    keyClick(dialog->findChild<InputPassword *>(), Qt::Key_Escape);
    // Escape is answered within the key press, so no wait is needed. The failed switch leaves S03
    // signed in from the first one.
    EXPECT_EQ(calls, (QStringList{"tap", "success", "tap", "failed"}));
    EXPECT_EQ(terminal.signedInCode(), "S03");
}

TEST_F(SignInScreens, ACaptionReplacesTheClock)
{
    StaffInfoWithTime::Options options;
    options.caption = QStringLiteral("18:30");
    StaffInfoWithTime header(options);
    EXPECT_EQ(header.clock(), nullptr);
    EXPECT_EQ(header.findChildren<RealDateTime *>().size(), 0);
    EXPECT_NE(header.findChild<QWidget *>("staff_caption"), nullptr);
}

TEST_F(SignInScreens, HandheldSignInListsTheStaffAndSignsTheChosenMemberIn)
{
    UserLoginScreen screen({}, &terminal.auth());
    int closed = 0;
    QObject::connect(&screen, &UserLoginScreen::closeRequested, [&] { ++closed; });
    screen.resize(400, 720);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.tiles().size() == 4; }));
    // The tiles keep the order of the staff list, so index 1 is Long, whose code S02 must turn up
    // in the request.
    auto *tile = qobject_cast<QPushButton *>(screen.tiles()[1]);
    EXPECT_EQ(tile->text(), "Long");
    EXPECT_EQ(tile->height() * 2, tile->width());

    click(tile);
    UserLoginPasswordDialog *dialog = screen.passwordDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    // Calling submit() goes round the disabled button and shows that the dialog itself refuses an
    // empty password.
    dialog->submit(); // nothing typed: nothing sent
    pumpEvents(20);
    EXPECT_TRUE(terminal.loginRequests().empty());

    // 1111 is a valid password, but it belongs to S01. Sent with login_id S02 it is refused, so a
    // password does not sign its owner in behind another member's tile.
    keyClicks(dialog->passwordField(), QStringLiteral("1111")); // the manager's
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    click(dialog->okButton());
    ASSERT_TRUE(waitUntil([&] { return !dialog->failureText().isEmpty(); }));
    EXPECT_EQ(dialog->failureText(), tr("clientError.authenticationFailure"));
    EXPECT_EQ(terminal.loginRequests().back().json(),
              Json::parse(R"({"password":"1111","login_id":"S02"})"));

    dialog->passwordField()->clear();
    EXPECT_EQ(dialog->fieldError(), tr("clientError.invalidPassword"));
    keyClicks(dialog->passwordField(), QStringLiteral("2222"));
    keyClick(dialog->passwordField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
    // The holder hears of the sign-in on its own stream, a turn or two after the form.
    EXPECT_TRUE(waitUntil([&] { return terminal.signedInCode() == "S02"; }));
}

TEST_F(SignInScreens, HandheldSignInOffersRetryWithoutStaffAndClosesTheDialogOutside)
{
    // The list is copied, emptied and put back, so the first load finds no staff and the retry
    // finds all four.
    const Json staff = terminal.server.data().get("staff");
    terminal.server.data().set("staff", Json::array());
    UserLoginScreen screen({}, &terminal.auth());
    screen.resize(400, 720);
    screen.show();
    QPushButton *retry = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Looked up on every turn of the wait, since the button may not exist yet or may still be
        // hidden.
        retry = screen.findChild<QPushButton *>("user_login_retry");
        return retry && retry->isVisible();
    }));
    terminal.server.data().set("staff", staff);
    click(retry);
    ASSERT_TRUE(waitUntil([&] { return screen.tiles().size() == 4; }));

    UserLoginPasswordDialog *dialog = screen.openPasswordDialog(User::fromJson(staff[0]));
    QList<bool> finished;
    QObject::connect(dialog, &UserLoginPasswordDialog::finished,
                     [&](bool signedIn) { finished << signedIn; });
    // This point near the corner of the dialog widget counts as outside its form. The click ends
    // the dialog within the call, once and with false.
    click(dialog, QPoint(2, 2));
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished[0]);
}

} // namespace
