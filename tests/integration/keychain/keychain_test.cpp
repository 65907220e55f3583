/*
 * Checks secret storage against a real system keychain: values are written, overwritten, read and
 * removed, and a token saved through the preferences lands there instead of in the preference
 * file. The fixture skips its tests without a session bus and clears any CredentialStore set
 * earlier, so no substitute left by another test answers.
 */
#include "app/core/app_paths.h"
#include "app/core/credential_store.h"
#include "app/core/keychain_credential_store.h"
#include "app/core/shared_preferences_data.h"
#include "tests/support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// Runs against the real system keychain: scripts/test starts it under its own session bus with
// a freshly unlocked keyring.
class SystemKeychain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "needs a session bus with an unlocked keyring (scripts/test runs it)";
        CredentialStore::setInstance(nullptr);
    }
};

TEST_F(SystemKeychain, KeepsReadsAndRemovesASecret)
{
    KeychainCredentialStore store(QStringLiteral("brv-integration-test"));
    const QString key = QStringLiteral("SECRET_KEY");
    test::awaitTask(store.write(key, QStringLiteral("first value")));
    // Writing an existing key again replaces its value; the check mark shows that text beyond
    // ASCII survives.
    test::awaitTask(store.write(key, QStringLiteral("second value ✓")));
    EXPECT_EQ(test::awaitTask(store.read(key)),
              std::optional<QString>(QStringLiteral("second value ✓")));

    test::awaitTask(store.remove(key));
    EXPECT_FALSE(test::awaitTask(store.read(key)).has_value());
    EXPECT_NO_THROW(test::awaitTask(store.remove(key))) << "removing twice is no error";
}

TEST_F(SystemKeychain, TheTokenGoesToTheKeychainNotToThePreferenceFile)
{
    test::TempAppEnv env;
    using P = SharedPreferencesData;
    test::awaitTask(P::save(PreferenceKeys::USER_TOKEN, QStringLiteral("tok-9f8e7d")));
    test::awaitTask(P::save(PreferenceKeys::HOST, QStringLiteral("http://10.0.0.2")));

    QFile file(AppPaths::openPreferences()->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes, so the token would be found under any key.
    EXPECT_FALSE(file.readAll().contains("tok-9f8e7d"));
    EXPECT_EQ(test::awaitTask(P::fetchString(PreferenceKeys::USER_TOKEN)),
              std::optional<QString>(QStringLiteral("tok-9f8e7d")));
    // A separate store object reads the token straight from the keychain, which shows where save()
    // put it.
    EXPECT_EQ(test::awaitTask(KeychainCredentialStore().read(PreferenceKeys::USER_TOKEN)),
              std::optional<QString>(QStringLiteral("tok-9f8e7d")));

    // clear() removes the token from the keychain but leaves the host address.
    test::awaitTask(P::clear());
    EXPECT_FALSE(test::awaitTask(P::fetch(PreferenceKeys::USER_TOKEN)).has_value());
    EXPECT_EQ(test::awaitTask(P::fetchString(PreferenceKeys::HOST)),
              std::optional<QString>(QStringLiteral("http://10.0.0.2")));
}

} // namespace
