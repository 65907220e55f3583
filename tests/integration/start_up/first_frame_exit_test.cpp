#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <ostream>

namespace brevane {
namespace {

// The shipped configuration with the store server at `baseUrl`, and the shipped receipt settings,
// in the program's configuration folder.
void writeProgramConfig(const test::TempAppEnv &env, const QString &baseUrl)
{
    QFile shipped(QStringLiteral(BREVANE_SOURCE_DIR "/assets/config.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QJsonObject config = QJsonDocument::fromJson(shipped.readAll()).object();
    config[QStringLiteral("API_BASE_URL")] = baseUrl;
    env.writeFile(QStringLiteral("appdata/brv/config.json"), QJsonDocument(config).toJson());
    QFile receipt(QStringLiteral(BREVANE_SOURCE_DIR "/assets/receipt_config.json"));
    ASSERT_TRUE(receipt.open(QIODevice::ReadOnly));
    env.writeFile(QStringLiteral("appdata/brv/receipt_config.json"), receipt.readAll());
    ASSERT_TRUE(QFile::exists(env.brvDir() + QStringLiteral("/config.json")));
}

// The program's environment: the offscreen platform, the till's layout or the handheld's.
QProcessEnvironment programEnvironment(bool handheld)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (handheld)
        environment.insert(QStringLiteral("BREVANE_PLATFORM"), QStringLiteral("android"));
    else
        environment.remove(QStringLiteral("BREVANE_PLATFORM"));
    return environment;
}

// A port on loopback that nothing listens on.
QString unusedBaseUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

struct FirstFrameCase
{
    const char *name;
    bool storeServer; // a stand-in store server answers, or nothing listens
    bool handheld;    // the handheld's portrait window instead of the till's
};

void PrintTo(const FirstFrameCase &value, std::ostream *out)
{
    *out << value.name;
}

class FirstFrameExit : public ::testing::TestWithParam<FirstFrameCase>
{
};

// The start-up measurement runs the program until its first frame: it must end on its own,
// cleanly and soon, whatever the top screen shows.
TEST_P(FirstFrameExit, TheProgramEndsWithStatusZeroAfterItsFirstFrame)
{
    test::TempAppEnv env;
    std::unique_ptr<test::StoreServer> server;
    if (GetParam().storeServer)
        server = std::make_unique<test::StoreServer>();

    ASSERT_NO_FATAL_FAILURE(writeProgramConfig(env, server ? server->baseUrl() : unusedBaseUrl()));

    QProcessEnvironment environment = programEnvironment(GetParam().handheld);
    environment.insert(QStringLiteral("BREVANE_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer took;
    took.start();
    run.start(QStringLiteral(BREVANE_RUNNER_PROGRAM), {});
    ASSERT_TRUE(run.waitForStarted(10000)) << run.errorString().toStdString();
    // A few seconds on an idle machine; the bound leaves room for a loaded one and sanitizers.
    const bool ended = run.waitForFinished(30000);
    if (!ended) {
        run.kill();
        run.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "still running after " << took.elapsed() << " ms:\n"
                       << run.readAll().toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Start, FirstFrameExit,
                         ::testing::Values(FirstFrameCase{"WithoutStoreServer", false, false},
                                           FirstFrameCase{"WithStoreServer", true, false},
                                           FirstFrameCase{"HandheldWithoutStoreServer", false,
                                                          true},
                                           FirstFrameCase{"HandheldWithStoreServer", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct SignalEndCase
{
    const char *name;
    bool handheld;
    int signal;
};

void PrintTo(const SignalEndCase &value, std::ostream *out)
{
    *out << value.name;
}

class ProgramEndedBySignal : public ::testing::TestWithParam<SignalEndCase>
{
};

// The program's own start-up installs its handling of SIGTERM and SIGINT, on either layout: sent
// one once its frame is up, the program closes as "Exit Pos" closes it, with status 0 (the till's
// log says why), instead of being killed by the signal.
TEST_P(ProgramEndedBySignal, ClosesWithStatusZero)
{
    test::TempAppEnv env;
    test::StoreServer server;
    ASSERT_NO_FATAL_FAILURE(writeProgramConfig(env, server.baseUrl()));
    if (GetParam().handheld) {
        // A handheld set up for this store server: its stored address, in its preferences.
        QSettings preferences(env.root() + QStringLiteral("/config/brv/brevane.ini"),
                              QSettings::IniFormat);
        preferences.setValue(QStringLiteral("HOST"), server.baseUrl() + QStringLiteral("/api"));
        preferences.setValue(QStringLiteral("types/HOST"), QStringLiteral("text"));
    }
    QProcess run;
    run.setProcessEnvironment(programEnvironment(GetParam().handheld));
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(BREVANE_RUNNER_PROGRAM), {});
    ASSERT_TRUE(run.waitForStarted(10000)) << run.errorString().toStdString();
    // The frame's first page asks the store server: the application's start-up is over.
    const bool asked = test::waitUntil([&] { return server.requests().size() > 0; }, 30000);
    if (!asked)
        run.kill();
    ASSERT_TRUE(asked) << run.readAll().toStdString();
    ASSERT_EQ(::kill(pid_t(run.processId()), GetParam().signal), 0);
    const bool ended = run.waitForFinished(30000);
    if (!ended) {
        run.kill();
        run.waitForFinished(5000);
    }
    const std::string output = run.readAll().toStdString();
    ASSERT_TRUE(ended) << "still running after the signal:\n" << output;
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit) << "killed by the signal:\n" << output;
    EXPECT_EQ(run.exitCode(), 0) << output;
    if (GetParam().handheld)
        return; // the handheld keeps no log
    QString log;
    for (const QFileInfo &file :
         QDir(env.brvDir() + QStringLiteral("/logs")).entryInfoList(QDir::Files)) {
        QFile day(file.absoluteFilePath());
        if (day.open(QIODevice::ReadOnly))
            log += QString::fromUtf8(day.readAll());
    }
    EXPECT_TRUE(log.contains(QStringLiteral("the program is ended by a signal")))
        << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Start, ProgramEndedBySignal,
                         ::testing::Values(SignalEndCase{"TillBySigterm", false, SIGTERM},
                                           SignalEndCase{"TillBySigint", false, SIGINT},
                                           SignalEndCase{"HandheldBySigterm", true, SIGTERM},
                                           SignalEndCase{"HandheldBySigint", true, SIGINT}),
                         [](const auto &info) { return std::string(info.param.name); });

// The print service's client library brings its TLS, Kerberos and service discovery libraries
// with it; the program loads it only when an installed printer is first used, not at start.
TEST(ProgramStart, DoesNotLoadThePrintServiceLibrary)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The dynamic loader lists what it would load and ends before the program runs.
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(BREVANE_RUNNER_PROGRAM), {});
    ASSERT_TRUE(run.waitForFinished(30000)) << run.errorString().toStdString();
    const QString loaded = QString::fromLocal8Bit(run.readAll());
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets"))) << loaded.toStdString();
    EXPECT_FALSE(loaded.contains(QStringLiteral("libcups"))) << loaded.toStdString();
}

} // namespace
} // namespace brevane
