// The handheld's connection set-up screen against the stand-in store server: the host test, the
// lists asked from the tested host, the POS record and what is stored, finish, the number inputs
// and the reservation-service button.
#include "app/application/app_feature/app_feature_bloc.h"
#include "app/core/app_data.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/login/user_login_screen.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "tests/integration/handheld_setup/setup_fixture.h"

#include <QLabel>

using namespace brevane;
using namespace brevane::test;

namespace {

// Gives these tests a suite name of their own and adds no state. GoogleTest builds a new fixture
// object for each TEST_F, so the scanner factory is set anew before each test and cleared after
// it, once the shell has stopped.
class SettingScreenTest : public HandheldSetup
{
};

// Reads the outcome of the host test from the "mark" property of the label in the host row; the
// tests here meet none, testing, verified and broken. The label is looked up on each call, so the
// function can be polled inside waitUntil. The row must hold a label named testMark, as the result
// of findChild is used directly.
QString markOf(mobile::SettingScreen &screen)
{
    return screen.hostRow()
        ->findChild<QLabel *>(QStringLiteral("testMark"))
        ->property("mark")
        .toString();
}

// Before a host is verified there is nowhere to send a POS query, so each input behind the host
// test must be shut and the lists must not have been asked for.
TEST_F(SettingScreenTest, TheEmptyFormAsksNothingButTheTestAndKeepsItsInputsShut)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    saveSetupShot(*frame, QStringLiteral("empty_form"));
    EXPECT_FALSE(screen->posField()->isEnabled());
    EXPECT_FALSE(screen->storeField()->isEnabled());
    EXPECT_FALSE(screen->applyButton()->isEnabled());
    EXPECT_FALSE(screen->finishButton()->isEnabled());
    EXPECT_FALSE(screen->showsCurrency());
    EXPECT_EQ(screen->posNo(), "unknown");
    // A request sent late would go out only while the event loop runs. Without this pause the zero
    // counts below would merely show that nothing had been sent yet.
    pumpEvents(200);
    EXPECT_EQ(count("GET", "/pos/menu-supported-language/"), 0u);
    EXPECT_EQ(count("GET", "/pos/currency/"), 0u);
    // The path is matched whole, not as a prefix: openSetup has already seen a request for
    // /pos/features/, and this count must still be 0.
    EXPECT_EQ(count("GET", "/pos/"), 0u);
}

// Guards the order inside a successful test: HOST is stored first, then the lists are fetched.
// With the order turned round, the list requests would go to the server configured at start-up.
TEST_F(SettingScreenTest, ASuccessfulTestStoresTheHostBeforeTheListsAreAskedThere)
{
    // Another store server than the configured one: the lists can reach it only through the
    // stored HOST.
    StoreServer other{BREVANE_TEST_FIXTURES "/demo"};
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    // Drops what the shell asked the configured server during start-up, so the zero count further
    // down speaks only for the time after the host test.
    server.requests().clear();
    const QString host = other.baseUrl() + QStringLiteral("/api");
    // Returns once the host is verified and the mobile config is loaded, which is why the stored
    // HOST and the request counts can be read at once, with no further wait.
    ASSERT_TRUE(verifyHost(*screen, host));
    EXPECT_EQ(stored(PreferenceKeys::HOST), host);
    EXPECT_EQ(other.requests().count("GET", "/pos/check-connect/"), 1u);
    EXPECT_EQ(other.requests().count("GET", "/pos/menu-supported-language/"), 1u);
    EXPECT_EQ(other.requests().count("GET", "/pos/currency/"), 1u);
    EXPECT_EQ(count("GET", "/pos/currency/"), 0u) << "nothing went to the configured server";
    EXPECT_EQ(markOf(*screen), "verified");
    EXPECT_TRUE(screen->posField()->isEnabled());
    EXPECT_TRUE(screen->storeField()->isEnabled());
    EXPECT_TRUE(screen->applyButton()->isEnabled());
    // A verified host is not enough to finish; this button opens only after a POS record has been
    // applied.
    EXPECT_FALSE(screen->finishButton()->isEnabled());
    ASSERT_TRUE(screen->showsCurrency());
    EXPECT_EQ(screen->currencyDropdown()->labels(), (QStringList{"VND", "USD"}));
    // Nobody has picked a currency yet, but VND, index 0 of the two labels, already counts as
    // chosen and is also the text the dropdown shows.
    EXPECT_EQ(screen->chosenCurrency(), QStringLiteral("VND"));
    EXPECT_EQ(screen->currencyDropdown()->currentText(), "VND");
    saveSetupShot(*frame, QStringLiteral("verified_host"));
}

// Set-up comes before any sign-in, so the two list requests must carry no authorization header and
// must still be answered with 200.
TEST_F(SettingScreenTest, TheListsAreAnsweredToAHandheldNobodySignedInTo)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(verifyHost(*screen, hostAddress()));
    for (const char *path : {"/pos/menu-supported-language/", "/pos/currency/"}) {
        const auto request = server.requests().last("GET", path);
        ASSERT_TRUE(request) << path;
        EXPECT_FALSE(request->header("authorization")) << path;
        EXPECT_EQ(request->status, 200) << path;
    }
}

// A refused connection must end in the broken mark and leave no trace: nothing stored, nothing
// unlocked and no list asked for.
TEST_F(SettingScreenTest, AFailedTestShowsTheBrokenLinkAndKeepsTheInputsShut)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    // Nothing listens on port 1 of the loopback: the connection is refused at once.
    screen->hostField()->setText(QStringLiteral("http://127.0.0.1:1/api"));
    click(screen->testButton());
    ASSERT_TRUE(waitUntil([&] { return markOf(*screen) == "broken"; }));
    EXPECT_FALSE(screen->isHostVerified());
    EXPECT_FALSE(screen->posField()->isEnabled());
    EXPECT_FALSE(screen->applyButton()->isEnabled());
    // stored() gives an optional, so this checks that the key is absent, not that its text is
    // empty.
    EXPECT_FALSE(stored(PreferenceKeys::HOST));
    EXPECT_EQ(count("GET", "/pos/currency/"), 0u);
}

// The result of a host test belongs to the text that was sent. If the field has changed by the
// time the answer comes, even a 200 must neither verify the new text nor store it.
TEST_F(SettingScreenTest, AResultForAnAddressEditedMeanwhileChangesNothing)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    // Holds back the one answer for 400 ms, which leaves room to edit the field while the test is
    // still under way.
    server.setFault("GET", "/pos/check-connect/", RouteFault::delay(400).times(1));
    screen->hostField()->setText(hostAddress());
    click(screen->testButton());
    // The edit must come after the request has started; changing the text earlier would simply
    // test the other address.
    ASSERT_TRUE(waitUntil([&] { return markOf(*screen) == "testing"; }));
    saveSetupShot(*frame, QStringLiteral("testing_host"));
    screen->hostField()->setText(hostAddress() + QStringLiteral("/other"));
    // A status of 200 shows that the server has answered in full. The count is checked first, so
    // last() is read only when there is a request to read.
    ASSERT_TRUE(waitUntil([&] {
        return server.requests().count("GET", "/pos/check-connect/") == 1 &&
               server.requests().last("GET", "/pos/check-connect/")->status == 200;
    }));
    // The answer has left the server but may not have reached the screen. Running the loop on
    // gives a wrongly accepted result the time to show itself.
    pumpEvents(300);
    EXPECT_FALSE(screen->isHostVerified());
    EXPECT_FALSE(screen->posField()->isEnabled());
    EXPECT_FALSE(stored(PreferenceKeys::HOST)) << "the untested text is not stored";
    EXPECT_EQ(count("GET", "/pos/menu-supported-language/"), 0u);
}

TEST_F(SettingScreenTest, AnAddressWithoutSchemeIsRefusedAndNotTested)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    struct Case
    {
        const char *text;
        bool absolute;
    };
    const Case cases[] = {{"192.168.1.10:8080", false},           {"127.0.0.1:8080/api", false},
                          {"http://192.168.1.10:8080/api", true}, {"https://pos.example/api", true},
                          {"http://pos.example/api#top", false},  {"", false}};
    for (const Case &c : cases)
        EXPECT_EQ(mobile::SettingScreen::isAbsoluteUri(QString::fromUtf8(c.text)), c.absolute)
            << c.text;
    screen->hostField()->setText(QStringLiteral("192.168.1.10:8080"));
    click(screen->testButton());
    pumpEvents(200);
    EXPECT_EQ(screen->hostRow()->error(),
              brevane::tr(QStringLiteral("clientNotification.hostFormatInvalid")));
    // The format is checked before anything is sent, so the mark never reaches testing and the
    // server sees no request.
    EXPECT_EQ(markOf(*screen), "none");
    EXPECT_EQ(count("GET", "/pos/check-connect/"), 0u);
    screen->hostField()->clear();
    // One call is expected to leave an error on all three rows, not just on the first that fails,
    // and the host's format error gives way to the one for a missing host.
    EXPECT_FALSE(screen->validate());
    EXPECT_EQ(screen->hostRow()->error(),
              brevane::tr(QStringLiteral("clientNotification.hostRequired")));
    EXPECT_EQ(screen->posRow()->error(),
              brevane::tr(QStringLiteral("clientNotification.posNoRequired")));
    EXPECT_EQ(screen->storeRow()->error(),
              brevane::tr(QStringLiteral("clientNotification.storeNoRequired")));
}

TEST_F(SettingScreenTest, TheNumberInputsTakeDigitsOnly)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    // The two number fields are disabled until the host is verified, and a disabled field would
    // take no keys at all.
    ASSERT_TRUE(verifyHost(*screen, hostAddress()));
    for (QLineEdit *field : {screen->posField(), screen->storeField()}) {
        field->setFocus();
        // Of "0a1-b 2x" the digits 0, 1 and 2 get through, while the letters, the dash and the
        // space are dropped. The leading zero stays, as the value is text and not a number.
        keyClicks(field, QStringLiteral("0a1-b 2x"));
        EXPECT_EQ(field->text(), "012") << field->objectName().toStdString();
    }
}

// Follows the whole path: verified host, chosen currency, POS query, stored keys, the same values
// in AppData, and last the sign-in screen alone on the stack.
TEST_F(SettingScreenTest, ApplyStoresTheServersPosRecordAndFinishOpensTheSignIn)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(verifyHost(*screen, hostAddress()));
    // Index 1 is the second of VND and USD. Picking the one that is not preselected shows that the
    // choice itself is sent and stored, not a default.
    screen->currencyDropdown()->activated(1); // USD
    EXPECT_EQ(screen->chosenCurrency(), QStringLiteral("USD"));
    keyClicks(screen->posField(), QStringLiteral("01"));
    keyClicks(screen->storeField(), QStringLiteral("ST01"));
    EXPECT_EQ(screen->storeField()->text(), "01") << "letters cannot be typed";
    // The demo store's code has letters; a scanned code puts it in as it is.
    screen->storeField()->setText(QStringLiteral("ST01"));
    // Start-up has already asked for the features once. Without this clear the wait below for at
    // least one features request could be met by that old one, before the apply had stored
    // anything.
    server.requests().clear();
    click(screen->applyButton());
    ASSERT_TRUE(waitUntil([&] { return screen->finishButton()->isEnabled(); }));
    const auto request = server.requests().last("GET", "/pos/");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryItem("pos_code"), "01");
    EXPECT_EQ(request->queryItem("store_code"), "ST01");
    EXPECT_EQ(request->queryItem("origin_currency"), "USD");
    // The five keys are stored by the time the system variables and features are asked.
    ASSERT_TRUE(waitUntil([&] {
        return count("GET", "/pos/system-variable/") >= 1 && count("GET", "/pos/features/") >= 1;
    }));
    EXPECT_EQ(stored(PreferenceKeys::POSNO), QStringLiteral("01"));
    EXPECT_EQ(stored(PreferenceKeys::HOST), hostAddress());
    EXPECT_EQ(stored(PreferenceKeys::STORE_NO), QStringLiteral("ST01"));
    // The brand number is typed nowhere on the form, so the test asks only that one was stored,
    // and further down that AppData holds the same value.
    EXPECT_TRUE(stored(PreferenceKeys::BRAND_NO));
    EXPECT_EQ(stored(PreferenceKeys::MAIN_CURRENCY), QStringLiteral("USD"));
    const AppData &data = AppData::instance();
    EXPECT_EQ(data.posNo, QStringLiteral("01"));
    EXPECT_EQ(data.host, hostAddress());
    EXPECT_EQ(data.storeNo, QStringLiteral("ST01"));
    EXPECT_EQ(data.mainCurrency, QStringLiteral("USD"));
    EXPECT_EQ(data.brandNo, stored(PreferenceKeys::BRAND_NO));
    EXPECT_EQ(screen->posNo(), "01");
    EXPECT_TRUE(screen->isConnectApplied());

    saveSetupShot(*frame, QStringLiteral("applied"));
    click(screen->finishButton());
    EXPECT_TRUE(waitForOnly<UserLoginScreen>());
}

// The host, POS and store values are read from a form the user could still change. Locking it
// until the reply comes keeps the stored values equal to those the server was asked about.
TEST_F(SettingScreenTest, WhileTheAppliedPosIsAwaitedTheFormIsLockedAndOnlyWhatWasAppliedIsStored)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(verifyHost(*screen, hostAddress()));
    screen->posField()->setText(QStringLiteral("01"));
    screen->storeField()->setText(QStringLiteral("ST01"));
    // The 600 ms delay keeps the reply away long enough for the typing and the checks of the
    // locked form.
    server.setFault("GET", "/pos/", RouteFault::delay(600).times(1));
    click(screen->applyButton());
    ASSERT_TRUE(waitUntil([&] { return count("GET", "/pos/") == 1; }));
    // The waiter goes on typing while the reply is on its way: nothing takes it.
    screen->hostField()->setFocus();
    keyClicks(screen->hostField(), QStringLiteral("x"));
    // The host field is locked by being read-only, so it can hold the focus and still drop the
    // "x"; the store field and the apply button are disabled instead.
    EXPECT_EQ(screen->hostField()->text(), hostAddress());
    EXPECT_FALSE(screen->storeField()->isEnabled());
    EXPECT_FALSE(screen->applyButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return screen->isConnectApplied(); }));
    EXPECT_EQ(stored(PreferenceKeys::HOST), hostAddress());
    EXPECT_EQ(stored(PreferenceKeys::STORE_NO), QStringLiteral("ST01"));
    // Answered: the form is free again.
    EXPECT_FALSE(screen->hostField()->isReadOnly());
    EXPECT_TRUE(screen->applyButton()->isEnabled());
}

TEST_F(SettingScreenTest, AnUnknownPosGivesOneDialogAndFinishStaysShut)
{
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(verifyHost(*screen, hostAddress()));
    screen->posField()->setText(QStringLiteral("99"));
    screen->storeField()->setText(QStringLiteral("ST01"));
    click(screen->applyButton());
    ASSERT_TRUE(waitUntil([&] { return openDialogs().size() == 1; }));
    // The wait ends at the first dialog, so the loop runs on to catch a second one. The start-up
    // alert does not disturb the count, as openSetup has closed it.
    pumpEvents(300);
    EXPECT_EQ(openDialogs().size(), 1u);
    EXPECT_FALSE(screen->finishButton()->isEnabled());
    EXPECT_FALSE(screen->isConnectApplied());
    EXPECT_FALSE(stored(PreferenceKeys::POSNO));
    // The system variables are asked for only after a connection is applied, so a refused POS must
    // not lead to that request.
    EXPECT_EQ(count("GET", "/pos/system-variable/"), 0u);
    // The form can be corrected and applied again.
    EXPECT_FALSE(screen->hostField()->isReadOnly());
    EXPECT_TRUE(screen->applyButton()->isEnabled());
}

TEST_F(SettingScreenTest, TheReservationButtonFollowsItsFeatureAndOpensItsRoute)
{
    server.data().updateAll([](Json &data) {
        data["store"]["features"].push_back(Json{{"feature_id", "RESERVATION_SCREEN"},
                                                 {"feature_name", "Reservations"},
                                                 {"is_active", true},
                                                 {"mandatory", false}});
    });
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->registerRow()->shown(), nullptr) << "no store to ask the features of yet";
    ASSERT_TRUE(verifyHost(*screen, hostAddress()));
    screen->posField()->setText(QStringLiteral("01"));
    screen->storeField()->setText(QStringLiteral("ST01"));
    click(screen->applyButton());
    // The features come again with the applied connection.
    ASSERT_TRUE(waitUntil([&] { return screen->registerRow()->shown() != nullptr; }));
    ASSERT_TRUE(screen->registerButton()->isEnabled());
    saveSetupShot(*frame, QStringLiteral("applied_with_reservations"));
    click(screen->registerButton());
    // A depth of 2 means the route was pushed on top of the set-up screen, which stays below it to
    // go back to.
    ASSERT_TRUE(waitUntil([&] { return navigator().depth() == 2; }));
    EXPECT_EQ(navigator().currentRoute().name, mobile::Routes::registerTablecheck);
}

TEST_F(SettingScreenTest, TheReservationButtonHidesWithoutItsFeature)
{
    server.data().updateAll([](Json &data) {
        Json &features = data["store"]["features"];
        // erase returns the iterator after the removed entry, so only the other branch steps
        // forward. Stepping in both would skip the entry behind a removed one.
        for (auto it = features.begin(); it != features.end();) {
            if ((*it)["feature_id"] == "RESERVATION_SCREEN")
                it = features.erase(it);
            else
                ++it;
        }
    });
    mobile::SettingScreen *screen = openSetup();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(verifyHost(*screen, hostAddress()));
    screen->posField()->setText(QStringLiteral("01"));
    screen->storeField()->setText(QStringLiteral("ST01"));
    click(screen->applyButton());
    // The row is also empty before any features arrive, so a null check made too early would prove
    // nothing. Both the applied connection and the fetched features are awaited first.
    ASSERT_TRUE(waitUntil([&] {
        return screen->isConnectApplied() && holds_alternative<AppFeatureFetchSuccess>(
                                                 mobile::App::instance().appFeatureBloc().state());
    }));
    pumpEvents(50);
    EXPECT_EQ(screen->registerRow()->shown(), nullptr);
}

} // namespace
