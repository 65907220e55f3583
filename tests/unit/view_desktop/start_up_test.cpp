/*
 * Runs the whole start-up in a temporary environment and judges it by the frame it returns, the
 * text it prints on the console stream and the log file it writes. A test first places the
 * configuration files, then starts, then reads these results. The start-up fills state that
 * belongs to the process, such as the App instance, the storage and the logger, so the fixture
 * clears it after each test.
 */
#include "app/bloc/hydrated_storage.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/logger.h"
#include "app/startup/main_app.h"
#include "app/startup/start_up.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/desktop_app.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_env.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace brevane {
namespace {

class StartUpTest : public ::testing::Test
{
protected:
    void SetUp() override { CredentialStore::setInstance(&keychain); }
    void TearDown() override
    {
        // The frame goes first, while the App and the storage it was built on still exist.
        frame.reset();
        App::instance().reset();
        HydratedStorage::closeBox();
        // One test points this path at a file of its own environment, which the next test does not
        // have.
        FileReader::setDefaultConfigurationPath(QString());
        FileReader::reset();
        Logger::shutDown();
        test::pumpEvents();
        // The store is a member of the fixture and is destroyed after this method, so the global
        // pointer must let go of it here, after the last events have run.
        CredentialStore::setInstance(nullptr);
    }

    // Runs the start-up with the console captured.
    QString start()
    {
        std::FILE *console = std::tmpfile();
        frame = StartUp::run(console);
        // The stream was just written to; without going back to the start, the read would begin at
        // the end and find nothing.
        std::rewind(console);
        QByteArray text;
        char buffer[4096];
        // A count of 0 ends the loop. The buffer has no closing zero, so the text is appended by
        // the count read.
        while (const size_t n = std::fread(buffer, 1, sizeof buffer, console))
            text.append(buffer, qsizetype(n));
        std::fclose(console);
        return QString::fromUtf8(text);
    }
    QString log() const
    {
        QFile file(currentLogFilePath());
        // A log that cannot be opened reads as empty text, so a check for its content fails with a
        // plain message.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static Json defaults()
    {
        QFile file(QStringLiteral(":/assets/config.json"));
        // ASSERT_TRUE returns without a value, so a helper that returns one has to use
        // EXPECT_TRUE.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return Json::parse(file.readAll().toStdString());
    }

    test::ScopedSettings settings;
    test::TempAppEnv env;
    InMemoryCredentialStore keychain;
    std::unique_ptr<QWidget> frame;
};

TEST_F(StartUpTest, AMissingRequiredKeyStopsTheStartWithoutAFrame)
{
    Json config = defaults();
    // The key is taken out of both the defaults and the application's own file, so neither can
    // supply it.
    config.erase("IDLE_TIME");
    FileReader::setDefaultConfigurationPath(env.writeFile(
        QStringLiteral("defaults/config.json"), QByteArray::fromStdString(config.dump())));
    env.writeFile(QStringLiteral("appdata/brv/config.json"),
                  QByteArray::fromStdString(config.dump()));

    const QString console = start();
    EXPECT_EQ(frame, nullptr);
    EXPECT_TRUE(console.startsWith(QStringLiteral("Exception "))) << console.toStdString();
    EXPECT_TRUE(console.contains(QStringLiteral("IDLE_TIME")));
    EXPECT_TRUE(console.contains(QStringLiteral("\nStackTrace ")));
    const QString written = log();
    // The log has this line as well as the error, so logging was already running when the
    // configuration failed.
    EXPECT_TRUE(written.contains(QStringLiteral("Initializing App")));
    EXPECT_TRUE(written.contains(QStringLiteral("Error caught. \n ex: ")));
    EXPECT_TRUE(written.contains(QStringLiteral("IDLE_TIME")));
    // A null result alone would not show a window that was made and left open, so the top-level
    // widgets are searched too.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<DesktopApp *>(w) && w->isVisible());
}

TEST_F(StartUpTest, NoConfigurationFileMeansNoFrameAndAFailingExit)
{
    // The desktop never creates its config.json.
    std::FILE *console = std::tmpfile();
    std::unique_ptr<QWidget> none = StartUp::run(console);
    std::fclose(console);
    EXPECT_EQ(none, nullptr);
}

TEST_F(StartUpTest, AGoodConfigurationBuildsTheDesktopFrameForTheHostToShow)
{
    env.writeFile(QStringLiteral("appdata/brv/config.json"),
                  QByteArray::fromStdString(defaults().dump()));
    QFile receipt(QStringLiteral(":/assets/receipt_config.json"));
    ASSERT_TRUE(receipt.open(QIODevice::ReadOnly));
    env.writeFile(QStringLiteral("appdata/brv/receipt_config.json"), receipt.readAll());
    const QString console = start();
    // A good start prints nothing; the console is for failures.
    EXPECT_TRUE(console.isEmpty()) << console.toStdString();
    auto *desktop = dynamic_cast<DesktopApp *>(frame.get());
    ASSERT_NE(desktop, nullptr);
    EXPECT_FALSE(desktop->isVisible()) << "the host shows it";
    EXPECT_FALSE(desktop->isWindowReady());
    desktop->show();
    // The written file is an unchanged copy of the defaults, so 600 is their idle time.
    EXPECT_EQ(FileReader::settings()->idleTime, 600);
    EXPECT_NE(HydratedStorage::instance(), nullptr);
    EXPECT_TRUE(log().contains(QStringLiteral("Initializing App")));
    // Readiness comes after show() and needs events to run, so it is waited for and not read at
    // once.
    EXPECT_TRUE(test::waitUntil([desktop] { return desktop->isWindowReady(); }));
    EXPECT_EQ(desktop->windowTitle(), QStringLiteral("Brevane"));
}

} // namespace
} // namespace brevane
