/*
 * Taps guarded controls and follows the password dialog that opens when the signed-in level is too
 * low. A wrapper either runs its action at once or opens the dialog, and its callbacks write their
 * names into an Outcome, whose order the tests compare. With somebody signed in, the password is
 * just looked up and the session stays as it was; with nobody signed in, or in a staff switch, it
 * signs its owner in. Requests, errors and session live in the terminal, so earlier entries have
 * to be cleared where they would spoil a count.
 */
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/credential_store.h"
#include "app/core/translator.h"
#include "app/ui_kit/text_element.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/authorization/screen_role_required.h"
#include "tests/support/signin_test_support.h"

#include "tests/support/input_events.h"
#include <QPushButton>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// What a guarded control did, in order.
struct Outcome
{
    QStringList calls;
    // The closures keep the address of this Outcome, so it must stay in place after the call and
    // be alive whenever the wrapper calls back.
    AuthorizeWrapper::Options options()
    {
        AuthorizeWrapper::Options o;
        o.onAuthorized = [this] { calls << "authorized"; };
        o.onUnauthorized = [this] { calls << "unauthorized"; };
        o.onBeforeDialog = [this] { calls << "before"; };
        o.onDialogClosed = [this] { calls << "closed"; };
        return o;
    }
};

class Authorization : public ::testing::Test
{
protected:
    // A window of the terminal's size: the password dialogs are drawn inside it.
    Authorization()
    {
        window.resize(1280, 720);
        window.show();
    }

    // A guarded push button inside a shown window.
    AuthorizeWrapper *guarded(ScreenRoleRequiredName name, Outcome &outcome, bool isDisable = false)
    {
        // The button is created without a parent and handed to the wrapper, which itself belongs
        // to the window. The click counter tells whether a tap got past the wrapper to the
        // control.
        auto *button = new QPushButton(QStringLiteral("Guarded"));
        QObject::connect(button, &QPushButton::clicked, [this] { ++childClicks; });
        AuthorizeWrapper::Options options = outcome.options();
        options.isDisable = isDisable;
        auto *wrapper = new AuthorizeWrapper(button, name, options, &window);
        wrapper->resize(120, 40);
        wrapper->show();
        return wrapper;
    }
    static void tapOn(QWidget *widget)
    {
        click(widget->findChild<QWidget *>("authorize_tap_area"));
        pumpEvents(0);
    }
    static InputPassword *pad()
    {
        // Looked up afresh on each call, as dialogs close and open within a test. Gives null when
        // no dialog is open; typeOnKeypad() and pressOk() do not check for that, so they need an
        // open dialog.
        QDialog *dialog = SignInTerminal::openDialog();
        return dialog ? dialog->findChild<InputPassword *>() : nullptr;
    }
    static void typeOnKeypad(const QString &digits)
    {
        for (QChar digit : digits)
            click(pad()->findChild<QWidget *>(QStringLiteral("inputKeyboard_") + digit));
    }
    static void pressOk() { click(pad()->findChild<QWidget *>("input_password_ok")); }
    // An empty text means either no error or no dialog, so waiting for a text that is not empty
    // also shows that the dialog is open.
    static QString errorShown() { return pad() ? pad()->errorMessage() : QString(); }

    // Declared before the window, so the window with its wrappers and dialogs is destroyed while
    // the terminal they use still exists.
    SignInTerminal terminal;
    QWidget window;
    int childClicks = 0;
};

struct LevelCase
{
    ScreenRoleRequiredName name;
    int level;
};

TEST(RoleMatrix, GivesEachGuardedElementItsLevel)
{
    for (const LevelCase &c : {LevelCase{ScreenRoleRequiredName::open, 50},
                               LevelCase{ScreenRoleRequiredName::orderTablePriceChange, 90},
                               LevelCase{ScreenRoleRequiredName::orderDetailItemDelete, 70},
                               LevelCase{ScreenRoleRequiredName::orderListScreenDeleteOrder, 80},
                               LevelCase{ScreenRoleRequiredName::expandMenu, 30},
                               LevelCase{ScreenRoleRequiredName::joinProcess, 99},
                               LevelCase{ScreenRoleRequiredName::settleHere, 90},
                               LevelCase{ScreenRoleRequiredName::deleteReceipt, 90}})
        EXPECT_EQ(requiredLevel(c.name), c.level) << int(c.name);
    // Fixes the size of the matrix: adding or removing an entry has to change this number too.
    EXPECT_EQ(screenRoleRequiredMatrix.size(), 27u);

    User manager;
    manager.authority = QStringLiteral("90");
    // The level is inclusive: 90 falls short of 99, and 99 passes.
    EXPECT_FALSE(manager.isHavePermission(requiredLevel(ScreenRoleRequiredName::joinProcess)));
    manager.authority = QStringLiteral("99");
    EXPECT_TRUE(manager.isHavePermission(requiredLevel(ScreenRoleRequiredName::joinProcess)));
}

TEST_F(Authorization, CashierRunsLevel50AtOnceAndALeaderUnlocksLevel70)
{
    terminal.signIn(QStringLiteral("3333")); // cashier, 50
    Outcome pay;
    tapOn(guarded(ScreenRoleRequiredName::payment, pay));
    EXPECT_EQ(pay.calls, QStringList{"authorized"});
    EXPECT_EQ(SignInTerminal::openDialog(), nullptr);

    Outcome remove;
    tapOn(guarded(ScreenRoleRequiredName::orderDetailItemDelete, remove));
    ASSERT_NE(SignInTerminal::openDialog(), nullptr);
    EXPECT_EQ(remove.calls, QStringList{"before"});
    // Drops the cashier's own sign-in, so the one request counted below is the leader's lookup.
    terminal.server.requests().clear();

    typeOnKeypad("2222"); // leader, 70
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return remove.calls.contains("authorized"); }));
    EXPECT_EQ(remove.calls, (QStringList{"before", "authorized", "closed"}));
    EXPECT_TRUE(waitUntil([] { return SignInTerminal::openDialog() == nullptr; }));
    EXPECT_EQ(childClicks, 0) << "the control itself never receives the tap";

    // The leader was only looked up: the password went without a login id, and the cashier
    // stays signed in.
    const auto requests = terminal.loginRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].json(), Json::parse(R"({"password":"2222"})"));
    // Lets a late change of session arrive before the cashier is checked.
    pumpEvents(20);
    EXPECT_EQ(terminal.signedInCode(), "S03");
}

TEST_F(Authorization, APasswordBelowTheLevelIsRefusedInTheDialog)
{
    terminal.signIn(QStringLiteral("3333"));
    Outcome remove;
    tapOn(guarded(ScreenRoleRequiredName::orderDetailItemDelete, remove));
    typeOnKeypad("4444"); // order taker, 30
    pressOk();
    ASSERT_TRUE(waitUntil([] { return !errorShown().isEmpty(); }));
    EXPECT_EQ(errorShown(), tr("clientError.authorizationFailure"));
    EXPECT_NE(errorShown(), "clientError.authorizationFailure") << "the key has a text";
    // A refused password reports unauthorized but not closed, and the cancel further down reports
    // unauthorized a second time. A caller has to expect it more than once for one dialog.
    EXPECT_EQ(remove.calls, (QStringList{"before", "unauthorized"}));
    ASSERT_NE(SignInTerminal::openDialog(), nullptr) << "the dialog stays for another try";
    EXPECT_EQ(terminal.signedInCode(), "S03");

    // Cancel reports the failure, then the closing.
    click(pad()->findChild<QWidget *>("input_password_cancel"));
    EXPECT_EQ(remove.calls, (QStringList{"before", "unauthorized", "unauthorized", "closed"}));
}

TEST_F(Authorization, EachFailureIsToldOnceAndEmptiesThePad)
{
    struct Case
    {
        const char *name;
        bool cashierSignedIn; // permission mode; else the password signs its owner in
        std::optional<RouteFault> fault;
        const char *password;
        QString inPad; // what the pad says itself
        QString alert; // what the error stream carries to the shell's alert, if anything
        // The keychain fails to keep the accepted sign-in's token, and how.
        std::optional<CredentialStoreError::Cause> keychain = {};
    };
    const RouteFault portal =
        RouteFault::raw(200, "<html><body>Sign in to the network</body></html>", "text/html");
    // The mode decides where a failure is told. In a lookup the rows end in an alert and the pad
    // stays silent. When signing in, a wrong password, a low level and a token that cannot be kept
    // are told in the pad, while a dropped connection and a web page go to the alert. No row fills
    // both places. The keychain rows use 1111, which would pass the level, so the store alone
    // makes them fail.
    const QList<Case> cases = {
        {"wrong password, looked up", true, {}, "9999", {}, "apiError.invalidPassword"},
        {"no answer, looked up", true, RouteFault::drop(), "2222", {}, "apiError.common"},
        {"a web page, looked up", true, portal, "2222", {}, "apiError.common"},
        {"an answer without a staff member, looked up",
         true,
         RouteFault::reply(200, Json{{"token", "t"}}),
         "2222",
         {},
         "apiError.common"},
        {"wrong password, signing in", false, {}, "9999", tr("apiError.authenticationFailure"), {}},
        {"no answer, signing in", false, RouteFault::drop(), "1111", {}, "apiError.common"},
        {"a web page, signing in", false, portal, "1111", {}, "apiError.common"},
        {"level too low, signing in",
         false,
         {},
         "3333",
         tr("clientError.authorizationFailure"),
         {}},
        {"no keychain, signing in",
         false,
         {},
         "1111",
         tr("clientError.signInNotKeptNoKeychain"),
         {},
         CredentialStoreError::Cause::unavailable},
        {"keychain refuses, signing in",
         false,
         {},
         "1111",
         tr("clientError.signInNotKept"),
         {},
         CredentialStoreError::Cause::refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cashierSignedIn)
            terminal.signIn(QStringLiteral("3333"));
        Outcome remove;
        // Level 80 turns the cashier's 50 away, so the dialog opens in both modes, and the
        // manager's 1111 can still pass it.
        tapOn(guarded(ScreenRoleRequiredName::orderListScreenDeleteOrder, remove)); // 80
        ASSERT_NE(pad(), nullptr);
        terminal.errors.clear();
        if (c.fault)
            terminal.server.setFault("POST", "/pos/login/", *c.fault);
        if (c.keychain)
            terminal.env.keychain.setFailing(true, *c.keychain);
        typeOnKeypad("5"); // on screen only: emptied with the rest
        keyClicks(pad(), QString::fromLatin1(c.password));
        keyClick(pad(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] {
            // All three have to hold: the check is over, the pad shows its text if one is
            // expected, and the session is back where it began. A level too low signs its owner in
            // first and out again, so the last part can come later than the message.
            return !pad()->isChecking() && (c.inPad.isEmpty() || !errorShown().isEmpty()) &&
                   terminal.auth().state().status == (c.cashierSignedIn
                                                          ? AuthenticationStatus::authenticated
                                                          : AuthenticationStatus::unauthenticated);
        }));
        const auto &items = terminal.errors.settle();
        EXPECT_EQ(errorShown(), c.inPad);
        // What the pad says is read whole on its error line.
        auto *line = pad()->findChild<TextElement *>("input_password_error");
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->isTruncated(line->width()));
        if (c.alert.isEmpty()) {
            EXPECT_TRUE(items.empty());
        } else {
            ASSERT_EQ(items.size(), 1u) << "told once";
            EXPECT_EQ(items[0].message, c.alert);
        }
        // The clicked 5 is gone as well as the typed digits; a leftover would stand in front of
        // the next password.
        EXPECT_EQ(pad()->keyboard()->value(), KeyboardValue(QString()));
        EXPECT_FALSE(remove.calls.contains("authorized"));
        ASSERT_NE(SignInTerminal::openDialog(), nullptr) << "the dialog stays for another try";

        // What is typed next is all that is sent.
        terminal.server.clearFaults();
        // The fault and the failing keychain have to go before the second try, or it would fail as
        // the first did.
        terminal.env.keychain.setFailing(false);
        terminal.server.requests().clear();
        keyClicks(pad(), QStringLiteral("1111"));
        keyClick(pad(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return remove.calls.contains("authorized"); }));
        ASSERT_EQ(terminal.loginRequests().size(), 1u);
        EXPECT_EQ(terminal.loginRequests()[0].json()["password"], "1111");
        // Ends the session of the manager or of the cashier, so the next case starts with nobody
        // signed in.
        terminal.signOut();
    }
}

TEST_F(Authorization, TheErrorLineKeepsItsPlace)
{
    Outcome remove;
    tapOn(guarded(ScreenRoleRequiredName::orderListScreenDeleteOrder, remove));
    InputPassword *input = pad();
    ASSERT_NE(input, nullptr);
    auto *ok = input->findChild<QWidget *>("input_password_ok");
    auto *key = input->findChild<QWidget *>("inputKeyboard_1");
    const QRect padBefore = input->geometry();
    // Measured inside the pad, so the comparison after the error catches a shift of the buttons
    // even if the pad itself stays where it was.
    const QPoint okBefore = ok->mapTo(input, QPoint(0, 0));
    const QPoint keyBefore = key->mapTo(input, QPoint(0, 0));
    // Both buttons stand whole on the pad.
    for (const char *name : {"input_password_cancel", "input_password_ok"}) {
        auto *button = input->findChild<QWidget *>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(
            input->rect().contains(QRect(button->mapTo(input, QPoint(0, 0)), button->size())))
            << name << " is cut";
    }

    typeOnKeypad("3333"); // below the level: the pad says so
    pressOk();
    ASSERT_TRUE(waitUntil([] { return !errorShown().isEmpty(); }));
    // Gives the layout time to react to the message; measured sooner, a shift could go unnoticed.
    pumpEvents(10);
    EXPECT_EQ(input->geometry(), padBefore);
    EXPECT_EQ(ok->mapTo(input, QPoint(0, 0)), okBefore);
    EXPECT_EQ(key->mapTo(input, QPoint(0, 0)), keyBefore);
    // The message wraps inside its line instead of being cut.
    auto *line = input->findChild<TextElement *>("input_password_error");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isTruncated(line->width()));
    EXPECT_LE(line->visibleLines().size(), 2);
}

TEST_F(Authorization, NobodySignedInAPermittedPasswordSignsItsOwnerIn)
{
    Outcome removeOrder;
    tapOn(guarded(ScreenRoleRequiredName::orderListScreenDeleteOrder, removeOrder)); // 80
    ASSERT_NE(SignInTerminal::openDialog(), nullptr);
    typeOnKeypad("1111"); // manager, 80
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return removeOrder.calls.contains("authorized"); }));
    EXPECT_EQ(terminal.signedInCode(), "S01") << "the manager stays signed in";
    // A sign-in from the authorisation dialog is not a sign-in of the staff screen (isLogin).
    const auto requests = terminal.loginRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Here login_id is present and null, while a lookup leaves it out.
    EXPECT_EQ(requests[0].json(), Json::parse(R"({"password":"1111","login_id":null})"));
}

TEST_F(Authorization, NobodySignedInAPasswordBelowTheLevelSignsInAndOutAgain)
{
    Outcome removeOrder;
    tapOn(guarded(ScreenRoleRequiredName::orderListScreenDeleteOrder, removeOrder));
    typeOnKeypad("3333"); // cashier, 50
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return removeOrder.calls.contains("unauthorized"); }));
    EXPECT_EQ(errorShown(), tr("clientError.authorizationFailure"));
    // The sign-out may still be under way when unauthorized is reported, hence a wait of its own.
    EXPECT_TRUE(waitUntil(
        [&] { return terminal.auth().state().status == AuthenticationStatus::unauthenticated; }));
    EXPECT_EQ(pad()->keyboard()->value(), KeyboardValue(QString()));
    ASSERT_NE(SignInTerminal::openDialog(), nullptr);
    EXPECT_FALSE(removeOrder.calls.contains("authorized"));

    // A wrong password while nobody is signed in says so in the pad.
    typeOnKeypad("0000");
    pressOk();
    // Waits for the exact text, since the message of the first refusal would also pass for a text
    // that is not empty.
    ASSERT_TRUE(waitUntil([] { return errorShown() == tr("apiError.authenticationFailure"); }));
}

TEST_F(Authorization, ADisabledWrapperLetsNoTapThrough)
{
    Outcome outcome;
    AuthorizeWrapper *wrapper = guarded(ScreenRoleRequiredName::payment, outcome, true);
    tapOn(wrapper);
    // Three ways in are tried: the tap area, the button itself and the space key on the focused
    // wrapper. None may run the action, open a dialog or reach the button.
    click(wrapper->child(), QPoint(10, 10));
    wrapper->setFocus();
    keyClick(wrapper, Qt::Key_Space);
    EXPECT_TRUE(outcome.calls.isEmpty());
    EXPECT_EQ(SignInTerminal::openDialog(), nullptr);
    EXPECT_EQ(childClicks, 0);
}

TEST_F(Authorization, EnterSubmitsWhatWasTypedOnThePhysicalKeyboard)
{
    terminal.signIn(QStringLiteral("3333"));
    Outcome remove;
    tapOn(guarded(ScreenRoleRequiredName::orderDetailItemDelete, remove));
    typeOnKeypad("9"); // on screen only
    keyClicks(pad(), QStringLiteral("2222"));
    keyClick(pad(), Qt::Key_Shift); // no character: nothing typed
    // Clicked and typed digits share one display, 9 and 2222 giving 92222, but the pad also keeps
    // apart what was typed. Return sends the typed 2222; OK would send the displayed text.
    EXPECT_EQ(pad()->keyboard()->value(), KeyboardValue(QStringLiteral("92222")));
    keyClick(pad(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return remove.calls.contains("authorized"); }));
    EXPECT_EQ(terminal.loginRequests().back().json(), Json::parse(R"({"password":"2222"})"));
}

TEST_F(Authorization, OkSubmitsWhatTheKeypadShows)
{
    terminal.signIn(QStringLiteral("3333"));
    Outcome remove;
    tapOn(guarded(ScreenRoleRequiredName::orderDetailItemDelete, remove));
    // Half of the password comes from each source. OK sends the display, 22 and 22 joined, where
    // Return would send the typed 22.
    keyClicks(pad(), QStringLiteral("22"));
    typeOnKeypad("22");
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return remove.calls.contains("authorized"); }));
    EXPECT_EQ(terminal.loginRequests().back().json(), Json::parse(R"({"password":"2222"})"));
}

TEST_F(Authorization, SwitchStaffSignsAnyStaffMemberIn)
{
    terminal.signIn(QStringLiteral("3333"));
    QStringList calls;
    AuthorizationDialogs::showSwitchStaffDialog(
        &terminal.auth(), &window, [&] { calls << "success"; }, [&] { calls << "failed"; });
    typeOnKeypad("9999");
    pressOk();
    ASSERT_TRUE(waitUntil([] { return !errorShown().isEmpty(); }));
    EXPECT_EQ(errorShown(), tr("apiError.authenticationFailure"));
    EXPECT_EQ(terminal.signedInCode(), "S03");

    typeOnKeypad("4444"); // level 30 passes a switch
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return calls.contains("success"); }));
    EXPECT_EQ(terminal.signedInCode(), "S04");
    // A refused password does not call the failed callback: after 9999 and 4444, success is the
    // sole entry.
    EXPECT_EQ(calls, QStringList{"success"});
    EXPECT_EQ(terminal.loginRequests().back().json(),
              Json::parse(R"({"password":"4444","login_id":null})"));
}

TEST_F(Authorization, AnAuthorityThatIsNoNumberPassesOnlyTheSwitch)
{
    terminal.server.data().update("staff", [](Json &staff) {
        // A copy of the fourth staff member under a new code and password, with a word in place of
        // the level.
        Json trainee = staff[3];
        trainee["code"] = "S05";
        trainee["name"] = "Trainee";
        trainee["authority"] = "trainee";
        trainee["password"] = "5555";
        staff.push_back(trainee);
        return 0;
    });
    Outcome table;
    // Even level 30 refuses an authority that is not a number, and its owner ends up signed out.
    tapOn(guarded(ScreenRoleRequiredName::orderTable, table)); // 30
    typeOnKeypad("5555");
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return table.calls.contains("unauthorized"); }));
    EXPECT_EQ(errorShown(), tr("clientError.authorizationFailure"));
    EXPECT_TRUE(waitUntil(
        [&] { return terminal.auth().state().status == AuthenticationStatus::unauthenticated; }));
    // Closes this dialog first, as pad() looks for the open one and must find the switch dialog
    // next.
    click(pad()->findChild<QWidget *>("input_password_cancel"));

    bool switched = false;
    AuthorizationDialogs::showSwitchStaffDialog(&terminal.auth(), &window,
                                                [&] { switched = true; });
    // The switch asks for no level, so the same password now signs S05 in.
    typeOnKeypad("5555");
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return switched; }));
    EXPECT_EQ(terminal.signedInCode(), "S05");
}

} // namespace
