/*
 * Checks the daily log file from its creation to its removal. Each test runs in a temporary
 * application folder with a clock that stands at a fixed time, so file names and time stamps can
 * be compared as text. Lines come in directly through Logger or through Qt's logging categories,
 * which reach the file only between setUp and shutDown. The tests then read the file back to see
 * what was written, what was held back and which secrets were masked.
 */
#include "app/core/clock.h"
#include "app/core/logger.h"
#include "app/core/platform.h"
#include "app/network/network_log.h"
#include "app/printing/printing_log.h"
#include "app/repositories/repositories_log.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brevane {
namespace {

class LoggerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the logger stops while the
        // temporary folder still exists. Logger and Platform keep static state, which the next
        // test must not inherit.
        Logger::shutDown();
        Platform::resetOverride();
    }

    QString logDir() const { return env.brvDir() + QStringLiteral("/logs"); }
    QString read(const QString &path) const
    {
        QFile file(path);
        // A file that cannot be opened reads as empty text, so a log that was not written shows up
        // as zero lines.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    test::TempAppEnv env;
    // The file name 2026-12-13 and the stamp 15:30:00 expected below both come from this moment.
    test::ManualClock clock{QDateTime(QDate(2026, 12, 13), QTime(15, 30))};
};

TEST_F(LoggerTest, FirstStartCreatesTheFolderAndTodaysFile)
{
    // If the folder were there already, the test could not show that the first start creates it.
    ASSERT_FALSE(QDir(logDir()).exists());
    const QString path = currentLogFilePath();
    EXPECT_EQ(path, logDir() + QStringLiteral("/2026-12-13"));
    Logger::setUp(path);
    Logger::printInfo(QStringLiteral("Initializing App"));
    // The only log is today's, so the clean-up has to report 0 and leave the line just written in
    // place.
    EXPECT_EQ(deleteOldLogs(clock.now()), 0);

    const QStringList lines = read(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    // "{elapsed} {message} {time stamp}"
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" Initializing App 2026-12-13 15:30:00")))
        << lines[0].toStdString();
    // The last digit of the seconds is left open, because the elapsed part is not tied to an exact
    // value here.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("0:00:0")));

    // A second start on the same day appends to the same file.
    Logger::setUp(path);
    // The text is the same as in the first start, so a count of 2 proves appending; a truncated
    // file would give 1.
    Logger::printInfo(QStringLiteral("Initializing App"));
    EXPECT_EQ(read(path).count(QStringLiteral("Initializing App")), 2);
}

TEST_F(LoggerTest, LogsOlderThanSevenWholeDaysAreRemoved)
{
    const QStringList names = {QStringLiteral("2026-12-05"), QStringLiteral("2026-12-06"),
                               QStringLiteral("2026-12-13"), QStringLiteral("2025-01-01"),
                               QStringLiteral("notes.txt")};
    for (const QString &name : names)
        env.writeFile(QStringLiteral("appdata/brv/logs/") + name, "x\n");

    // Any time of day: at 00:00:01 and at 23:59 the result is the same.
    for (const QTime time : {QTime(0, 0, 1), QTime(23, 59)}) {
        // On the second pass 2026-12-06 began 7 days, 23 hours and 59 minutes ago and still stays,
        // so age has to be counted in calendar days and not in hours.
        clock.set(QDateTime(QDate(2026, 12, 13), time));
        deleteOldLogs(clock.now());
    }
    QStringList left = QDir(logDir()).entryList(QDir::Files);
    left.sort();
    // 8 days old and older go; 7 days old stays; a file that is not a dated log stays.
    EXPECT_EQ(left, (QStringList{QStringLiteral("2026-12-06"), QStringLiteral("2026-12-13"),
                                 QStringLiteral("notes.txt")}));
}

TEST_F(LoggerTest, HandheldsWriteNoLog)
{
    // The override has to come before setUp, so that the log is also started as on a handheld.
    // Neither an info line nor an error may then create the file.
    Platform::setOverride(PlatformKind::Android);
    Logger::setUp(currentLogFilePath());
    Logger::printInfo(QStringLiteral("Initializing App"));
    Logger::logError(QStringLiteral("boom"), QStringLiteral("#0 main"));
    EXPECT_FALSE(QFile::exists(currentLogFilePath()));
}

TEST_F(LoggerTest, UncaughtErrorsAreLoggedWithTheirStack)
{
    EXPECT_EQ(Logger::errorText(QStringLiteral("bad state"), QStringLiteral("#0 f\n#1 g")),
              QStringLiteral("Error caught. \n ex: bad state \n stacktrace: #0 f\n#1 g"));
    Logger::setUp(currentLogFilePath());
    // The frames of a real stack differ between builds, so the check below stops after "#0 ".
    Logger::logError(QStringLiteral("bad state"), captureStackTrace());
    const QString text = read(currentLogFilePath());
    EXPECT_TRUE(text.contains(QStringLiteral("Error caught. \n ex: bad state \n stacktrace: #0 ")));
}

TEST_F(LoggerTest, WarningsAndErrorsOfTheLayersReachTheDaysFile)
{
    Logger::setUp(currentLogFilePath());
    // A message reaches the file when it belongs to a layer's category and is at least a warning.
    // The third one fails on its level and the fourth on its category, which leaves two lines out
    // of four.
    qCWarning(lcNetwork).noquote() << "request failed: other 0 Connection refused";
    qCCritical(lcPrinting).noquote() << "the template could not be decoded";
    qCInfo(lcNetwork) << "an info line stays on the console";
    qWarning("a warning of no layer stays on the console");

    const QStringList lines = read(currentLogFilePath()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << read(currentLogFilePath()).toStdString();
    // The line keeps its form: "{elapsed} {message} {time stamp}".
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("0:00:0")));
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral(" brevane.network warning: request failed: other 0 Connection refused "
                       "2026-12-13 15:30:00.000")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(
        QStringLiteral(" brevane.printing critical: the template could not be decoded ")));

    // After shutDown the handler of before is back and nothing more is written.
    Logger::shutDown();
    qCWarning(lcNetwork) << "after the log closed";
    EXPECT_FALSE(read(currentLogFilePath()).contains(QStringLiteral("after the log closed")));
}

TEST_F(LoggerTest, NoPasswordOrTokenReachesTheFile)
{
    struct Case
    {
        const char *text;
        const char *secret;
    };
    // The cases cover a header, JSON with and without a space after the colon, a NAME=value pair
    // and a URL query. The secrets all differ, so a match in the shared file points to one case.
    const Case cases[] = {
        {"sent Authorization: Bearer eyJhbGciOi.abc", "eyJhbGciOi"},
        {R"(body {"password": "1111", "login_id": null})", "1111"},
        {R"(body {"password":"2222"})", "2222"},
        {"stored USER_TOKEN=tok-123 in the keychain", "tok-123"},
        {R"(reply {"token": "t0k3n", "staff": {}})", "t0k3n"},
        {"/pos/login/?password=3333&x=1", "3333"},
    };
    Logger::setUp(currentLogFilePath());
    for (const Case &c : cases)
        qCWarning(lcRepositories).noquote() << c.text;
    const QString text = read(currentLogFilePath());
    for (const Case &c : cases) {
        // The absence of the secret alone would also hold if the message had been lost, so the
        // filter is called directly as well and must leave its *** mark.
        EXPECT_FALSE(text.contains(QLatin1String(c.secret))) << c.text;
        EXPECT_TRUE(Logger::withoutSecrets(QLatin1String(c.text)).contains(QStringLiteral("***")))
            << c.text;
    }
    // Words that merely mention a password or a token stay readable.
    const QString plain = QStringLiteral("auth: the token could not be kept: no keychain");
    EXPECT_EQ(Logger::withoutSecrets(plain), plain);
}

} // namespace
} // namespace brevane
