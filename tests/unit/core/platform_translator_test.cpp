/*
 * Checks the platform override, the application paths, the translator, the event stream and the
 * manual clock, and then the real translation files. Platform and Translator hold state shared by
 * the whole program, so tests that change it put it back at the end. The translator tests work on
 * two small language files in a temporary folder. The last two tests read the source tree instead,
 * comparing the keys used in the code with the English file and the English keys with every other
 * language.
 */
#include "app/core/app_paths.h"
#include "app/core/event_stream.h"
#include "app/core/json_support.h"
#include "app/core/platform.h"
#include "app/core/translator.h"
#include "tests/support/test_env.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace brevane;

TEST(Platform, OverrideChoosesTheHandheld)
{
    EXPECT_TRUE(Platform::isDesktop());
    Platform::setOverride(PlatformKind::Android);
    EXPECT_TRUE(Platform::isHandheld());
    EXPECT_FALSE(Platform::isWindows());
    Platform::resetOverride();
    // The reset has to bring back the platform reported without an override, which these tests
    // expect to be Windows.
    EXPECT_TRUE(Platform::isWindows());
}

TEST(AppPaths, AppDataComesFromTheEnvironment)
{
    test::TempAppEnv env;
    EXPECT_EQ(AppPaths::brvDir(), env.brvDir());
    EXPECT_EQ(AppPaths::logDir(), env.brvDir() + QStringLiteral("/logs"));
    EXPECT_EQ(AppPaths::documentsDir(), env.documents());
}

class TranslatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.writeFile(QStringLiteral("tr/en.json"),
                      R"({"apiError":{"common":"Failed","args":"{} of {}"},"only.en":"English"})");
        // The Japanese file leaves out apiError.args and only.en, which lets a test see what a key
        // without a text gives.
        env.writeFile(QStringLiteral("tr/ja.json"), R"({"apiError":{"common":"失敗"}})");
        Translator::instance().setSearchPath(env.root() + QStringLiteral("/tr"));
    }
    void TearDown() override
    {
        // The translator is one shared instance, so the path is cleared and the texts loaded
        // again; otherwise later tests would still see the texts of this fixture.
        Translator::instance().setSearchPath({});
        Translator::instance().initialise();
    }
    test::TempAppEnv env;
};

TEST_F(TranslatorTest, PlaceholdersAreFilledInOrder)
{
    Translator::instance().initialise();
    EXPECT_EQ(tr(QStringLiteral("apiError.args"), {QStringLiteral("2"), QStringLiteral("5")}),
              QStringLiteral("2 of 5"));
    EXPECT_EQ(tr(QStringLiteral("apiError.common")), QStringLiteral("Failed"));
}

TEST_F(TranslatorTest, ChosenLanguageIsRememberedAndNotFilledFromEnglish)
{
    Translator::instance().initialise();
    EXPECT_EQ(Translator::instance().language(), QStringLiteral("en"));
    ASSERT_TRUE(Translator::instance().setLanguage(QStringLiteral("ja")));
    EXPECT_EQ(tr(QStringLiteral("apiError.common")), QStringLiteral("失敗"));
    // A key missing from the chosen language comes back as the key itself, even though the English
    // file has a text for it.
    EXPECT_EQ(tr(QStringLiteral("only.en")), QStringLiteral("only.en"));

    // Going to English and back shows that the latest choice is the one kept for the next
    // initialise.
    Translator::instance().setLanguage(QStringLiteral("en"));
    Translator::instance().setLanguage(QStringLiteral("ja"));
    Translator::instance().initialise(); // as at the next start
    EXPECT_EQ(Translator::instance().language(), QStringLiteral("ja"));
}

TEST_F(TranslatorTest, UnknownLanguageFallsBackToEnglish)
{
    // The call reports failure but must still leave English usable: this test never calls
    // initialise itself.
    EXPECT_FALSE(Translator::instance().setLanguage(QStringLiteral("xx")));
    EXPECT_EQ(Translator::instance().language(), QStringLiteral("en"));
    EXPECT_EQ(tr(QStringLiteral("apiError.common")), QStringLiteral("Failed"));
}

TEST(EventStream, ItemsWaitForTheListenerAndArriveInOrder)
{
    EventStream<int> stream;
    stream.add(1);
    stream.add(2);
    QList<int> seen;
    stream.listen([&](const int &v) { seen << v; });
    EXPECT_TRUE(seen.isEmpty()) << "delivery is queued, never inside add/listen";
    // Added while 1 and 2 are still waiting, so 3 must queue behind them and not overtake them.
    stream.add(3);
    ASSERT_TRUE(test::waitUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
}

TEST(ManualClock, TicksFireAsTimeAdvances)
{
    test::ManualClock clock;
    QObject context;
    int ticks = 0;
    // The returned handle controls the timer. In 2999 ms the periods end at 1000 and 2000, giving
    // 2 ticks, and one more millisecond completes the third. Once the handle is reset, another
    // 5000 ms add nothing.
    auto ticker = Clock::instance().startPeriodic(1000, &context, [&] { ++ticks; });
    clock.advance(2999);
    EXPECT_EQ(ticks, 2);
    clock.advance(1);
    EXPECT_EQ(ticks, 3);
    ticker.reset();
    clock.advance(5000);
    EXPECT_EQ(ticks, 3);
}

// Every text key the application asks for by name has an English text: a key without one would
// show on screen as the key itself.
TEST(Translations, EveryKeyAskedForInTheCodeHasAnEnglishText)
{
    Translator::instance().setSearchPath(QStringLiteral(BREVANE_SOURCE_DIR "/assets/translations"));
    Translator::instance().initialise();
    // Initialise brings back the language chosen last, which may be another one, and the lookups
    // below have to run against the English texts.
    ASSERT_TRUE(Translator::instance().setLanguage(QStringLiteral("en")));
    // Finds keys written as literals with at least one dot, also when a line break follows the
    // opening bracket. With arguments after the key it still matches, since the pattern ends at
    // the bracket that closes QStringLiteral. Keys put together at run time are not found.
    static const QRegularExpression asked(QStringLiteral(
        R"re(\btr\(\s*QStringLiteral\("([A-Za-z][A-Za-z0-9_]*(?:\.[A-Za-z0-9_]+)+)"\))re"));
    QStringList missing;
    QDirIterator files(QStringLiteral(BREVANE_SOURCE_DIR "/app"), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    int keys = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString source = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &m : asked.globalMatch(source)) {
            ++keys;
            if (!Translator::instance().contains(m.captured(1)))
                missing << file.fileName().section(QLatin1Char('/'), -2) + QLatin1Char(' ') +
                               m.captured(1);
        }
    }
    // If the folder or the pattern matched nothing, the list of missing keys would be empty and
    // the test would pass without checking anything.
    EXPECT_GT(keys, 100) << "the search found the keys";
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    Translator::instance().setSearchPath({});
    Translator::instance().initialise();
}

// Every language offered has a text for every English key: a missing one shows as its key.
TEST(Translations, EveryLanguageHasEveryEnglishKey)
{
    const QDir folder(QStringLiteral(BREVANE_SOURCE_DIR "/assets/translations"));
    // Flattens a language file into dotted names: {"apiError":{"common":"Failed"}} gives
    // apiError.common. Any value that is not an object ends a name, and an empty object adds none.
    const auto keysOf = [&](const QString &file) {
        QFile in(folder.filePath(file));
        // An ASSERT cannot be used here, because it returns without a value and this lambda
        // returns a list.
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        QStringList keys;
        // A std::function, because the lambda has to call itself by name for nested objects.
        std::function<void(const Json &, const QString &)> walk = [&](const Json &node,
                                                                      const QString &prefix) {
            for (const auto &[key, value] : node.items()) {
                const QString name = prefix.isEmpty()
                                         ? QString::fromStdString(key)
                                         : prefix + QLatin1Char('.') + QString::fromStdString(key);
                if (value.is_object())
                    walk(value, name);
                else
                    keys << name;
            }
        };
        walk(Json::parse(in.readAll().toStdString()), QString());
        return keys;
    };
    const QStringList english = keysOf(QStringLiteral("en.json"));
    for (const QString &file : folder.entryList({QStringLiteral("*.json")})) {
        if (file == QStringLiteral("en.json"))
            continue;
        const QStringList keys = keysOf(file);
        QStringList missing;
        // The comparison goes one way: a key that exists only in the other language is not
        // reported.
        for (const QString &key : english) {
            if (!keys.contains(key))
                missing << key;
        }
        EXPECT_TRUE(missing.isEmpty())
            << file.toStdString() << ": " << missing.join(QLatin1Char(' ')).toStdString();
    }
}
