/*
 * Runs the repositories for store settings, the server check, the second display ping and the
 * latest version against a local store server and a display simulator. A test prepares settings,
 * stored preferences or AppData, awaits a repository call and checks the result, often together
 * with the last request the server recorded. Failures also arrive at the error probe: tests that
 * expect a report use waitFor(), those that expect silence use settle().
 */
#include "app/core/app_data.h"
#include "app/core/file_reader.h"
#include "app/core/platform.h"
#include "app/core/shared_preferences_data.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/repositories/test_internet_repository.h"
#include "app/repositories/version_repository.h"
#include "tests/support/network_test_support.h"
#include "tests/support/second_display_simulator.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/unconnectable_port.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;
using namespace std::chrono_literals;

namespace {

// The system picks a free port, and the probe releases it on return. Nothing reserves the number
// afterwards, so callers use it right away.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

class RepositoryTest : public ::testing::Test
{
protected:
    TerminalEnv terminal;
    ScopedSettings &settings = terminal.settings;
    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};
    ErrorStreamProbe errors;
};

TEST_F(RepositoryTest, StoreAndPosCodesComeFromTheHandheldFirstThenTheConfiguration)
{
    // One const object serves the whole test, so the changed answers show that the codes are
    // looked up at the call and not kept from construction.
    const BasePosRepository base;
    EXPECT_EQ(base.getStoreNo(), "");
    EXPECT_EQ(base.getPosNo(), "");

    settings.config([&](FileReader::Settings &s) {
        s.storeId = QStringLiteral("ST01");
        s.posNo = QStringLiteral("01");
    });
    EXPECT_EQ(base.getStoreNo(), "ST01");
    EXPECT_EQ(base.getPosNo(), "01");

    // A handheld's stored numbers win over the configuration.
    AppData::instance().storeNo = QStringLiteral("ST09");
    AppData::instance().posNo = QStringLiteral("H3");
    EXPECT_EQ(base.getStoreNo(), "ST09");
    EXPECT_EQ(base.getPosNo(), "H3");
}

TEST_F(RepositoryTest, BrandIsTheStoredOneOrThatOfTheLastPosFetch)
{
    const BasePosRepository base;
    // The two sources differ when nothing is set: the stored brand is an empty string, while the
    // brand of the last fetch has no value at all.
    EXPECT_EQ(base.getBrandNo(true), QString(""));
    EXPECT_FALSE(base.getBrandNo(false));

    AppData::instance().brandNo = QStringLiteral("B07");
    // A null QString still counts as a value here. getBrandNo(false) then returns a string that
    // compares equal to an empty one, where it returned no value before.
    settings.repository([&](BasePosRepository::Settings &s) { s.currentBrandId = QString(); });
    EXPECT_EQ(base.getBrandNo(true), QString("B07"));
    EXPECT_EQ(base.getBrandNo(false), QString(""));
}

TEST_F(RepositoryTest, TableSettingsAlwaysHoldBothKeys)
{
    const BasePosRepository base;
    // Nothing has been saved yet, and both keys are still present with null, so a reader need not
    // test for a missing key.
    EXPECT_EQ(awaitTask(base.getSetting()).dump(), R"({"LIMIT_TIME":null,"CHANGE_TABLE":null})");

    awaitTask(SharedPreferencesData::save("LIMIT_TIME", 90));
    awaitTask(SharedPreferencesData::save("CHANGE_TABLE", true));
    EXPECT_EQ(awaitTask(base.getSetting()).dump(), R"({"LIMIT_TIME":90,"CHANGE_TABLE":true})");

    // Stored types are checked and not converted: the text "90" is refused although it reads as a
    // number.
    awaitTask(SharedPreferencesData::save("LIMIT_TIME", QStringLiteral("90")));
    EXPECT_THROW(awaitTask(base.getSetting()), SettingTypeError);
    // Puts a valid limit back so that the next exception can come from CHANGE_TABLE alone, where
    // the number 1 is not taken for true.
    awaitTask(SharedPreferencesData::save("LIMIT_TIME", 90));
    awaitTask(SharedPreferencesData::save("CHANGE_TABLE", 1));
    EXPECT_THROW(awaitTask(base.getSetting()), SettingTypeError);
}

TEST_F(RepositoryTest, ServerTestSendsNoTokenToTheAddressUnderTest)
{
    // A token has to be in the keychain, or the missing Authorization header checked below would
    // prove nothing.
    awaitTask(terminal.keychain.write("USER_TOKEN", QStringLiteral("tok-9")));
    TestInternetRepository repository;

    const auto reply = awaitTask(repository.testServerPos(server.baseUrl()));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->statusCode, 200);
    EXPECT_EQ(reply->data, (Json{{"status", "connected"}}));
    const RecordedRequest sent = server.requests().all().back();
    EXPECT_EQ(sent.path, "/api/pos/check-connect/");
    EXPECT_EQ(sent.query, "");
    EXPECT_FALSE(sent.header("Authorization"));
    EXPECT_TRUE(errors.settle().empty());
}

TEST_F(RepositoryTest, ServerTestFailuresAreReportedAndYieldNothing)
{
    TestInternetRepository repository;
    struct Case
    {
        const char *name;
        QString url;
        const char *message;
    };
    // Has to live until the loop ends, because its address is used by the second case.
    UnconnectablePort silent;
    server.setFault("GET", "/pos/check-connect/", RouteFault::error(403, "posNotRegistered"));
    // None of the cases throws to the caller. They differ in the reported message: a refused
    // connection gives the common error, a connection that never comes about gives the time-out,
    // and an error answered by the server gives that error's own key.
    const Case cases[] = {
        {"refused", QStringLiteral("http://127.0.0.1:%1").arg(closedPort()), "apiError.common"},
        {"no connection", silent.baseUrl(), "apiError.requestTimeout"},
        {"refused by the server", server.baseUrl() + "/api", "apiError.posNotRegistered"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the report of the previous case, so that the count of exactly one below belongs to
        // this case.
        errors.clear();
        // The 300 ms limit keeps the case without a connection short.
        EXPECT_FALSE(awaitTask(repository.testServerPos(c.url, 300ms)));
        const auto &items = errors.waitFor(1);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].message, c.message);
    }
}

TEST_F(RepositoryTest, PingsTheSecondDisplay)
{
    SecondDisplaySimulator display;
    TestInternetRepository repository;
    EXPECT_TRUE(awaitTask(repository.pingToSecondDisplayDevice("127.0.0.1", display.port())));
    // The simulator sees one connection that opens and closes again without a frame, so a ping
    // shows nothing on the display.
    EXPECT_TRUE(waitUntil([&] { return display.connectionsAccepted() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return display.connectionsOpen() == 0; }));
    EXPECT_TRUE(display.frames().empty());

    // A refused connection is an answer of false here, not an exception.
    EXPECT_FALSE(awaitTask(repository.pingToSecondDisplayDevice("127.0.0.1", closedPort())));
}

TEST_F(RepositoryTest, LatestVersionComesFromTheVersionServerWithoutToken)
{
    awaitTask(terminal.keychain.write("USER_TOKEN", QStringLiteral("tok-9")));
    // The version server has an address setting of its own, separate from apiBaseUrl.
    settings.config([&](FileReader::Settings &s) { s.apiGetLatestVersion = server.baseUrl(); });
    VersionRepository repository;

    const auto latest = awaitTask(repository.getLastestVersion());
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->appVersion, "1.4.0");
    EXPECT_EQ(latest->appType, "brv");
    EXPECT_TRUE(latest->isActive);
    const RecordedRequest sent = server.requests().all().back();
    EXPECT_EQ(sent.path, "/api/v2/master-tool/application/lastest/");
    // The call above named no application type, so "brv" is the default; the later call passes
    // "brv_handy" and gets another version record.
    EXPECT_EQ(sent.query, "app_type=brv");
    EXPECT_FALSE(sent.header("Authorization"));

    const auto handy = awaitTask(repository.getLastestVersion(QStringLiteral("brv_handy")));
    ASSERT_TRUE(handy);
    EXPECT_EQ(handy->appVersion, "2.0.1");
    EXPECT_TRUE(errors.settle().empty());
}

TEST_F(RepositoryTest, AnUnreadableVersionYieldsNothing)
{
    settings.config(
        [&](FileReader::Settings &s) { s.apiGetLatestVersion = server.baseUrl() + "/api"; });
    VersionRepository repository;

    // Unknown kind: the server's 404 is reported like any failed request.
    EXPECT_FALSE(awaitTask(repository.getLastestVersion(QStringLiteral("kiosk"))));
    ASSERT_EQ(errors.waitFor(1).size(), 1u);
    // The report is already there, so this second waitFor(1) finds its condition met.
    EXPECT_EQ(errors.waitFor(1)[0].message, "apiError.common");

    // A reply that is not a version record is only logged.
    errors.clear();
    server.data().set("versions", Json::parse(R"([{"id": 1, "app_name": "Brevane POS",
        "app_version": "1.5.0", "app_type": "brv", "index_version": 150,
        "download_link": "x", "is_active": true}])"));
    EXPECT_FALSE(awaitTask(repository.getLastestVersion()));
    // Replaces the answer of the version route with the array [1,2], which is valid JSON and a
    // successful reply but no object to read a version from.
    server.route("GET", "/v2/master-tool/application/lastest/", Access::Public,
                 [](const StoreRequest &, StoreServer &) {
                     return StoreReply::ok(Json{1, 2});
                 });
    EXPECT_FALSE(awaitTask(repository.getLastestVersion()));
    // The probe is not cleared between the two calls, so this one check covers both of them.
    EXPECT_TRUE(errors.settle().empty());
}

} // namespace
