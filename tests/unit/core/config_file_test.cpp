/*
 * Checks how the terminal's configuration is read, completed, checked, written back and saved. The
 * fixture keeps a defaults file and a desktop file in a temporary folder; a typical test edits a
 * complete configuration, writes it as the desktop file, starts the reader and then looks at the
 * JSON it returns, the settings it publishes or the file it leaves behind. The reader's settings,
 * its defaults path and the platform override are shared by the whole process, so the fixture
 * resets them around each test.
 */
#include "app/core/app_paths.h"
#include "app/core/file_reader.h"
#include "app/core/platform.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// A complete terminal configuration; tests remove or change keys from it.
Json fullConfig()
{
    return Json::parse(R"({
        "API_BASE_URL": "http://127.0.0.1:8000",
        "SECOND_DISPLAY_URL": "192.168.1.50",
        "POS_NO": "01",
        "STORE_ID": "S001",
        "MAIN_CURRENCY": "JPY",
        "ORDER_BY_HANDY": "HANDY",
        "API_GET_LATEST_VERSION": "",
        "URL_FTP_DOWNLOAD_LATEST_VERSION": "",
        "SCREEN_RESOLUTION": [{"width": 1280, "height": 720}],
        "NUMBER_OF_TABLE_ITEMS": 6,
        "TIME_INTERVAL": 15,
        "IDLE_TIME": 120,
        "TABLE_IS_OUTLET_MODE": false,
        "CHECK_TYPE_SOLD_OUT": "today",
        "USE_CASH_TYPE": true,
        "DATE_FORMAT": "yyyy/MM/dd",
        "DATE_TIME_FORMAT": "yyyy/MM/dd HH:mm",
        "LANGUAGE_SUPPORT": [{"languageCode": "ja", "flagImageName": "ja.jpg", "displayName": "Japanese"}],
        "SUB_LANGUAGE_APPLIED": null,
        "IS_SHOW_ON_SCREEN_KEYBOARD": false,
        "IS_SPLIT_BILL": true,
        "IS_MULTI_NATIONAL": false,
        "IS_ORDER_LIST_FIRST": false,
        "SECOND_DISPLAY": false
    })");
}

class ConfigFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FileReader::reset();
        Json defaults = fullConfig();
        // The defaults differ from fullConfig(), so a test can tell where a value came from: an
        // interval of 30 is from the defaults, one of 15 from the desktop file. One key is missing
        // here, so removing it from the desktop file leaves it in neither.
        defaults["TIME_INTERVAL"] = 30;
        defaults["SECOND_DISPLAY_URL"] = "10.0.0.9";
        defaults.erase("IS_MULTI_NATIONAL");
        FileReader::setDefaultConfigurationPath(
            env.writeFile(QStringLiteral("defaults/config.json"), dump(defaults)));
    }
    // The defaults path points into this test's temporary folder, so it must not outlive the test;
    // an empty path goes back to the built-in asset.
    void TearDown() override
    {
        FileReader::setDefaultConfigurationPath(QString());
        FileReader::reset();
        Platform::resetOverride();
    }

    // Indents with two spaces, unlike the reader's tabs, so a file the reader has rewritten can be
    // told from one it left alone.
    static QByteArray dump(const Json &j)
    {
        const std::string s = j.dump(2);
        return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
    }
    QString desktopFile() const { return env.brvDir() + QStringLiteral("/config.json"); }
    void writeDesktop(const Json &j) const
    {
        env.writeFile(QStringLiteral("appdata/brv/config.json"), dump(j));
    }
    void writeDesktopText(const QByteArray &text) const
    {
        env.writeFile(QStringLiteral("appdata/brv/config.json"), text);
    }
    QByteArray readBack(const QString &path) const
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    Json init() { return test::awaitTask(FileReader::initConfigDataFromExtFile()); }
    // The key a failing start-up names, or "" when it does not fail.
    std::string failingKey()
    {
        try {
            init();
        } catch (const ConfigFileError &e) {
            return e.key();
        }
        return "";
    }

    test::ScopedSettings settings;
    test::TempAppEnv env;
};

TEST_F(ConfigFile, MissingKeyComesFromTheDefaultsAndIsWrittenBackInTableOrder)
{
    Json config = fullConfig();
    config.erase("TIME_INTERVAL");
    // A null is a present key, so the value in the defaults must not replace it, unlike the erased
    // key above, which is filled in.
    config["SECOND_DISPLAY_URL"] = nullptr;
    config["LEGACY_SWITCH"] = true;
    writeDesktop(config);

    const Json returned = init();

    EXPECT_EQ(FileReader::settings()->timeInterval, 30);
    EXPECT_FALSE(FileReader::settings()->secondDisplayUrl.has_value())
        << "present keys keep their null";
    EXPECT_TRUE(returned.contains("LEGACY_SWITCH")) << "unknown keys stay in the returned map";
    EXPECT_EQ(returned["TIME_INTERVAL"], 30);

    const QByteArray written = readBack(desktopFile());
    const Json file = Json::parse(written.constData());
    EXPECT_EQ(file["TIME_INTERVAL"], 30);
    EXPECT_TRUE(file["SECOND_DISPLAY_URL"].is_null());
    EXPECT_FALSE(file.contains("LEGACY_SWITCH")) << "unknown keys leave the file";
    // TIME_INTERVAL was removed and filled in again, so merely appending it would put it last; the
    // file must follow the order of keys().
    QStringList order;
    for (auto it = file.begin(); it != file.end(); ++it)
        order << QString::fromStdString(it.key());
    EXPECT_EQ(order, FileReader::keys());
    EXPECT_EQ(order.size(), 24);
    // One tab per level of indentation.
    EXPECT_TRUE(written.startsWith("{\n\t\"API_BASE_URL\": "));
    EXPECT_TRUE(written.contains("\n\t\t{\n\t\t\t\"width\": 1280,"));
    EXPECT_FALSE(written.contains("  "));
    // Nothing but the file itself is left in the folder (the write goes through a renamed
    // temporary file).
    EXPECT_EQ(QDir(env.brvDir()).entryList(QDir::Files),
              QStringList{QStringLiteral("config.json")});
}

TEST_F(ConfigFile, OptionalValuesAndLists)
{
    Json config = fullConfig();
    config.erase("IS_MULTI_NATIONAL"); // absent from both files
    config["SCREEN_RESOLUTION"] =
        Json::parse(R"([{"width": 1366}, {"width": 1920, "height": 1080}])");
    writeDesktop(config);

    init();

    EXPECT_FALSE(FileReader::settings()->isMultiNational);
    EXPECT_EQ(FileReader::settings()->screenResolution.size(), 2);
    EXPECT_EQ(FileReader::settings()->screenResolution[0], (ScreenResolution{1366, 0}));
    ASSERT_EQ(FileReader::settings()->languageSupportInit.size(), 1);
    EXPECT_EQ(FileReader::settings()->languageSupportInit[0].languageCode, QStringLiteral("ja"));
    // The published list gains English after the file's own entry, while languageSupportInit keeps
    // what the file says: ja alone against ja, en.
    ASSERT_EQ(FileReader::settings()->languageSupport.size(), 2);
    EXPECT_EQ(FileReader::settings()->languageSupport[1].languageCode, QStringLiteral("en"));
    EXPECT_EQ(FileReader::settings()->isSplitBill, std::optional<bool>(true));
    EXPECT_EQ(FileReader::settings()->mainCurrency, std::optional<QString>(QStringLiteral("JPY")));

    const Json file = Json::parse(readBack(desktopFile()).constData());
    EXPECT_EQ(file["IS_MULTI_NATIONAL"], false);
    EXPECT_EQ(file["LANGUAGE_SUPPORT"].size(), 1u) << "English is not added to the file";
    EXPECT_EQ(file["SCREEN_RESOLUTION"][0], Json::parse(R"({"width": 1366, "height": 0})"));
}

struct BadValue
{
    const char *key;
    const char *json; // the value put under the key; "" removes the key from both files
    // The key the error must report; for a value inside a list it is a path such as
    // SCREEN_RESOLUTION[0].width, not the top-level key.
    const char *named;
};

class ConfigFileBadValue : public ConfigFile, public ::testing::WithParamInterface<BadValue>
{
};

TEST_P(ConfigFileBadValue, StopsTheStartUpNamingTheKey)
{
    const BadValue bad = GetParam();
    Json config = fullConfig();
    // A key missing from the desktop file alone would be filled from the defaults, so it is taken
    // out of both. The new defaults replace the file written by SetUp().
    if (std::string(bad.json).empty()) {
        config.erase(bad.key);
        Json defaults = fullConfig();
        defaults.erase(bad.key);
        FileReader::setDefaultConfigurationPath(
            env.writeFile(QStringLiteral("defaults/config.json"), dump(defaults)));
    } else {
        config[bad.key] = Json::parse(bad.json);
    }
    writeDesktop(config);
    // FAIL() returns from the test instead of throwing, so the handler below does not catch it. An
    // exception of another type leaves the body and fails the test as well.
    try {
        init();
        FAIL() << "the start-up went on";
    } catch (const ConfigFileError &e) {
        EXPECT_EQ(e.key(), bad.named);
        EXPECT_NE(std::string(e.what()).find(bad.named), std::string::npos) << e.what();
    }
    // With DATE_FORMAT as the bad key, IDLE_TIME is a good 120 in the file, yet the settings must
    // still show 0: the whole configuration has to be checked before any of it is published.
    EXPECT_EQ(FileReader::settings()->idleTime, 0)
        << "no value is taken from a configuration that fails";
}

// Values are not converted: "60" is no number, 60.5 no whole number, 1 no boolean and 12 no
// string. Optional settings are held to their type as well, as POS_NO and IS_SPLIT_BILL show, and
// null is refused for DATE_FORMAT though SECOND_DISPLAY_URL may have it.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigFileBadValue,
                         ::testing::Values(BadValue{"IDLE_TIME", R"("60")", "IDLE_TIME"},
                                           BadValue{"IDLE_TIME", "60.5", "IDLE_TIME"},
                                           BadValue{"DATE_FORMAT", "null", "DATE_FORMAT"},
                                           BadValue{"ORDER_BY_HANDY", "", "ORDER_BY_HANDY"},
                                           BadValue{"USE_CASH_TYPE", "1", "USE_CASH_TYPE"},
                                           BadValue{"SCREEN_RESOLUTION", R"({"width": 1})",
                                                    "SCREEN_RESOLUTION"},
                                           BadValue{"SCREEN_RESOLUTION", R"([{"width": "wide"}])",
                                                    "SCREEN_RESOLUTION[0].width"},
                                           BadValue{"LANGUAGE_SUPPORT", R"([{"displayName": "x"}])",
                                                    "LANGUAGE_SUPPORT[0].languageCode"},
                                           BadValue{"POS_NO", "12", "POS_NO"},
                                           BadValue{"IS_SPLIT_BILL", R"("yes")", "IS_SPLIT_BILL"}));

TEST_F(ConfigFile, UnreadableFilesStopTheStartUp)
{
    // The desktop never creates its configuration file.
    EXPECT_THROW(init(), ConfigFileError);
    EXPECT_FALSE(QFile::exists(desktopFile()));

    // Two kinds of broken file: text that ends too early, and valid JSON whose top level is a list
    // instead of an object.
    writeDesktopText("{ \"API_BASE_URL\": ");
    EXPECT_THROW(init(), ConfigFileError);
    writeDesktopText("[1, 2]");
    EXPECT_THROW(init(), ConfigFileError);
    EXPECT_EQ(readBack(desktopFile()), QByteArray("[1, 2]")) << "a broken file is left as it is";
}

TEST_F(ConfigFile, SettingsChangesAreSavedAndReadAtTheNextStart)
{
    writeDesktop(fullConfig());
    init();
    settings.config([&](FileReader::Settings &s) {
        s.posNo = QStringLiteral("07");
        s.isMultiNational = true;
    });
    test::awaitTask(FileReader::saveConfig());

    // Clears the settings in memory, so the values checked below can come only from the saved
    // file.
    FileReader::reset();
    init();
    EXPECT_EQ(FileReader::settings()->posNo, std::optional<QString>(QStringLiteral("07")));
    EXPECT_TRUE(FileReader::settings()->isMultiNational);
}

TEST_F(ConfigFile, HandheldStartsFromItsAssetThenKeepsItsOwnCopy)
{
    FileReader::setDefaultConfigurationPath(QString()); // the real default asset
    Platform::setOverride(PlatformKind::Android);
    init();
    const QString copy = QDir(AppPaths::customDevicePath()).filePath(QStringLiteral("config.json"));
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(desktopFile()));
    const Json first = Json::parse(readBack(copy).constData());
    EXPECT_EQ(first.size(), 24u);

    // The copy now differs from the asset, so an IDLE_TIME of 42 shows that the second start reads
    // the copy and does not write the asset over it.
    Json changed = first;
    changed["IDLE_TIME"] = 42;
    env.writeFile(QDir(env.root()).relativeFilePath(copy), dump(changed));
    FileReader::reset();
    init();
    EXPECT_EQ(FileReader::settings()->idleTime, 42);
}

TEST_F(ConfigFile, ShippedConfigurationsAreCompleteOnTheirOwn)
{
    FileReader::setDefaultConfigurationPath(QString());
    for (const char *asset : {":/assets/config/config.json", ":/assets/config.json"}) {
        SCOPED_TRACE(asset);
        // Without this, settings left by the first asset could satisfy the checks on the second.
        FileReader::reset();
        const QByteArray text = readBack(QString::fromLatin1(asset));
        const Json j = Json::parse(text.constData());
        QStringList keys;
        for (auto it = j.begin(); it != j.end(); ++it)
            keys << QString::fromStdString(it.key());
        EXPECT_EQ(keys, FileReader::keys());
        // Read with empty defaults: every required key is in the asset itself.
        env.writeFile(QStringLiteral("empty.json"), "{}");
        FileReader::setDefaultConfigurationPath(env.root() + QStringLiteral("/empty.json"));
        EXPECT_NO_THROW(FileReader::load(j));
        EXPECT_GT(FileReader::settings()->idleTime, 0);
        EXPECT_GT(FileReader::settings()->timeInterval, 0);
        EXPECT_FALSE(FileReader::settings()->screenResolution.isEmpty());
        FileReader::setDefaultConfigurationPath(QString());
    }
}

TEST(MergeJson, AddsOnlyMissingTopLevelKeys)
{
    // Only d is added. The null under a counts as present, and b and c show that objects and lists
    // are neither merged nor joined.
    Json target = Json::parse(R"({"a": null, "b": {"x": 1}, "c": [1]})");
    const Json defaults = Json::parse(R"({"a": 5, "b": {"y": 2}, "c": [2], "d": "new"})");
    mergeJson(target, defaults);
    EXPECT_EQ(target, Json::parse(R"({"a": null, "b": {"x": 1}, "c": [1], "d": "new"})"));
}

TEST_F(ConfigFile, CustomDeviceFilesAreCreatedEmptyAndReplacedWhole)
{
    // Reading a file that does not exist yet creates it and gives an empty text, not an error.
    EXPECT_EQ(test::awaitTask(FileReader::readFilesFromCustomDevicePath("receipt_footer.json")),
              QString());
    const QString path = QDir(AppPaths::customDevicePath()).filePath("receipt_footer.json");
    EXPECT_TRUE(QFile::exists(path));
    test::awaitTask(FileReader::writeFilesToCustomDevicePath("receipt_footer.json", "long text"));
    // The second text is shorter: written over the first without cutting it off, it would read
    // back as "shorttext".
    test::awaitTask(FileReader::writeFilesToCustomDevicePath("receipt_footer.json", "short"));
    EXPECT_EQ(test::awaitTask(FileReader::readFilesFromCustomDevicePath("receipt_footer.json")),
              QStringLiteral("short"));
}

} // namespace
