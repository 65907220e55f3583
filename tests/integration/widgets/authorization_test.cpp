#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/translator.h"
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
    // A guarded push button inside a shown window.
    AuthorizeWrapper *guarded(ScreenRoleRequiredName name, Outcome &outcome, bool isDisable = false)
    {
        auto *button = new QPushButton(QStringLiteral("Guarded"));
        QObject::connect(button, &QPushButton::clicked, [this] { ++childClicks; });
        AuthorizeWrapper::Options options = outcome.options();
        options.isDisable = isDisable;
        auto *wrapper = new AuthorizeWrapper(button, name, options, &window);
        wrapper->resize(120, 40);
        window.resize(400, 300);
        window.show();
        return wrapper;
    }
    static void tapOn(QWidget *widget)
    {
        click(widget->findChild<QWidget *>("authorize_tap_area"));
        pumpEvents(0);
    }
    static InputPassword *pad()
    {
        QDialog *dialog = SignInTerminal::openDialog();
        return dialog ? dialog->findChild<InputPassword *>() : nullptr;
    }
    static void typeOnKeypad(const QString &digits)
    {
        for (QChar digit : digits)
            click(pad()->findChild<QWidget *>(QStringLiteral("inputKeyboard_") + digit));
    }
    static void pressOk() { click(pad()->findChild<QWidget *>("input_password_ok")); }
    static QString errorShown() { return pad() ? pad()->errorMessage() : QString(); }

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
                               LevelCase{ScreenRoleRequiredName::deleteReceipt, 90}})
        EXPECT_EQ(requiredLevel(c.name), c.level) << int(c.name);
    EXPECT_EQ(screenRoleRequiredMatrix.size(), 26u);

    User manager;
    manager.authority = QStringLiteral("90");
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
    EXPECT_EQ(remove.calls, (QStringList{"before", "unauthorized"}));
    ASSERT_NE(SignInTerminal::openDialog(), nullptr) << "the dialog stays for another try";
    EXPECT_EQ(terminal.signedInCode(), "S03");

    // Cancel reports the failure, then the closing.
    click(pad()->findChild<QWidget *>("input_password_cancel"));
    EXPECT_EQ(remove.calls, (QStringList{"before", "unauthorized", "unauthorized", "closed"}));
}

TEST_F(Authorization, AWrongPasswordShowsTheFailureInTheDialog)
{
    terminal.signIn(QStringLiteral("3333"));
    Outcome remove;
    tapOn(guarded(ScreenRoleRequiredName::orderDetailItemDelete, remove));
    typeOnKeypad("9999");
    pressOk();
    ASSERT_TRUE(waitUntil([] { return !errorShown().isEmpty(); }));
    EXPECT_EQ(errorShown(), tr("apiError.authenticationFailure"));
    EXPECT_EQ(terminal.errors.waitFor(1).size(), 1u) << "the server's refusal is shown once";
    EXPECT_EQ(remove.calls, QStringList{"before"});
    EXPECT_FALSE(pad()->isChecking());

    // The next try works in the same dialog.
    typeOnKeypad("1111");
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return remove.calls.contains("authorized"); }));
    EXPECT_EQ(terminal.signedInCode(), "S03");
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
    EXPECT_TRUE(waitUntil(
        [&] { return terminal.auth().state().status == AuthenticationStatus::unauthenticated; }));
    EXPECT_EQ(pad()->keyboard()->value(), KeyboardValue(QString()));
    ASSERT_NE(SignInTerminal::openDialog(), nullptr);
    EXPECT_FALSE(removeOrder.calls.contains("authorized"));

    // A wrong password while nobody is signed in says so in the pad.
    typeOnKeypad("0000");
    pressOk();
    ASSERT_TRUE(waitUntil([] { return errorShown() == tr("apiError.authenticationFailure"); }));
}

TEST_F(Authorization, ADisabledWrapperLetsNoTapThrough)
{
    Outcome outcome;
    AuthorizeWrapper *wrapper = guarded(ScreenRoleRequiredName::payment, outcome, true);
    tapOn(wrapper);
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
    EXPECT_EQ(calls, QStringList{"success"});
    EXPECT_EQ(terminal.loginRequests().back().json(),
              Json::parse(R"({"password":"4444","login_id":null})"));
}

TEST_F(Authorization, AnAuthorityThatIsNoNumberPassesOnlyTheSwitch)
{
    terminal.server.data().update("staff", [](Json &staff) {
        Json trainee = staff[3];
        trainee["code"] = "S05";
        trainee["name"] = "Trainee";
        trainee["authority"] = "trainee";
        trainee["password"] = "5555";
        staff.push_back(trainee);
        return 0;
    });
    Outcome table;
    tapOn(guarded(ScreenRoleRequiredName::orderTable, table)); // 30
    typeOnKeypad("5555");
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return table.calls.contains("unauthorized"); }));
    EXPECT_EQ(errorShown(), tr("clientError.authorizationFailure"));
    EXPECT_TRUE(waitUntil(
        [&] { return terminal.auth().state().status == AuthenticationStatus::unauthenticated; }));
    click(pad()->findChild<QWidget *>("input_password_cancel"));

    bool switched = false;
    AuthorizationDialogs::showSwitchStaffDialog(&terminal.auth(), &window,
                                                [&] { switched = true; });
    typeOnKeypad("5555");
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return switched; }));
    EXPECT_EQ(terminal.signedInCode(), "S05");
}

} // namespace
