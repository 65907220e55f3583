#include "app/application/authentication/authentication_bloc.h"
#include "app/application/login/login_bloc.h"
#include "app/bloc/hydrated_storage.h"
#include "app/core/shared_preferences_data.h"
#include "app/repositories/authentication_repository.h"
#include "tests/integration/application/shift_test_support.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

class AuthenticationTest : public ::testing::Test
{
protected:
    // HydratedStorage is opened in the body, once the terminal member and its documents folder
    // exist, and closed in the destructor before that member goes away.
    AuthenticationTest() { HydratedStorage::open(terminal.env.files.documents()); }
    ~AuthenticationTest() override { HydratedStorage::closeBox(); }

    std::optional<QString> stored(const QString &key)
    {
        return awaitTask(terminal.keychain().read(key));
    }
    // Every byte written under the temporary home, config and documents folders.
    QByteArray filesOnDisk()
    {
        QByteArray all;
        // Hidden entries are included so that dot-files and dot-folders are searched too; without
        // the flag a secret written there would go unnoticed.
        QDirIterator it(terminal.env.files.root(), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }
    static AuthenticationStatus statusOf(const AuthenticationBloc &bloc)
    {
        return bloc.state().status;
    }

    ShiftTerminal terminal;
};

TEST_F(AuthenticationTest, PasswordIsTrimmedOfBlanksAndEveryLineFeed)
{
    AuthenticationRepository repository;
    // The two outer blanks, the trailing blank and both line feeds go, leaving 1111 as the
    // password sent.
    awaitTask(repository.logIn(QStringLiteral("  11\n11 \n"), true, QStringLiteral("S01")));
    const auto request = terminal.server.requests().last("POST", "/pos/login/");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->json(), Json::parse(R"({"password":"1111","login_id":"S01"})"));

    // Blanks inside the password stay; without a login id the key is sent as null.
    EXPECT_THROW(awaitTask(repository.logIn(QStringLiteral(" 1 111\n"))), LoginError);
    // The request is recorded even though the sign-in was refused, so its body can still be
    // compared.
    EXPECT_EQ(terminal.server.requests().last("POST", "/pos/login/")->json(),
              Json::parse(R"({"password":"1 111","login_id":null})"));
}

TEST_F(AuthenticationTest, RefusedPasswordTakesTheFormFromSubmittingToFailed)
{
    AuthenticationRepository repository;
    auto login = makeBloc<LoginBloc>(repository);
    QList<FormStatus> seen;
    QObject::connect(login.get(), &BlocBase::stateChanged,
                     [&] { seen.append(login->state().status); });

    // With no password entered the event must change nothing; the short pump gives a wrong state
    // change time to show up in seen.
    login->add(LoginSubmitted{QString()});
    pumpEvents(10);
    EXPECT_TRUE(seen.isEmpty()) << "an untouched form is not submitted";

    login->add(LoginPasswordChanged{QStringLiteral("9999")});
    login->add(LoginSubmitted{QString()});
    ASSERT_TRUE(waitUntil([&] { return login->state().status == FormStatus::failed; }));
    // One state per step: the typed password makes the form valid, the submit makes it submitting,
    // and the refusal makes it failed.
    EXPECT_EQ(seen,
              (QList<FormStatus>{FormStatus::valid, FormStatus::submitting, FormStatus::failed}));
    EXPECT_EQ(terminal.errors.waitFor(1).size(), 1u) << "the refusal is shown once";

    // A failed form may be submitted again without retyping; an emptied one is invalid.
    login->add(LoginPasswordChanged{QStringLiteral("2222")});
    login->add(LoginSubmitted{QString()});
    ASSERT_TRUE(waitUntil([&] { return login->state().status == FormStatus::succeeded; }));
    login->add(LoginPasswordChanged{QString()});
    // Read without waiting, so the password event has to be handled within add itself.
    EXPECT_EQ(login->state().status, FormStatus::invalid);
}

TEST_F(AuthenticationTest, ManagerSessionRefusesAnAuthorityThatIsNotALevel)
{
    // Replaces the level with a word before any sign-in, so both attempts below meet the same
    // staff record.
    terminal.server.data().update("staff", [](Json &staff) {
        staff[0]["authority"] = "manager";
        return 0;
    });
    AuthenticationRepository repository;
    EXPECT_THROW(awaitTask(repository.logIn(QStringLiteral("1111"), false, std::nullopt, true)),
                 LoginError);
    // The same staff member may still sign in for an ordinary session.
    awaitTask(repository.logIn(QStringLiteral("1111"), false, std::nullopt, false));
}

TEST_F(AuthenticationTest, SignInIsKeptInTheCredentialStoreAndSurvivesARestart)
{
    {
        // This block stands for the first run of the program: at its end the bloc and then the
        // repository are destroyed, while the keychain in the terminal lives on.
        AuthenticationRepository repository;
        auto bloc = makeBloc<AuthenticationBloc>(repository);
        ASSERT_TRUE(waitUntil([&] {
            return statusOf(*bloc) == AuthenticationStatus::unauthenticated;
        })) << "a first start with nobody signed in";
        awaitTask(repository.logIn(QStringLiteral("1111")));
        ASSERT_TRUE(
            waitUntil([&] { return statusOf(*bloc) == AuthenticationStatus::authenticated; }));
        EXPECT_EQ(bloc->state().user->code, QStringLiteral("S01"));
        EXPECT_EQ(bloc->state().toString(), QStringLiteral("AuthenticationStatus.authenticated"));
        const QString token = bloc->state().token;
        EXPECT_FALSE(token.isEmpty());
        EXPECT_EQ(stored(PreferenceKeys::USER_TOKEN), token);
        // The snapshot is stored under its own key and may arrive after the status changes, so it
        // is awaited rather than read once.
        ASSERT_TRUE(waitUntil([&] {
            return stored("AuthenticationBloc").has_value() &&
                   stored("AuthenticationBloc")->contains(token);
        }));
        // Neither the token nor the staff snapshot is written in the clear.
        pumpEvents(20);
        // The first check looks for the token and the second for the staff name, after a short
        // pump that lets pending writes reach the disk.
        EXPECT_FALSE(filesOnDisk().contains(token.toUtf8()));
        EXPECT_FALSE(filesOnDisk().contains("Nguyen Thi Mai"));
    }
    // A restart: the USER_TOKEN is gone (say, cleared by hand), the snapshot is not.
    awaitTask(terminal.keychain().remove(PreferenceKeys::USER_TOKEN));
    // Taken after the first run's requests, so an equal count later proves that the session came
    // from the snapshot alone.
    const size_t requestsBefore = terminal.server.requests().size();
    AuthenticationRepository repository;
    auto bloc = makeBloc<AuthenticationBloc>(repository);
    ASSERT_TRUE(waitUntil([&] { return statusOf(*bloc) == AuthenticationStatus::authenticated; }));
    EXPECT_EQ(bloc->state().user->displayName, QStringLiteral("Mai"));
    ASSERT_TRUE(waitUntil([&] { return stored(PreferenceKeys::USER_TOKEN).has_value(); }))
        << "the restored token goes back under USER_TOKEN";
    EXPECT_EQ(*stored(PreferenceKeys::USER_TOKEN), bloc->state().token);
    EXPECT_EQ(terminal.server.requests().size(), requestsBefore) << "no request for a restart";

    // Signing out removes both the token and the snapshot's staff.
    bloc->add(AuthenticationLogoutRequested{false});
    ASSERT_TRUE(
        waitUntil([&] { return statusOf(*bloc) == AuthenticationStatus::unauthenticated; }));
    EXPECT_FALSE(bloc->state().isIdleLogout);
    EXPECT_FALSE(stored(PreferenceKeys::USER_TOKEN));
    // The snapshot entry is not deleted on sign-out but overwritten with an empty object, which
    // the next start reads as signed out.
    ASSERT_TRUE(waitUntil([&] { return stored("AuthenticationBloc") == QStringLiteral("{}"); }));
}

TEST_F(AuthenticationTest, RestartAfterSignOutOrWithAnUnusableSnapshotIsSignedOut)
{
    // Four unusable snapshots: an empty object, a user without a token, text that is not JSON, and
    // a token beside a user whose name is a number. Each pass overwrites both keychain entries and
    // starts a new bloc.
    for (const char *snapshot : {"{}", R"({"user":{"code":"S01","name":"Mai"}})", "not json",
                                 R"({"user":{"name":5},"token":"t"})"}) {
        awaitTask(terminal.keychain().write("AuthenticationBloc", QString::fromLatin1(snapshot)));
        // A leftover token without a usable snapshot must not sign anybody in, and has to be
        // removed from the keychain as well.
        awaitTask(terminal.keychain().write(PreferenceKeys::USER_TOKEN, QStringLiteral("stale")));
        AuthenticationRepository repository;
        auto bloc = makeBloc<AuthenticationBloc>(repository);
        ASSERT_TRUE(waitUntil([&] {
            return statusOf(*bloc) == AuthenticationStatus::unauthenticated;
        })) << snapshot;
        ASSERT_TRUE(waitUntil([&] { return !stored(PreferenceKeys::USER_TOKEN); })) << snapshot;
        EXPECT_TRUE(bloc->state().token.isEmpty());
    }
}

TEST_F(AuthenticationTest, IdleSignOutIsToldApartFromAButton)
{
    AuthenticationRepository repository;
    auto bloc = makeBloc<AuthenticationBloc>(repository);
    // Waiting for start-up to finish first means the statuses that follow come from the sign-in
    // and sign-out, not from restoring.
    ASSERT_TRUE(waitUntil([&] { return bloc->isStarted(); }));
    awaitTask(repository.logIn(QStringLiteral("2222")));
    ASSERT_TRUE(waitUntil([&] { return statusOf(*bloc) == AuthenticationStatus::authenticated; }));
    // A non-zero count, so that a reset during sign-out would show in the check below.
    bloc->setIdleCounter(59);
    bloc->add(AuthenticationLogoutRequested{true});
    ASSERT_TRUE(
        waitUntil([&] { return statusOf(*bloc) == AuthenticationStatus::unauthenticated; }));
    EXPECT_TRUE(bloc->state().isIdleLogout);
    EXPECT_EQ(bloc->idleCounter(), 59) << "the counter belongs to the idle timer";

    // A quick sign-in and sign-out take effect in the order they were made.
    awaitTask(repository.logIn(QStringLiteral("3333")));
    // Called on the repository without waiting for the bloc to show the sign-in. Were the two
    // handled in the wrong order, the bloc would end up authenticated.
    repository.logOut(false);
    // A fixed pump is used because the status may still be unauthenticated from the earlier
    // sign-out, and a wait for it could end at once.
    pumpEvents(50);
    EXPECT_EQ(statusOf(*bloc), AuthenticationStatus::unauthenticated);
    EXPECT_FALSE(bloc->state().isIdleLogout);
    EXPECT_FALSE(stored(PreferenceKeys::USER_TOKEN));
}

// Every line the process logs while it is installed.
class LogCapture
{
public:
    LogCapture()
    {
        // The lines are static and outlive an instance, so each capture starts by emptying them.
        // Use one capture at a time, since a second would clear the lines and overwrite the saved
        // handler.
        s_lines.clear();
        s_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(s_previous); }
    QString all() const { return s_lines.join(QLatin1Char('\n')); }

private:
    // Qt takes a plain function pointer, which is why the handler and its data are static.
    // Messages are kept here and not passed on to the previous handler.
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        s_lines.append(message);
    }
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

TEST_F(AuthenticationTest, PasswordsAndTokensNeverReachTheLog)
{
    // Declared first, so the bloc's start-up and its destruction are captured as well.
    LogCapture log;
    AuthenticationRepository repository;
    auto bloc = makeBloc<AuthenticationBloc>(repository);
    ASSERT_TRUE(waitUntil([&] { return bloc->isStarted(); }));
    EXPECT_THROW(awaitTask(repository.logIn(QStringLiteral("987654"))), LoginError);
    // A reply with status 200 whose token is a number takes the sign-in down a different failing
    // path from a refused password. The fault is cleared before the sign-in that has to succeed.
    terminal.server.setFault("POST", "/pos/login/", RouteFault::reply(200, Json{{"token", 5}}));
    EXPECT_THROW(awaitTask(repository.logIn(QStringLiteral("1111"))), LoginError);
    terminal.server.clearFaults();
    awaitTask(repository.logIn(QStringLiteral("2222")));
    ASSERT_TRUE(waitUntil([&] { return statusOf(*bloc) == AuthenticationStatus::authenticated; }));
    const QString token = bloc->state().token;
    // An empty token would make the search below meaningless, because every string contains the
    // empty string.
    ASSERT_FALSE(token.isEmpty());
    bloc->add(AuthenticationLogoutRequested{false});
    ASSERT_TRUE(
        waitUntil([&] { return statusOf(*bloc) == AuthenticationStatus::unauthenticated; }));
    pumpEvents(20);

    // Guards the checks that follow: with nothing captured, they would pass without proving
    // anything.
    EXPECT_FALSE(log.all().isEmpty()) << "the failed sign-ins are logged";
    // Covers the refused password, the one that met the malformed reply, the accepted one and the
    // token it earned.
    for (const QString &secret :
         {QStringLiteral("987654"), QStringLiteral("1111"), QStringLiteral("2222"), token})
        EXPECT_FALSE(log.all().contains(secret)) << secret.toStdString();
}

} // namespace
