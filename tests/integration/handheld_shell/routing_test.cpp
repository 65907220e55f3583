#include "app/view_mobile/login/user_login_screen.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brevane::test {
namespace {

// A handheld signed in as Mai (manager) with a stored connection, on its top screen.
class SignInRouting : public HandheldShell
{
protected:
    void SetUp() override
    {
        storeConnection();
        storeSignIn(QStringLiteral("1111"), "S01");
        start();
        ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    }

    QString signedInCode()
    {
        const AuthenticationState &state = auth().state();
        return state.user ? state.user->code.value_or(QString()) : QString();
    }

    void signIn(const char *password, const char *code)
    {
        awaitTask(repository->logIn(QString::fromLatin1(password)));
        ASSERT_TRUE(waitUntil([&] { return signedInCode() == QLatin1String(code); }));
    }

    // Two pages deep, as in an order opened from the order list.
    void goDeep()
    {
        navigator().pushNamed(mobile::Routes::orderList);
        navigator().pushNamed(mobile::Routes::orderDetail);
        ASSERT_EQ(navigator().depth(), 3);
    }
};

TEST_F(SignInRouting, AfterAPauseOnlyTheNextAuthenticatedStateReturnsToAFreshTopScreen)
{
    goDeep();
    lifecycle.setState(Qt::ApplicationInactive);
    lifecycle.setState(Qt::ApplicationActive);
    pumpEvents(0);
    // Coming back changes nothing by itself.
    EXPECT_EQ(navigator().depth(), 3);
    EXPECT_TRUE(frame->appView()->isFirstLoad());

    // Somebody signs in again (here another staff member): the top screen alone.
    signIn("2222", "S02");
    ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    EXPECT_EQ(pageAs<mobile::TopScreen>()->body()->staffName(), QStringLiteral("Long"));
    EXPECT_FALSE(frame->appView()->isFirstLoad());
}

TEST_F(SignInRouting, InTheForegroundAChangeOfStaffThatStaysSignedInKeepsTheStack)
{
    goDeep();
    QWidget *deepest = page();
    signIn("2222", "S02");
    EXPECT_EQ(navigator().depth(), 3);
    EXPECT_EQ(page(), deepest);
}

TEST_F(SignInRouting, ASignOutAndASignInEachReplaceTheWholeStack)
{
    goDeep();
    auth().add(AuthenticationLogoutRequested{false});
    ASSERT_TRUE(waitForOnly<UserLoginScreen>());
    signIn("3333", "S03");
    ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    EXPECT_EQ(pageAs<mobile::TopScreen>()->body()->staffName(), QStringLiteral("Hoa"));
}

TEST_F(SignInRouting, ATapOutsideAnyFieldTakesTheFocusAway)
{
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    auto *field = new QLineEdit(form);
    auto *label = new QLabel(QStringLiteral("Guest name"), form);
    auto *button = new QPushButton(QStringLiteral("Search"), form);
    column->addWidget(field);
    column->addWidget(label);
    column->addWidget(button);
    column->addStretch(1);
    navigator().push(form);
    frame->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return frame->isActiveWindow(); }));

    struct Case
    {
        QWidget *tapped;
        bool keepsFocus;
    };
    for (const Case &c : {Case{label, false}, Case{form, false}, Case{field, true}}) {
        SCOPED_TRACE(c.tapped->metaObject()->className());
        field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(field->hasFocus());
        click(c.tapped, QPoint(2, 2));
        EXPECT_EQ(field->hasFocus(), c.keepsFocus);
    }
    // A button acts on the tap itself.
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    field->setFocus(Qt::OtherFocusReason);
    click(button);
    EXPECT_EQ(pressed, 1);
}

} // namespace
} // namespace brevane::test
