// The host program run as a program (the host probe: the real host and application, reporting
// what it sees from inside) under the offscreen platform: where the window opens and at what
// scale, that its first paint already shows the first page, its title until the window-ready
// action, the arguments the application's entry receives, and how the program ends.
#include "runner/host_entry.h"
#include "runner/host_window.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace brevane {
namespace {

// What one run of the probe printed, and how it ended.
struct ProbeRun
{
    // A probe that never started leaves these defaults in place: not ended, CrashExit and -1, so
    // such a run cannot pass for a clean end with status 0.
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    // Standard output only, split into lines, while `output` holds both channels: first() and
    // all() thus never take a message on standard error for a report of the probe.
    QStringList lines;
    QString output;

    // The first line that starts with `prefix` (and a space), without the prefix; null if none.
    QString first(const QString &prefix) const
    {
        // The space belongs to the match, so "ready" finds "ready title=Brevane" and gives
        // "title=Brevane", but does not find a line whose first word merely begins with "ready".
        for (const QString &line : lines) {
            if (line.startsWith(prefix + QLatin1Char(' ')))
                return line.mid(prefix.size() + 1);
        }
        return {};
    }
    QStringList all(const QString &prefix) const
    {
        QStringList found;
        for (const QString &line : lines) {
            if (line.startsWith(prefix + QLatin1Char(' ')))
                found << line.mid(prefix.size() + 1);
        }
        return found;
    }
};

// Each test gets its own folder and store server, and the constructor has the configuration in
// place before the test body runs. A test then describes a screen with platformWithScreen(),
// passes the result to run(), and reads the finished ProbeRun.
class HostProgram : public ::testing::Test
{
protected:
    // EXPECT instead of ASSERT, because a fatal assertion returns from the function, which a
    // constructor does not allow. `env` and `server` are members, so both exist by the time this
    // body uses them.
    HostProgram()
    {
        QFile shipped(QStringLiteral(BREVANE_SOURCE_DIR "/assets/config.json"));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        QJsonObject config = QJsonDocument::fromJson(shipped.readAll()).object();
        config[QStringLiteral("API_BASE_URL")] = server.baseUrl();
        env.writeFile(QStringLiteral("appdata/brv/config.json"), QJsonDocument(config).toJson());
        QFile receipt(QStringLiteral(BREVANE_SOURCE_DIR "/assets/receipt_config.json"));
        EXPECT_TRUE(receipt.open(QIODevice::ReadOnly));
        env.writeFile(QStringLiteral("appdata/brv/receipt_config.json"), receipt.readAll());
    }

    // The offscreen platform with one screen of this size in device pixels and windows without
    // a frame (as on a kiosk display).
    QString platformWithScreen(QSize pixels)
    {
        // The DPI equals its base and the device pixel ratio is 1, so the screen adds no scaling
        // of its own and QT_SCALE_FACTOR alone sets the ratio in run().
        const QJsonObject screen{{"name", "probe"},
                                 {"x", 0},
                                 {"y", 0},
                                 {"width", pixels.width()},
                                 {"height", pixels.height()},
                                 {"logicalDpi", 96},
                                 {"logicalBaseDpi", 96},
                                 {"dpr", 1}};
        const QJsonObject platform{{"windowFrameMargins", false}, {"screens", QJsonArray{screen}}};
        // The file name is the same on each call, so a second call within a test describes the new
        // screen under the old path; the earlier run must have ended by then, as run() ensures by
        // waiting.
        const QString path =
            env.writeFile(QStringLiteral("offscreen.json"), QJsonDocument(platform).toJson());
        return QStringLiteral("offscreen:configfile=") + path;
    }

    // Blocks until the probe ends or is killed at the time limit. An empty `device` means the
    // till's layout.
    static ProbeRun run(const QString &platform, const QString &scale,
                        const QStringList &arguments = {}, const QString &device = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removed, not just left alone: a value inherited from the surrounding shell would turn a
        // till run into a handheld one.
        if (device.isEmpty())
            environment.remove(QStringLiteral("BREVANE_PLATFORM"));
        else
            environment.insert(QStringLiteral("BREVANE_PLATFORM"), device);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        // Inherited values of these two could also change the scale, and the expected native
        // coordinates would no longer follow from `scale`.
        environment.remove(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"));
        environment.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(BREVANE_HOST_PROBE_PROGRAM), arguments);
        ProbeRun result;
        if (!process.waitForStarted(10000))
            return result;
        // A few seconds on an idle machine; the bound leaves room for a loaded one and sanitizers.
        result.ended = process.waitForFinished(60000);
        // `ended` stays false although the kill does end the process, so a run over the limit
        // still fails. The second wait collects the process before its status and output are read.
        if (!result.ended) {
            process.kill();
            process.waitForFinished(5000);
        }
        result.status = process.exitStatus();
        result.exitCode = process.exitCode();
        // The channels are read apart, so `output` has all of standard output first and then
        // standard error, not the order in which they were written.
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        result.output = out + QString::fromUtf8(process.readAllStandardError());
        result.lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return result;
    }

    test::TempAppEnv env;
    test::StoreServer server;
};

TEST_F(HostProgram, OpensScaledShowsTheFirstPageAtOnceAndEndsWithZeroWhenClosed)
{
    // 2880x1620 device pixels at a ratio of 1.5: a screen of 1920x1080 logical pixels.
    const ProbeRun probe = run(platformWithScreen({2880, 1620}), QStringLiteral("1.5"));
    ASSERT_TRUE(probe.ended) << probe.output.toStdString();
    SCOPED_TRACE(probe.output.toStdString());

    // Native is logical times 1.5: position 10 becomes 15, 1280 becomes 1920 and 720 becomes 1080.
    EXPECT_EQ(probe.first("shown").toStdString(),
              "native=15,15,1920,1080 logical=10,10,1280,720 title=kvx_brv");
    EXPECT_TRUE(probe.all("paint-before-show").isEmpty());
    EXPECT_EQ(probe.first("first-paint").toStdString(), "page=TopScreen visible=1 inside=1");
    // The host's title stands until the window-ready action gives the frame's.
    const QStringList titles = probe.all("title");
    // Without this the loop below would pass on a run that reported no title at all. Only lines
    // marked ready=0 are held to the host's title; later ones may carry the frame's.
    ASSERT_FALSE(titles.isEmpty());
    for (const QString &title : titles) {
        if (title.startsWith(QStringLiteral("ready=0"))) {
            EXPECT_EQ(title.toStdString(), "ready=0 kvx_brv");
        }
    }
    EXPECT_EQ(probe.first("ready").toStdString(), "title=Brevane");
    // Closed by the window system as the user's close: the program ends, with status 0.
    EXPECT_EQ(probe.status, QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode, 0);
}

TEST_F(HostProgram, OnAHandheldOpensThePortraitViewWithTheHandheldFrameOnItsSplashPage)
{
    const ProbeRun probe =
        run(platformWithScreen({1920, 1080}), QStringLiteral("1"), {}, QStringLiteral("android"));
    ASSERT_TRUE(probe.ended) << probe.output.toStdString();
    SCOPED_TRACE(probe.output.toStdString());
    // At a ratio of 1 both geometries are equal, and the view ends at 10 + 844 = 854, within the
    // screen's 1080, so it is not shrunk. The title is the same before and after the window-ready
    // action.
    EXPECT_EQ(probe.first("shown").toStdString(),
              "native=10,10,390,844 logical=10,10,390,844 title=POS Mobile");
    EXPECT_EQ(probe.first("first-paint").toStdString(), "page=SplashScreen visible=1 inside=1");
    EXPECT_EQ(probe.first("ready").toStdString(), "title=POS Mobile");
    EXPECT_EQ(probe.status, QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode, 0);
}

TEST_F(HostProgram, WhereTheWindowDoesNotFitTheScreenItIsPlacedAndSizedToFit)
{
    struct Case
    {
        const char *name;
        QSize screen;
        const char *logical;
    };
    // On the 1280x720 display a window at 10 would end at 1290, so it moves to 0 and keeps its
    // size; on 1024x600 it must also shrink. Full HD leaves room for the wanted position.
    const Case cases[] = {
        {"a kiosk display of the window's own size", {1280, 720}, "0,0,1280,720"},
        {"a smaller display", {1024, 600}, "0,0,1024,600"},
        {"a full HD display", {1920, 1080}, "10,10,1280,720"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProbeRun probe = run(platformWithScreen(c.screen), QStringLiteral("1"));
        ASSERT_TRUE(probe.ended) << probe.output.toStdString();
        const QString shown = probe.first("shown");
        EXPECT_TRUE(shown.contains(QStringLiteral("logical=") + QLatin1String(c.logical)))
            << shown.toStdString();
        EXPECT_EQ(probe.exitCode, 0) << probe.output.toStdString();
    }
}

TEST_F(HostProgram, TheArgumentsReachTheApplicationsEntryAsUtf8WithoutTheProgramPath)
{
    const ProbeRun probe = run(platformWithScreen({1920, 1080}), QStringLiteral("1"),
                               {QStringLiteral("\u00e9"), QString()});
    // The probe prints the count and then each argument in hexadecimal, so the empty one shows
    // only as the trailing space. Splitting on newlines alone keeps that space.
    ASSERT_TRUE(probe.ended) << probe.output.toStdString();
    // "é" in UTF-8, then the empty argument.
    EXPECT_EQ(probe.first("arguments").toStdString(), "2 c3a9 ") << probe.output.toStdString();
    EXPECT_EQ(probe.exitCode, 0);
}

TEST_F(HostProgram, AConfigurationThatCannotBeReadEndsWithOneAndNoWindow)
{
    // Replaces the valid file the constructor wrote, so it has to come before the run.
    env.writeFile(QStringLiteral("appdata/brv/config.json"), "{ not json");
    const ProbeRun probe = run(platformWithScreen({1920, 1080}), QStringLiteral("1"));
    ASSERT_TRUE(probe.ended) << probe.output.toStdString();
    // A normal exit with status 1 tells a deliberate end from a crash, and the null result below
    // means that no "shown" line was printed.
    EXPECT_EQ(probe.status, QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode, 1) << probe.output.toStdString();
    EXPECT_TRUE(probe.first("shown").isNull()) << probe.output.toStdString();
    EXPECT_TRUE(probe.all("paint-before-show").isEmpty());
}

TEST(HostArguments, EachArgumentAfterTheProgramPathAsUtf8AndInvalidOnesEmpty)
{
    char program[] = "brevane";
    char accented[] = "caf\xc3\xa9";
    char empty[] = "";
    // The byte 0xff cannot occur in UTF-8. Such an argument becomes an empty string and is not
    // dropped, so the arguments after it would keep their positions.
    char invalid[] = "a\xff";
    char *argv[] = {program, accented, empty, invalid, nullptr};
    EXPECT_EQ(commandLineArguments(4, argv), (std::vector<std::string>{"caf\xc3\xa9", "", ""}));
    // A count of 1 is the program path alone; with a count of 0 the null array must not be read.
    EXPECT_TRUE(commandLineArguments(1, argv).empty());
    EXPECT_TRUE(commandLineArguments(0, nullptr).empty());
}

TEST(HostGeometry, AWindowThatDoesNotFitIsMovedAndShrunkIntoTheAvailableArea)
{
    struct Case
    {
        const char *name;
        QRect available;
        QRect expected;
    };
    const QRect wanted(10, 10, 1280, 720);
    // With the panel, y moves from 10 to 32 and the bottom edge at 752 stays above 1080, so the
    // height is kept. On the second screen x moves to 1920, and 1920 + 1280 = 3200 is exactly its
    // right edge. An empty area leaves the wanted geometry as it is.
    const Case cases[] = {
        {"fits: unchanged", {0, 0, 1920, 1080}, wanted},
        {"the same size as the screen", {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        {"a panel at the top", {0, 32, 1920, 1048}, {10, 32, 1280, 720}},
        {"a smaller screen", {0, 0, 1024, 600}, {0, 0, 1024, 600}},
        {"a second screen to the right", {1920, 0, 1280, 1024}, {1920, 10, 1280, 720}},
        {"no screen area known", {}, wanted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HostWindow::fittedGeometry(wanted, c.available), c.expected);
    }
}

} // namespace
} // namespace brevane
