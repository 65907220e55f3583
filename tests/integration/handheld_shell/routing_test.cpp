#include "app/core/credential_store.h"
#include "app/core/translator.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

// The server accepts the password but the machine has no keychain to keep the token: nobody is
// signed in, the sign-in page stays, and one message says why; a second try says it again.
TEST_F(SignInRouting, ASignInTheKeychainCannotKeepSaysWhyAndStaysOnTheSignInPage)
{
    auth().add(AuthenticationLogoutRequested{false});
    ASSERT_TRUE(waitForOnly<UserLoginScreen>());
    QWidget *signInPage = page();
    env.keychain.setFailing(true, CredentialStoreError::Cause::unavailable);
    const auto messages = [] {
        QStringList texts;
        for (QDialog *dialog : openDialogs()) {
            if (auto *title = dialog->findChild<TextElement *>(QStringLiteral("httpErrorTitle")))
                texts << title->text();
        }
        return texts;
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        awaitTask(repository->logIn(QStringLiteral("3333")));
        ASSERT_TRUE(waitUntil([&] { return !messages().isEmpty(); }));
        EXPECT_EQ(messages(),
                  QStringList{tr(QStringLiteral("clientError.signInNotKeptNoKeychain"))});
        EXPECT_EQ(auth().state().status, AuthenticationStatus::unauthenticated);
        EXPECT_EQ(page(), signInPage);
        EXPECT_EQ(navigator().depth(), 1);
        for (QDialog *dialog : openDialogs())
            dialog->reject();
        ASSERT_TRUE(waitUntil([&] { return messages().isEmpty(); }));
    }
    env.keychain.setFailing(false);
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

// A page with one button at its bottom right, where the next page has its own.
QPushButton *pageWithButton(const QString &text, QWidget *&page)
{
    page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *button = new QPushButton(text, page);
    button->setFixedSize(90, 44);
    row->addWidget(button);
    column->addLayout(row);
    return button;
}

TEST_F(SignInRouting, TheQuickSecondTapOfADoubleTapStaysOnThePageOrDialogItBeganOn)
{
    // A tap as the platform delivers it, stamped `at` milliseconds, at a point of the frame, to
    // the window on top there (a dialog's own window covers the frame).
    const auto tapAt = [&](QPoint inFrame, ulong at) {
        const QPoint onScreen = frame->mapToGlobal(inFrame);
        QWidget *top = QApplication::topLevelAt(onScreen);
        if (!top)
            top = frame.get();
        QWindow *handle = top->windowHandle();
        ASSERT_NE(handle, nullptr);
        const QPointF local(top->mapFromGlobal(onScreen));
        const QPointF global(onScreen);
        QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(at);
        QApplication::sendEvent(handle, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        release.setTimestamp(at + 40);
        QApplication::sendEvent(handle, &release);
        pumpEvents(10);
    };
    const auto centreOf = [&](QWidget *widget) {
        return widget->mapTo(frame.get(), widget->rect().center());
    };

    QWidget *first = nullptr;
    QWidget *second = nullptr;
    QPushButton *ok = pageWithButton(QStringLiteral("OK"), first);
    QPushButton *send = pageWithButton(QStringLiteral("Send"), second);
    auto *ask = new QPushButton(QStringLiteral("Ask"), second);
    ask->setGeometry(4, 4, 60, 30);
    int sent = 0;
    int asked = 0;
    QPointer<QDialog> dialog;
    QObject::connect(ok, &QPushButton::clicked, [&] { navigator().push(second); });
    QObject::connect(send, &QPushButton::clicked, [&] { ++sent; });
    QObject::connect(ask, &QPushButton::clicked, [&] {
        ++asked;
        dialog = mobile::DialogService::showConfirmDialog(frame.get(), [] {});
    });
    navigator().push(first);
    pumpEvents(50);
    const QPoint bottomRight = centreOf(ok);

    // OK opens the next page; the second tap of the double tap does not press its Send.
    tapAt(bottomRight, 10000);
    ASSERT_EQ(navigator().currentPage(), second);
    EXPECT_EQ(centreOf(send), bottomRight) << "the same spot";
    tapAt(bottomRight, 10080);
    tapAt(bottomRight, 10160);
    EXPECT_EQ(sent, 0) << "nor does the third of a triple tap";
    // A tap after the double-tap time is a tap of its own.
    tapAt(bottomRight, 10700);
    EXPECT_EQ(sent, 1);
    // On a page that stays, a double tap is two taps.
    tapAt(bottomRight, 20000);
    tapAt(bottomRight, 20080);
    EXPECT_EQ(sent, 3);

    // A message brought up by the first tap is not closed by the second, outside it.
    tapAt(centreOf(ask), 30000);
    ASSERT_TRUE(dialog && dialog->isVisible());
    tapAt(centreOf(ask), 30080);
    EXPECT_TRUE(dialog && dialog->isVisible()) << "the message stays to be read";
    EXPECT_EQ(asked, 1);
    tapAt(centreOf(ask), 31000);
    EXPECT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }))
        << "a tap of its own outside closes it";
}

} // namespace
} // namespace brevane::test
