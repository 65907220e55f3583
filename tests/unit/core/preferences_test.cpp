/*
 * Exercises the stored preferences and checks where each value ends up: the token in a credential
 * store, here an in-memory one, and ordinary keys in the preference file. Tests write through the
 * asynchronous save, saveMap and clear calls, wait for each one, then read back through fetch or
 * search the raw bytes of the file. The later tests load AppData from the preferences and check
 * free getter functions, which answer from the FileReader and ReceiptConfig settings on the
 * desktop and from AppData on a handheld. The store pointer, the file, AppData and the platform
 * override are shared by the whole process, so the fixture resets them around each test.
 */
#include "app/core/app_data.h"
#include "app/core/app_paths.h"
#include "app/core/credential_store.h"
#include "app/core/custom_exception.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/platform.h"
#include "app/core/platform_split_settings.h"
#include "app/core/shared_preferences_data.h"
#include "app/printing/receipt_config.h"
#include "app/printing/receipt_split_settings.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

using namespace brevane;
namespace K = brevane::PreferenceKeys;
using P = brevane::SharedPreferencesData;

namespace {

class Preferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The preference file's place is fixed for the whole process; start each test empty.
        AppPaths::openPreferences()->clear();
        // The process-wide pointer now refers to a member of this fixture. It is valid only while
        // the test object lives, which is why TearDown sets it back to nullptr.
        CredentialStore::setInstance(&keychain);
    }
    void TearDown() override
    {
        CredentialStore::setInstance(nullptr);
        AppPaths::openPreferences()->clear();
        // Tests assign AppData members directly, and the object outlives the fixture, so the next
        // test would see them without this reset.
        AppData::instance().reset();
        Platform::resetOverride();
    }

    // An empty optional means that nothing is stored under the key. Tests that use -> on the
    // result rely on a save made earlier in the same test.
    std::optional<QVariant> fetch(const QString &key) { return test::awaitTask(P::fetch(key)); }
    // Gives false when the value is refused. A failing credential store shows up as an exception
    // thrown out of the wait instead.
    bool save(const QString &key, const QVariant &value)
    {
        return test::awaitTask(P::save(key, value));
    }
    // Raw bytes let a test look for a text under whatever key it was written. A file that cannot
    // be opened gives an empty array, which contains nothing.
    QByteArray preferencesFile() const
    {
        QFile f(AppPaths::openPreferences()->fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Puts the FileReader and ReceiptConfig settings back when the fixture is destroyed, so
    // TearDown does not have to.
    test::ScopedSettings settings;
    test::TempAppEnv env;
    InMemoryCredentialStore keychain;
};

// A text-based QSettings format can hand a bool or a number back as a string, so typeId is checked
// as well as the converted value.
TEST_F(Preferences, ValuesKeepTheirTypeAcrossRuns)
{
    save(K::HOST, QStringLiteral("http://10.0.0.2:8000"));
    save(K::SPLIT_BILL, true);
    save(K::LIMIT_TIME, qint64(90));
    save(QStringLiteral("RATE"), 1.5);
    // The comma inside "b, c" must not act as a separator: two entries have to come back, not
    // three.
    save(QStringLiteral("LIST"), QStringList{QStringLiteral("a"), QStringLiteral("b, c")});
    save(QStringLiteral("ONE"), QStringList{QStringLiteral("only")});
    // The leading zero would be lost if the text were taken for a number: "0123" would return as
    // 123.
    save(QStringLiteral("DIGITS"), QStringLiteral("0123"));

    // Every reading goes to the file again (a fresh QSettings each time).
    EXPECT_EQ(fetch(K::HOST), QVariant(QStringLiteral("http://10.0.0.2:8000")));
    EXPECT_EQ(fetch(K::SPLIT_BILL)->typeId(), QMetaType::Bool);
    EXPECT_EQ(fetch(K::SPLIT_BILL)->toBool(), true);
    EXPECT_EQ(fetch(K::LIMIT_TIME)->typeId(), QMetaType::LongLong);
    EXPECT_EQ(fetch(K::LIMIT_TIME)->toLongLong(), 90);
    EXPECT_EQ(fetch(QStringLiteral("RATE"))->toDouble(), 1.5);
    EXPECT_EQ(fetch(QStringLiteral("LIST"))->toStringList(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b, c")}));
    EXPECT_EQ(fetch(QStringLiteral("ONE"))->toStringList(), QStringList{QStringLiteral("only")});
    EXPECT_EQ(fetch(QStringLiteral("DIGITS"))->typeId(), QMetaType::QString);
    EXPECT_EQ(test::awaitTask(P::fetchString(QStringLiteral("DIGITS"))),
              std::optional<QString>(QStringLiteral("0123")));
    EXPECT_FALSE(fetch(K::BRAND_NO).has_value());
}

TEST_F(Preferences, NoneOrAnUnsupportedTypeWritesNothing)
{
    // The refused saves need an earlier value to spare. Saving an invalid QVariant is not a way to
    // remove a key: "ja" is still there afterwards.
    save(K::LANGUAGE_APPLY, QStringLiteral("ja"));
    EXPECT_FALSE(save(K::LANGUAGE_APPLY, QVariant()));
    EXPECT_FALSE(save(K::LANGUAGE_APPLY, QVariant(QDate(2026, 1, 1))));
    EXPECT_EQ(fetch(K::LANGUAGE_APPLY), QVariant(QStringLiteral("ja")));
}

TEST_F(Preferences, TheTokenLivesOnlyInTheCredentialStore)
{
    save(K::HOST, QStringLiteral("h"));
    save(K::POSNO, QStringLiteral("01"));
    // One call carries an ordinary key and the token, so the choice of store has to be made for
    // each key and not once for the whole map.
    test::awaitTask(P::saveMap({{K::STORE_NO, QStringLiteral("S1")},
                                {K::USER_TOKEN, QStringLiteral("secret-token-123")}}));

    EXPECT_TRUE(keychain.contains(K::USER_TOKEN));
    EXPECT_FALSE(preferencesFile().contains("secret-token-123"));
    EXPECT_FALSE(preferencesFile().contains("USER_TOKEN"));
    EXPECT_EQ(fetch(K::USER_TOKEN), QVariant(QStringLiteral("secret-token-123")));

    // clear is not a wipe of everything: the token goes from the credential store, while HOST,
    // POSNO and STORE_NO stay.
    test::awaitTask(P::clear());
    EXPECT_FALSE(fetch(K::USER_TOKEN).has_value());
    EXPECT_FALSE(keychain.contains(K::USER_TOKEN));
    EXPECT_EQ(fetch(K::HOST), QVariant(QStringLiteral("h")));
    EXPECT_EQ(fetch(K::POSNO), QVariant(QStringLiteral("01")));
    EXPECT_EQ(fetch(K::STORE_NO), QVariant(QStringLiteral("S1")));
}

TEST_F(Preferences, APlainTokenFromAnEarlierInstallationMovesToTheCredentialStore)
{
    // Written straight to the file, past save, to set up the old state. The fetch that follows
    // does the move: it returns the value, puts it in the credential store and takes it out of the
    // file.
    AppPaths::openPreferences()->setValue(K::USER_TOKEN, QStringLiteral("old-token"));
    EXPECT_EQ(fetch(K::USER_TOKEN), QVariant(QStringLiteral("old-token")));
    EXPECT_TRUE(keychain.contains(K::USER_TOKEN));
    EXPECT_FALSE(preferencesFile().contains("old-token"));
}

TEST_F(Preferences, AFailingKeychainNeverFallsBackToThePlainFile)
{
    // While the store fails, saving the token throws but fetching it just reports no value.
    keychain.setFailing(true);
    EXPECT_THROW(save(K::USER_TOKEN, QStringLiteral("tok")), CredentialStoreError);
    EXPECT_FALSE(preferencesFile().contains("tok"));
    EXPECT_FALSE(fetch(K::USER_TOKEN).has_value());
}

TEST_F(Preferences, AppDataIsFilledFromThePreferences)
{
    test::awaitTask(P::saveMap({{K::HOST, QStringLiteral("http://h")},
                                {K::POSNO, QStringLiteral("02")},
                                {K::MAIN_CURRENCY, QStringLiteral("JPY")},
                                {K::SUB_LANGUAGE, true},
                                {K::PROMOTION_TEMPLATE_ID, QStringLiteral("5")}}));
    // Text members stay empty optionals when their key is absent, whereas booleans become false.
    // The template id is still text here; getPromotionTemplateId turns it into a number.
    test::awaitTask(AppData::instance().loadFromPreferences());
    const AppData &d = AppData::instance();
    EXPECT_EQ(d.host, std::optional<QString>(QStringLiteral("http://h")));
    EXPECT_EQ(d.posNo, std::optional<QString>(QStringLiteral("02")));
    EXPECT_EQ(d.mainCurrency, std::optional<QString>(QStringLiteral("JPY")));
    EXPECT_TRUE(d.subLanguage);
    EXPECT_FALSE(d.splitBill) << "absent booleans are false";
    EXPECT_FALSE(d.storeNo.has_value());
    EXPECT_EQ(d.promotionTemplateId, std::optional<QString>(QStringLiteral("5")));
}

TEST_F(Preferences, SplitGettersOnTheDesktopReadTheConfigurationFiles)
{
    // Values on the handheld side must not leak into the desktop's answers.
    AppData::instance().mainCurrency = QStringLiteral("VND");
    AppData::instance().splitBill = true;
    AppData::instance().printPromotion = true;

    // This test has not configured anything yet, so these are the defaults. Had AppData been
    // asked, the currency would be "VND" and the split bill true.
    EXPECT_EQ(getMainCurrency(), QStringLiteral("USA"));
    EXPECT_FALSE(isSplitBill());
    EXPECT_FALSE(isMultiNational());
    EXPECT_FALSE(getSubLanguage().has_value());
    EXPECT_FALSE(isCheckBillMode());
    EXPECT_FALSE(isPrintPromotion());
    EXPECT_EQ(getPromotionTemplateId(), 0);

    settings.config([&](FileReader::Settings &s) {
        s.mainCurrency = QStringLiteral("JPY");
        s.isSplitBill = true;
        s.isMultiNational = true;
        s.subLanguageApplied = QStringLiteral("en");
    });
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.isCheckBillMode = true;
        s.printPromotion = true;
        s.promotionTemplateId = 12;
    });
    EXPECT_EQ(getMainCurrency(), QStringLiteral("JPY"));
    EXPECT_TRUE(isSplitBill());
    EXPECT_TRUE(isMultiNational());
    EXPECT_EQ(getSubLanguage(), std::optional<QString>(QStringLiteral("en")));
    EXPECT_TRUE(isCheckBillMode());
    EXPECT_TRUE(isPrintPromotion());
    EXPECT_EQ(getPromotionTemplateId(), 12);
}

TEST_F(Preferences, SplitGettersOnAHandheldReadAppData)
{
    settings.config([&](FileReader::Settings &s) {
        s.mainCurrency = QStringLiteral("JPY");
        s.isSplitBill = true;
    });
    settings.receipt([&](ReceiptConfig::Settings &s) { s.isCheckBillMode = true; });
    Platform::setOverride(PlatformKind::Android);

    // The "JPY" and split bill configured above are ignored, and AppData is still empty, so the
    // defaults answer.
    EXPECT_EQ(getMainCurrency(), QStringLiteral("USA"));
    // With no sub language a handheld gives a filled optional that holds an empty string, while
    // the desktop gives an empty optional.
    EXPECT_EQ(getSubLanguage(), std::optional<QString>(QString()));
    EXPECT_FALSE(isSplitBill());
    EXPECT_FALSE(isCheckBillMode()) << "never on a handheld";
    EXPECT_EQ(getPromotionTemplateId(), 0);

    AppData &d = AppData::instance();
    d.mainCurrency = QStringLiteral("VND");
    d.languageApply = QStringLiteral("ja");
    d.subLanguage = true;
    d.splitBill = true;
    d.printPromotion = true;
    d.promotionTemplateId = QStringLiteral("3");
    Platform::setOverride(PlatformKind::IOS);
    EXPECT_EQ(getMainCurrency(), QStringLiteral("VND"));
    EXPECT_EQ(getSubLanguage(), std::optional<QString>(QStringLiteral("ja")));
    EXPECT_TRUE(isMultiNational());
    EXPECT_TRUE(isSplitBill());
    EXPECT_TRUE(isPrintPromotion());
    EXPECT_EQ(getPromotionTemplateId(), 3);

    // Absent and malformed ids are kept apart: no id gave 0 and "3" gave 3, but text that is not a
    // number throws.
    d.promotionTemplateId = QStringLiteral("three");
    EXPECT_THROW(getPromotionTemplateId(), CustomException);
}

} // namespace
