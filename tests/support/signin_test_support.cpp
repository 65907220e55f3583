#include "tests/support/signin_test_support.h"

namespace brevane::test {

namespace {

AuthenticationBloc *g_bloc = nullptr;

// Releases the holder while the application object still exists.
class AuthenticationEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        AuthorizationDialogs::setAppAuthenticationBloc(nullptr);
        if (g_bloc)
            g_bloc->release();
        g_bloc = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new AuthenticationEnvironment);

} // namespace

AuthenticationBloc &appAuthentication()
{
    if (!g_bloc) {
        g_bloc = new AuthenticationBloc(AuthenticationRepository::instance());
        AuthorizationDialogs::setAppAuthenticationBloc(g_bloc);
        waitUntil([] {
            return g_bloc->isStarted() && g_bloc->state().status != AuthenticationStatus::unknown;
        });
    }
    return *g_bloc;
}

SignInTerminal::SignInTerminal()
{
    settings.config([&](FileReader::Settings &s) {
        s.apiBaseUrl = server.baseUrl();
        s.posNo = QStringLiteral("01");
        s.storeId = QStringLiteral("ST01");
        // A terminal knows its main currency: without one the top screen sends staff to the
        // settings.
        s.mainCurrency = QStringLiteral("VND");
    });
    Pipe::setLocaleOverride(QStringLiteral("en_US"));
    Translator::instance().setLanguage(QStringLiteral("en"));
    signOut();
    server.requests().clear();
    errors.clear();
}

SignInTerminal::~SignInTerminal()
{
    // Dialogs left open by a failed check must not reach the next test.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            delete dialog;
    }
    while (QDialog *dialog = openDialog())
        delete dialog;
    signOut();
    Pipe::setLocaleOverride(QString());
}

void SignInTerminal::signIn(const QString &password)
{
    // The sign-in reaches the holder through a queued delivery, so a terminal already signed in
    // is still on the last sign-in when the request returns; each sign-in has a token of its own.
    const QString before = auth().state().token;
    awaitTask(AuthenticationRepository::instance().logIn(password));
    EXPECT_TRUE(waitUntil([this, &before] {
        const AuthenticationState &state = auth().state();
        return state.status == AuthenticationStatus::authenticated && state.token != before;
    }));
}

void SignInTerminal::signOut()
{
    AuthenticationBloc &bloc = auth();
    if (bloc.state().status == AuthenticationStatus::unauthenticated)
        return;
    bloc.add(AuthenticationLogoutRequested{false});
    EXPECT_TRUE(
        waitUntil([&] { return bloc.state().status == AuthenticationStatus::unauthenticated; }));
}

QString SignInTerminal::signedInCode()
{
    const AuthenticationState &state = auth().state();
    if (state.status != AuthenticationStatus::authenticated || !state.user)
        return {};
    return state.user->code.value_or(QString());
}

QDialog *SignInTerminal::openDialog()
{
    // The dialogs are drawn inside the window they cover.
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->objectName() == QLatin1String("staff_password_dialog") &&
            dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace brevane::test
