// The handheld configuration screen: what it starts from, what "action.save" writes to the
// preference file and AppData, the dependent rows, and back.
#include "app/core/app_data.h"
#include "app/core/app_paths.h"
#include "app/view_mobile/common/custom_switch.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "app/widgets/snack_bar.h"
#include "tests/integration/handheld_setup/setup_fixture.h"

#include <QSettings>

using namespace brevane;
using namespace brevane::test;

namespace {

// Mai signed in on a connected handheld, the configuration screen opened from the side drawer.
class ConfigScreenTest : public HandheldSetup
{
protected:
    // Stores the connection and sign-in before start(), so the app comes up on the top screen
    // without anyone signing in by hand. Preferences a test wants the form to start from must be
    // saved before this call. Returns null if either screen does not appear. The wait for the
    // loaded state is not part of the result, so a caller that depends on the loaded list checks
    // for it itself.
    mobile::ConfigScreen *openConfig()
    {
        storeConnection();
        storeSignIn(QStringLiteral("3333"), "S003");
        start();
        if (!waitForOnly<mobile::TopScreen>())
            return nullptr;
        navigator().push(mobile::AppView::configScreen());
        auto *screen = pageAs<mobile::ConfigScreen>();
        if (screen)
            waitUntil([&] {
                return holds_alternative<GetMobileConfigLoaded>(screen->mobileConfigBloc().state());
            });
        return screen;
    }
    // Saves and waits until the screen has closed and the preferences are written.
    void save(mobile::ConfigScreen *screen)
    {
        click(screen->body()->saveButton());
        // An ASSERT here leaves only this helper, and the test goes on after it. The top screen
        // showing again proves the screen closed. The template key stands for the written
        // preferences, which works only while no test stores that key before saving.
        ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::TopScreen>() != nullptr; }));
        ASSERT_TRUE(
            waitUntil([&] { return storedBool(PreferenceKeys::IS_USE_TEMPLATE).has_value(); }));
    }
    // An empty result means the key was never written, which is different from a stored false. The
    // tests below rely on that difference.
    static std::optional<bool> storedBool(const QString &key)
    {
        return awaitTask(SharedPreferencesData::fetchBool(key));
    }
};

TEST_F(ConfigScreenTest, TheFormStartsFromAppDataAndOffersOnlyHandheldPrinters)
{
    AppData &data = AppData::instance();
    // Saved before the app starts, because the start carries these values from the preferences to
    // AppData and the form then shows them. IS_USE_TEMPLATE is left out on purpose for the check
    // of a switch without a stored value.
    awaitTask(SharedPreferencesData::saveMap(
        {{PreferenceKeys::MOBILE_POS_ID, QStringLiteral("M-7")},
         {PreferenceKeys::PRINTER_TYPE, QStringLiteral("3")},
         {PreferenceKeys::SPLIT_BILL, true},
         {PreferenceKeys::SUB_LANGUAGE, true},
         {PreferenceKeys::PRINT_PROMOTION, true},
         {PreferenceKeys::PROMOTION_TEMPLATE_ID, QStringLiteral("12")}}));
    mobile::ConfigScreen *screen = openConfig();
    ASSERT_TRUE(screen);
    mobile::ConfigBody *body = screen->body();
    EXPECT_EQ(data.mobilePosId, QStringLiteral("M-7"));
    EXPECT_EQ(body->mobilePosIdField()->text(), "M-7");
    // The stored type is a code of its own and not a place in this list: "3" is shown as "Cloud
    // Print", the second of two labels.
    EXPECT_EQ(body->printerTypeDropdown()->labels(), (QStringList{"Direct Ip", "Cloud Print"}));
    EXPECT_EQ(body->printerTypeDropdown()->currentText(), "Cloud Print");
    EXPECT_TRUE(body->splitBillSwitch()->value());
    EXPECT_FALSE(body->useTemplateSwitch()->value());
    // The row needs both the stored sub-language setting and a loaded language list, so it is
    // waited for before the labels are read.
    ASSERT_TRUE(waitUntil([&] { return body->languageRow()->isVisible(); }));
    EXPECT_EQ(body->languageDropdown()->labels().first(), "en");
    EXPECT_TRUE(body->templateIdRow()->isVisible());
    EXPECT_EQ(body->templateIdField()->text(), "12");
    // The copies field asks for a value, not for the printer's address.
    EXPECT_EQ(body->copiesField()->placeholderText(), QStringLiteral("Enter a value"));
    EXPECT_NE(body->copiesField()->placeholderText(), body->printerInfoField()->placeholderText());
    saveSetupShot(*frame, QStringLiteral("configuration"));

    // The dependent rows follow their switches at once.
    click(body->subLanguageSwitch());
    // Both switches started on from the stored values, so one click each turns them off and must
    // hide their rows.
    click(body->printPromotionSwitch());
    EXPECT_FALSE(body->languageRow()->isVisible());
    EXPECT_FALSE(body->templateIdRow()->isVisible());
}

TEST_F(ConfigScreenTest, SaveWritesEveryKeyAndAppDataThenCloses)
{
    mobile::ConfigScreen *screen = openConfig();
    ASSERT_TRUE(screen);
    mobile::ConfigBody *body = screen->body();
    body->mobilePosIdField()->setText(QStringLiteral("POS-M1"));
    // Index 1 is the second label. What gets saved for it is the code "3", as the table below
    // expects.
    body->printerTypeDropdown()->activated(1); // Cloud Print
    body->printerInfoField()->setText(QStringLiteral("192.168.0.30"));
    // Typed key by key so that the field's own filtering takes part: the "x" is dropped and "2" is
    // what gets saved.
    keyClicks(body->copiesField(), QStringLiteral("2x"));
    click(body->useTemplateSwitch());
    click(body->splitBillSwitch());
    click(body->subLanguageSwitch());
    ASSERT_TRUE(body->languageRow()->isVisible());
    click(body->printPromotionSwitch());
    // The switch was clicked on just before, so the row holding this field is shown while the keys
    // are sent.
    keyClicks(body->templateIdField(), QStringLiteral("45"));
    // Promotion printing off again: the typed template id is saved all the same.
    click(body->printPromotionSwitch());
    EXPECT_FALSE(body->templateIdRow()->isVisible());
    save(screen);
    // Searched in the whole frame, since the configuration screen has closed by now and the
    // message has to outlast it.
    const QList<SnackBar *> messages = frame->findChildren<SnackBar *>();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0]->text(),
              brevane::tr(QStringLiteral("clientNotification.saveSuccessfully")));

    struct Case
    {
        QString key;
        QVariant value;
    };
    const Case cases[] = {
        {PreferenceKeys::MOBILE_POS_ID, QStringLiteral("POS-M1")},
        {PreferenceKeys::PRINTER_TYPE, QStringLiteral("3")},
        {PreferenceKeys::PRINTER_INFORMATION, QStringLiteral("192.168.0.30")},
        {PreferenceKeys::SPLIT_BILL, true},
        {PreferenceKeys::NUMBER_COPIES_OF_RECEIPTs, QStringLiteral("2")},
        {PreferenceKeys::SUB_LANGUAGE, true},
        // Sub-language on without touching the list: its first language, as shown.
        {PreferenceKeys::LANGUAGE_APPLY, QStringLiteral("en")},
        {PreferenceKeys::PRINT_PROMOTION, false},
        {PreferenceKeys::PROMOTION_TEMPLATE_ID, QStringLiteral("45")},
        {PreferenceKeys::IS_USE_TEMPLATE, true},
    };
    for (const Case &c : cases) {
        const auto value = awaitTask(SharedPreferencesData::fetch(c.key));
        // Asks only whether the key is there, so PRINT_PROMOTION, saved as false, counts as
        // written. Its value is compared on the next line.
        ASSERT_TRUE(value) << c.key.toStdString();
        EXPECT_EQ(*value, c.value) << c.key.toStdString();
    }
    // The file and AppData are checked separately, because a save that reached only one of them
    // would leave the running app and its next start with different settings.
    const AppData &data = AppData::instance();
    EXPECT_EQ(data.mobilePosId, QStringLiteral("POS-M1"));
    EXPECT_EQ(data.printerType, QStringLiteral("3"));
    EXPECT_EQ(data.printerInformation, QStringLiteral("192.168.0.30"));
    EXPECT_TRUE(data.splitBill);
    EXPECT_EQ(data.numberCopiesOfReceipts, QStringLiteral("2"));
    EXPECT_TRUE(data.subLanguage);
    EXPECT_EQ(data.languageApply, QStringLiteral("en"));
    EXPECT_FALSE(data.printPromotion);
    EXPECT_EQ(data.promotionTemplateId, QStringLiteral("45"));
    EXPECT_TRUE(data.isUseTemplate);
}

TEST_F(ConfigScreenTest, AStoredTypeNotOfferedIsKeptAndNoLanguageWritesNone)
{
    awaitTask(
        SharedPreferencesData::saveMap({{PreferenceKeys::PRINTER_TYPE, QStringLiteral("1")},
                                        {PreferenceKeys::LANGUAGE_APPLY, QStringLiteral("ja")}}));
    // The language list cannot be loaded: no language is chosen on this screen.
    server.setFault("GET", "/pos/menu-supported-language/",
                    RouteFault::error(500, "internalServerError"));
    // openConfig() is not used here: it waits for the loaded state, while this test needs the
    // failed one, and AppData has to be changed between the steps.
    storeConnection();
    storeSignIn(QStringLiteral("3333"), "S003");
    // Emptied before the start, so the printer type checked at the end can only have come from the
    // preference file or the screen.
    AppData::instance().reset();
    start();
    ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    // Cleared again after the start, which may have filled it from the stored "ja". A value found
    // after the save would then have been put there by the screen.
    AppData::instance().languageApply.reset();
    navigator().push(mobile::AppView::configScreen());
    auto *screen = pageAs<mobile::ConfigScreen>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<GetMobileConfigFailed>(screen->mobileConfigBloc().state());
    }));
    // Any dialog the failed load opened is dismissed first, so that it does not stand between the
    // test and the switch.
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    click(screen->body()->subLanguageSwitch());
    // The switch is on, yet the row stays hidden because there is no list to choose from.
    EXPECT_FALSE(screen->body()->languageRow()->isVisible());
    save(screen);
    EXPECT_EQ(stored(PreferenceKeys::PRINTER_TYPE), QStringLiteral("1"));
    EXPECT_EQ(stored(PreferenceKeys::LANGUAGE_APPLY), QStringLiteral("ja")) << "not written";
    EXPECT_EQ(storedBool(PreferenceKeys::SUB_LANGUAGE), true);
    EXPECT_FALSE(AppData::instance().languageApply);
    EXPECT_EQ(AppData::instance().printerType, QStringLiteral("1"));
}

TEST_F(ConfigScreenTest, WithTheSecondLanguageOffNoLanguageIsWritten)
{
    mobile::ConfigScreen *screen = openConfig();
    ASSERT_TRUE(screen);
    // The list is loaded and its first language offered, while the switch stays off.
    ASSERT_FALSE(screen->body()->subLanguageSwitch()->value());
    // A precondition: with a language already in AppData, the last check could not tell whether
    // the save had set one.
    ASSERT_FALSE(AppData::instance().languageApply);
    save(screen);
    // Compared with false and not just tested, since an absent key would also pass a plain
    // EXPECT_FALSE.
    EXPECT_EQ(storedBool(PreferenceKeys::SUB_LANGUAGE), false);
    EXPECT_FALSE(stored(PreferenceKeys::LANGUAGE_APPLY));
    EXPECT_FALSE(AppData::instance().languageApply);
}

TEST_F(ConfigScreenTest, BackDiscardsTheChanges)
{
    mobile::ConfigScreen *screen = openConfig();
    ASSERT_TRUE(screen);
    screen->body()->mobilePosIdField()->setText(QStringLiteral("changed"));
    click(screen->body()->splitBillSwitch());
    click(screen->backButton());
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::TopScreen>() != nullptr; }));
    // Something that must not happen cannot be waited for, so a late write gets a little time to
    // show itself.
    pumpEvents(100);
    EXPECT_FALSE(stored(PreferenceKeys::MOBILE_POS_ID));
    // Tests that the key is absent. Even a stored false would fail here, because going back must
    // write nothing.
    EXPECT_FALSE(storedBool(PreferenceKeys::SPLIT_BILL));
    EXPECT_FALSE(AppData::instance().mobilePosId);
    EXPECT_FALSE(AppData::instance().splitBill);
}

} // namespace
