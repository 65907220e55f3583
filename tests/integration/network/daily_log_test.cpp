/*
 * Makes staff logins fail, against a port without a listener and against the local store server,
 * then reads the day's log file back from disk. The fixture sets the API address and starts the
 * logger before a test body runs, so a body causes its failures first and calls logText()
 * afterwards. The text must hold the network and repository warnings but no typed password or
 * token.
 */
#include "app/core/clock.h"
#include "app/core/file_reader.h"
#include "app/core/logger.h"
#include "app/repositories/authentication_repository.h"
#include "app/repositories/user_repository.h"
#include "tests/support/network_test_support.h"
#include "tests/support/store_server/store_server.h"

#include <QFile>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// Failures met at run time are written to the day's log file as well as to the console.
class DailyLogTest : public ::testing::Test
{
protected:
    DailyLogTest()
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = server.baseUrl(); });
        Logger::setUp(currentLogFilePath());
    }
    ~DailyLogTest() override { Logger::shutDown(); }

    static QString logText()
    {
        // A file that cannot be opened gives an empty text, on which the EXPECT_TRUE searches fail
        // while the searches for secrets would pass.
        QFile file(currentLogFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TerminalEnv terminal;
    // Refers into terminal, which must stay declared above it because members are built in
    // declaration order.
    ScopedSettings &settings = terminal.settings;
    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};
    ErrorStreamProbe errors;
};

TEST_F(DailyLogTest, ARefusedConnectionIsLogged)
{
    // The probe is destroyed at the end of the block, which frees the port again, so a connection
    // to it is refused.
    quint16 closedPort;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    settings.config([&](FileReader::Settings &s) {
        s.apiBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(closedPort);
    });
    EXPECT_THROW(awaitTask(UserRepository().getUserByPassword(QStringLiteral("1111"))), LoginError);
    const QString text = logText();
    EXPECT_TRUE(text.contains(QStringLiteral("brevane.network warning: request failed: other 0 ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Connection refused"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("brevane.repositories warning: Staff lookup")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1111")));
}

TEST_F(DailyLogTest, ARefusedPasswordAndAnUndecodableReplyAreLoggedWithoutThePassword)
{
    EXPECT_THROW(awaitTask(UserRepository().getUserByPassword(QStringLiteral("987654"))),
                 LoginError);
    // Set after the first login, which needs the server's own 400 answer. This reply has status
    // 200 and a token but no staff, so the failure comes from reading the body.
    server.setFault("POST", "/pos/login/", RouteFault::reply(200, Json{{"token", "tk-secret"}}));
    EXPECT_THROW(awaitTask(UserRepository().getUserByPassword(QStringLiteral("1111"))), LoginError);

    const QString text = logText();
    EXPECT_TRUE(text.contains(QStringLiteral("brevane.network warning: request failed: "
                                             "badResponse 400")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "brevane.repositories warning: Staff lookup failed: staff: the reply holds no staff")))
        << text.toStdString();
    for (const char *secret : {"987654", "1111", "tk-secret"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret;
}

} // namespace
