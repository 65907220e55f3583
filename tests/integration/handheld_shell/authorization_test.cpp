#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "app/widgets/authorization/input_password.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"

#include <QLineEdit>

namespace brevane::test {
namespace {

// The level each ask() requires. The passwords 1111 and 2222 reach it, 3333 does not, and the
// staff member behind 4444 is shown the dialog.
constexpr int kLeaderLevel = 70;

// The manager authorisation of a started handheld, its callbacks recorded in order.
class ManagerAuthorisation : public HandheldShell
{
protected:
    // The connection has to be stored before the start, or the shell would open the set-up screen.
    // Waiting for the unauthenticated state keeps the start-up from still being under way when a
    // test signs somebody in.
    void SetUp() override
    {
        storeConnection();
        start();
        ASSERT_TRUE(waitUntil(
            [&] { return auth().state().status == AuthenticationStatus::unauthenticated; }));
    }

    // Goes through the repository and not through a screen, then waits for the state to follow. It
    // sends a login request too, so tests that count logins take their starting value after this
    // call.
    void signIn(const char *password)
    {
        awaitTask(repository->logIn(QString::fromLatin1(password)));
        ASSERT_TRUE(waitUntil(
            [&] { return auth().state().status == AuthenticationStatus::authenticated; }));
    }

    // Empty both when nobody is signed in and when the user has no code.
    QString signedInCode()
    {
        const AuthenticationState &state = auth().state();
        return state.user ? state.user->code.value_or(QString()) : QString();
    }

    QDialog *ask()
    {
        // Cleared before the call because beforeShow already runs inside it; clearing afterwards
        // would lose that entry. The result is null when the signed-in user has the level and no
        // dialog is needed.
        calls.clear();
        return mobile::DialogService::showRequestManagerAuthorizeDialog(
            &auth(), frame.get(), [this] { calls << QStringLiteral("cancel"); },
            [this] { calls << QStringLiteral("success"); },
            [this] { calls << QStringLiteral("close"); },
            [this] { calls << QStringLiteral("beforeShow"); }, kLeaderLevel);
    }

    InputPassword *form(QDialog *dialog) { return dialog->findChild<InputPassword *>(); }

    // Types the password into the form's field and presses OK.
    void submit(QDialog *dialog, const char *password)
    {
        QLineEdit *field = form(dialog)->passwordField();
        ASSERT_TRUE(field);
        // Text left from an earlier try would otherwise stay in front, and "1111" after "3333"
        // would be sent as "33331111".
        field->clear();
        keyClicks(field, QString::fromLatin1(password));
        click(dialog->findChild<QWidget *>(QStringLiteral("input_password_ok")));
    }

    size_t logins() { return count("POST", "/pos/login/"); }

    QStringList calls;
};

TEST_F(ManagerAuthorisation, AStaffMemberWithTheLevelIsAuthorisedWithoutADialog)
{
    signIn("2222");
    EXPECT_EQ(ask(), nullptr);
    // Success is the only callback here: with no dialog there is nothing to show beforehand or to
    // close afterwards.
    EXPECT_EQ(calls, QStringList({"success"}));
    EXPECT_TRUE(openDialogs().isEmpty());
}

TEST_F(ManagerAuthorisation, AManagersPasswordApprovesForTheSignedInStaffWhoStays)
{
    signIn("4444");
    const size_t before = logins();
    // QPointer turns null when the dialog is deleted, so waiting for that shows it was really
    // destroyed and not just hidden.
    QPointer<QDialog> dialog = ask();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(calls, QStringList({"beforeShow"}));
    pumpEvents(10);
    saveShot(*frame, QStringLiteral("authorisation_form"));

    // An empty password does nothing at all.
    click(dialog->findChild<QWidget *>(QStringLiteral("input_password_ok")));
    pumpEvents(10);
    EXPECT_EQ(logins(), before);
    EXPECT_TRUE(form(dialog)->errorMessage().isEmpty());

    submit(dialog, "1111");
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    EXPECT_EQ(logins(), before + 1);
    EXPECT_EQ(calls, QStringList({"beforeShow", "success", "close"}));
    // The manager's password went through the login request, yet the session still belongs to S04.
    EXPECT_EQ(signedInCode(), QStringLiteral("S04"));
}

TEST_F(ManagerAuthorisation, APasswordBelowTheLevelSaysSoUnderTheFieldAndKeepsTheDialog)
{
    signIn("4444");
    QPointer<QDialog> dialog = ask();
    submit(dialog, "3333");
    // A refusal runs the cancel callback too, although the dialog stays open for another try.
    ASSERT_TRUE(waitUntil([&] { return calls.contains(QStringLiteral("cancel")); }));
    ASSERT_TRUE(dialog && dialog->isVisible());
    const QString refused = brevane::tr(QStringLiteral("clientError.authorizationFailure"));
    EXPECT_EQ(form(dialog)->errorMessage(), refused);
    // The text sits under the field.
    auto *error = dialog->findChild<QWidget *>(QStringLiteral("input_password_error"));
    ASSERT_TRUE(error && error->isVisible());
    // Both positions are mapped into the dialog's coordinates, as the two widgets may have
    // different parents.
    EXPECT_GT(error->mapTo(dialog, QPoint()).y(),
              form(dialog)->passwordField()->mapTo(dialog, QPoint()).y());
    saveShot(*frame, QStringLiteral("authorisation_form_refused"));
    EXPECT_EQ(signedInCode(), QStringLiteral("S04"));

    // Cancel closes it: the cancel, then the close.
    calls.clear();
    click(dialog->findChild<QWidget *>(QStringLiteral("input_password_cancel")));
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    EXPECT_EQ(calls, QStringList({"cancel", "close"}));
}

TEST_F(ManagerAuthorisation, OneCheckRunsAtATime)
{
    signIn("4444");
    QPointer<QDialog> dialog = ask();
    // Set after signIn, which also posts to this path and would use up the single delayed answer.
    // The 300 ms keep the first check open while the second OK is pressed.
    server.setFault("POST", "/pos/login/", RouteFault::delay(300).times(1));
    const size_t before = logins();
    submit(dialog, "1111");
    // A second OK while the first check is under way asks nothing more.
    keyClicks(form(dialog)->passwordField(), QStringLiteral("1111"));
    click(dialog->findChild<QWidget *>(QStringLiteral("input_password_ok")));
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    EXPECT_EQ(logins(), before + 1);
    EXPECT_EQ(calls, QStringList({"beforeShow", "success", "close"}));
}

TEST_F(ManagerAuthorisation, WithNobodySignedInAValidPasswordSignsItsOwnerInAndOpensTheTopScreen)
{
    QPointer<QDialog> dialog = ask();
    ASSERT_TRUE(dialog);
    // Typed and sent from the keyboard alone.
    QLineEdit *field = form(dialog)->passwordField();
    // A window that is not active gives its fields no focus, so in that case the check is let
    // pass. The keys below are sent to the field directly.
    EXPECT_TRUE(waitUntil([&] { return field->hasFocus() || !frame->isActiveWindow(); }));
    keyClicks(field, QStringLiteral("2222"));
    keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    EXPECT_EQ(calls, QStringList({"beforeShow", "success", "close"}));
    EXPECT_EQ(signedInCode(), QStringLiteral("S02"));
    EXPECT_TRUE(waitForOnly<mobile::TopScreen>());
}

TEST_F(ManagerAuthorisation, WithNobodySignedInAnOwnerBelowTheLevelIsSignedOutAgain)
{
    QPointer<QDialog> dialog = ask();
    submit(dialog, "3333");
    ASSERT_TRUE(waitUntil([&] { return calls.contains(QStringLiteral("cancel")); }));
    // The password check signs its owner in for a moment, and this must be undone when the level
    // is too low. The sign-out is awaited apart from the cancel callback, as the two need not come
    // together.
    ASSERT_TRUE(
        waitUntil([&] { return auth().state().status == AuthenticationStatus::unauthenticated; }));
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(form(dialog)->errorMessage(),
              brevane::tr(QStringLiteral("clientError.authorizationFailure")));
}

} // namespace
} // namespace brevane::test
