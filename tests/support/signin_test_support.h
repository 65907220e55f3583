#pragma once

#include "app/application/authentication/authentication_bloc.h"
#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/repositories/authentication_repository.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "tests/support/network_test_support.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace brevane::test {

// The one authentication holder of the test program. Like the application's, it listens to the
// process-wide sign-in stream, which can be listened to once; it lives until the program ends.
AuthenticationBloc &appAuthentication();

// POS 01 of the demo store against a stand-in store server, English texts, nobody signed in.
class SignInTerminal
{
public:
    SignInTerminal();
    ~SignInTerminal();
    SignInTerminal(const SignInTerminal &) = delete;
    SignInTerminal &operator=(const SignInTerminal &) = delete;

    AuthenticationBloc &auth() { return appAuthentication(); }
    // Signs a staff member in through the sign-in stream, as the sign-in screens do.
    void signIn(const QString &password);
    void signOut();
    QString signedInCode();

    // The password dialog open now, if any.
    static QDialog *openDialog();
    // The sign-in requests the server received.
    std::vector<RecordedRequest> loginRequests()
    {
        return server.requests().matching("POST", "/pos/login/");
    }

    TerminalEnv env;
    ScopedSettings &settings = env.settings;
    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};
    ErrorStreamProbe errors;
};

} // namespace brevane::test
