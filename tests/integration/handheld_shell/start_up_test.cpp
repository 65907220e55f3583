/*
 * Starts the handheld app against a test server and checks which page it settles on, what it asks
 * the server for and what it keeps in memory and in the preferences. What a test stores before
 * start() decides the outcome: no POS number leads to the set-up, a number to the staff sign-in,
 * and a stored sign-in to the top screen. Requests run asynchronously, so the tests wait for a
 * page, a request count or a dialog before reading the values that depend on it. The preferences
 * must be written before the app starts, since AppData is filled at that point.
 */
#include "app/view_mobile/login/user_login_screen.h"
#include "app/view_mobile/screens/setting/setting_screen.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "app/view_mobile/shell/splash_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"

namespace brevane::test {
namespace {

using StartUp = HandheldShell;

TEST_F(StartUp, NothingStoredShowsTheSplashThenTheSetUpAndAsksOnlyForTheFeatures)
{
    // The window is built here instead of through start(), so the splash checks run straight after
    // show() with no wait in between.
    frame = std::make_unique<mobile::MobileApp>();
    frame->resize(390, 844);
    frame->show();
    // Before anything has come back, the splash page is the only page.
    EXPECT_TRUE(pageAs<mobile::SplashScreen>());
    EXPECT_EQ(navigator().depth(), 1);
    saveShot(*frame, QStringLiteral("splash"), false);

    ASSERT_TRUE(waitForOnly<mobile::SettingScreen>());
    ASSERT_TRUE(waitUntil([&] { return count("GET", "/pos/features/") == 1; }));
    // These zeros are read once the set-up page is up and the features request has been counted,
    // not straight after show().
    EXPECT_EQ(count("GET", "/pos/"), 0u);
    EXPECT_EQ(count("GET", "/pos/system-variable/"), 0u);
    EXPECT_FALSE(AppData::instance().posNo.has_value());
}

TEST_F(StartUp, AStoredPosNumberDecidesBetweenTheSetUpAndTheStaffSignIn)
{
    struct Case
    {
        const char *posNo;
        bool signIn;
    };
    for (const Case &c : {Case{"", false}, Case{"01", true}}) {
        SCOPED_TRACE(c.posNo);
        // Saved before start(), which is when the stored number is read to choose the page.
        awaitTask(SharedPreferencesData::save(PreferenceKeys::POSNO, QString::fromLatin1(c.posNo)));
        start();
        if (c.signIn) {
            ASSERT_TRUE(waitForOnly<UserLoginScreen>());
        } else {
            ASSERT_TRUE(waitForOnly<mobile::SettingScreen>());
        }
        // The system variables follow the stored POS number, empty or not.
        EXPECT_TRUE(waitUntil([&] { return count("GET", "/pos/system-variable/") == 1; }));
        // Both rounds expect exactly one system-variable request, so the second needs an app and a
        // count that begin afresh.
        restart();
    }
}

TEST_F(StartUp, WithoutAMainCurrencyThePosRequestAsksForUsdAndAStoredSignInOpensTheTopScreen)
{
    // Here the main currency is left out, which is what makes the request fall back to USD; the
    // next test uses the default argument and reads VND back.
    storeConnection(false);
    storeSignIn(QStringLiteral("1111"), "S01");
    start();
    const bool top = waitForOnly<mobile::TopScreen>();
    ASSERT_TRUE(top) << page()->metaObject()->className() << " "
                     << toString(auth().state().status).toStdString();
    // The POS and system-variable holders ask at the same time: either may reach the server first.
    ASSERT_TRUE(waitUntil(
        [&] { return count("GET", "/pos/") == 1 && count("GET", "/pos/system-variable/") == 1; }));
    // last() can be dereferenced because the wait above has already seen one request on this
    // route.
    const RecordedRequest pos = *server.requests().last("GET", "/pos/");
    EXPECT_EQ(pos.queryItem("origin_currency"), "USD");
    EXPECT_EQ(pos.queryItem("pos_code"), "01");
    EXPECT_EQ(pos.queryItem("store_code"), "ST01");
    const RecordedRequest variables = *server.requests().last("GET", "/pos/system-variable/");
    EXPECT_EQ(variables.queryItem("posno"), "01");
}

TEST_F(StartUp, ThePreferencesFillAppDataAndEveryPosFetchSavesTheBrandAndFetchesTheFeatures)
{
    storeConnection();
    awaitTask(SharedPreferencesData::save(PreferenceKeys::SPLIT_BILL, true));
    awaitTask(SharedPreferencesData::save(PreferenceKeys::PRINTER_TYPE, QStringLiteral("0")));
    start();
    // A reference to the shared instance, not a copy, so the later brandNo check sees any change
    // made after the start.
    const AppData &data = AppData::instance();
    EXPECT_EQ(data.host, server.baseUrl());
    EXPECT_EQ(data.storeNo, QStringLiteral("ST01"));
    EXPECT_EQ(data.mainCurrency, QStringLiteral("VND"));
    EXPECT_TRUE(data.splitBill);
    EXPECT_FALSE(data.subLanguage);
    EXPECT_EQ(data.printerType, QStringLiteral("0"));
    EXPECT_FALSE(data.brandNo.has_value());

    // The start-up's own fetch, then its answer: the brand is kept and the features asked again.
    ASSERT_TRUE(waitUntil([&] { return count("GET", "/pos/features/") == 2; }));
    EXPECT_EQ(awaitTask(SharedPreferencesData::fetchString(PreferenceKeys::BRAND_NO)),
              QStringLiteral("B01"));
    // The value in AppData is the one read at start.
    EXPECT_FALSE(data.brandNo.has_value());

    // A fetch that another screen asks for does the same.
    awaitTask(SharedPreferencesData::save(PreferenceKeys::BRAND_NO, QStringLiteral("old")));
    // The stored brand was set to "old" just before, so reading "B01" below shows that this fetch
    // wrote it again. The features count moves from 2 to 3 for the same reason.
    mobile::App::instance().posBloc().add(
        GetPosInfoForMb{QStringLiteral("01"), QStringLiteral("ST01"), QStringLiteral("VND")});
    ASSERT_TRUE(waitUntil([&] { return count("GET", "/pos/features/") == 3; }));
    EXPECT_EQ(awaitTask(SharedPreferencesData::fetchString(PreferenceKeys::BRAND_NO)),
              QStringLiteral("B01"));

    // A failed fetch saves nothing and fetches nothing.
    awaitTask(SharedPreferencesData::save(PreferenceKeys::BRAND_NO, QStringLiteral("old")));
    server.setFault("GET", "/pos/", RouteFault::error(400, "posNotFound", Json::array({"09"})));
    mobile::App::instance().posBloc().add(
        GetPosInfoForMb{QStringLiteral("09"), QStringLiteral("ST01"), QStringLiteral("VND")});
    // The alert shows that the failure has been handled. Checked earlier, the unchanged count of 3
    // and the brand "old" would prove nothing.
    ASSERT_TRUE(
        waitUntil([&] { return !openDialogs(QStringLiteral("mobileConfirmDialog")).isEmpty(); }));
    EXPECT_EQ(count("GET", "/pos/features/"), 3u);
    EXPECT_EQ(awaitTask(SharedPreferencesData::fetchString(PreferenceKeys::BRAND_NO)),
              QStringLiteral("old"));
}

TEST_F(StartUp, TheEightHoldersAreMadeOnFirstUseInTheirOrderAndStay)
{
    storeConnection();
    start();
    mobile::App &app = mobile::App::instance();
    // The start alone makes six holders. posBloc() below returns one of them, while the settings
    // and reservation accessors append the seventh and eighth, in the order they are called.
    ASSERT_TRUE(waitUntil([&] { return app.created().size() == 6; }));
    PosBloc *pos = &app.posBloc();
    MobileSettingBloc *settings = &app.mobileSettingBloc();
    app.tablecheckBloc();
    EXPECT_EQ(app.created(),
              QStringList({"AuthenticationBloc", "HttpErrorBloc", "PosBloc", "AppFeatureBloc",
                           "SystemVariableBloc", "PushFcmCookingStatusBloc", "MobileSettingBloc",
                           "TablecheckBloc"}));
    // Comparing addresses shows that a second call hands back the same object, and the size of 8
    // that no further one was made.
    EXPECT_EQ(&app.posBloc(), pos);
    EXPECT_EQ(&app.mobileSettingBloc(), settings);
    EXPECT_EQ(app.created().size(), 8);
}

TEST_F(StartUp, PushReceptionIsSetUpWithTheBrokerAndBannersInTheHandheldWindow)
{
    storeConnection();
    mobile::MobileApp &app = start();
    // The cast turns the app's concrete object into the interface type, so both sides are compared
    // as the same kind of pointer.
    EXPECT_EQ(PushMessaging::instance(), static_cast<PushMessaging *>(app.pushMessaging()));
    EXPECT_EQ(LocalNotifications::instance(),
              static_cast<LocalNotifications *>(app.notifications()));
    // Initialisation finishes some time after start(), so the channel and the token request are
    // checked after this wait.
    ASSERT_TRUE(waitUntil([&] { return app.notifications()->isInitialized(); }));
    EXPECT_EQ(app.notifications()->channels().size(), 1);
    EXPECT_GE(count("POST", "/push/tokens/"), 1u);
}

} // namespace
} // namespace brevane::test
