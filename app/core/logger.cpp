/*
 * Appends timed, masked lines to one log file and looks after the dated files in the log folder.
 * setUp stores the path, starts the clock and puts a Qt message handler in front of the previous
 * one; messages that handler selects, like direct calls and logged errors, all pass through
 * printInfo, which masks and writes them. The path and timer live in one shared sink, guarded by
 * its mutex during set-up, shutdown and writing.
 */
#include "app/core/logger.h"

#include "app/core/app_paths.h"
#include "app/core/clock.h"
#include "app/core/platform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <execinfo.h>

#include <cstdlib>

namespace brevane {

namespace {

struct LogSink
{
    QString path;
    QElapsedTimer elapsed;
    // Lines come from any thread (a warning of a worker, say); one append at a time.
    QMutex writing;
    QtMessageHandler previousHandler = nullptr;
    bool handlerInstalled = false;
};

LogSink &sink()
{
    static LogSink s;
    return s;
}

// "0:00:01.234": hours, minutes, seconds and milliseconds since the logger started.
QString elapsedText(qint64 ms)
{
    const qint64 hours = ms / 3600000;
    const qint64 minutes = (ms / 60000) % 60;
    const qint64 seconds = (ms / 1000) % 60;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
constexpr int kKeptDays = 7;

// Null marks the levels that stay out of the file: debug and info.
const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    case QtDebugMsg:
    case QtInfoMsg:
        break;
    }
    return nullptr;
}

// Every message still goes where it went before (the console); the application's own warnings
// and errors, those of the "brevane." categories, also go to the day's file.
void forwardToDailyLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (const QtMessageHandler previous = sink().previousHandler)
        previous(type, context, message);
    const char *level = levelName(type);
    const QLatin1String category(context.category ? context.category : "");
    if (!level || !category.startsWith(QLatin1String("brevane.")))
        return;
    Logger::printInfo(category + QLatin1Char(' ') + QLatin1String(level) + QStringLiteral(": ") +
                      message);
}

} // namespace

QString Logger::withoutSecrets(const QString &text)
{
    // A bearer token, and the value after a password or token key in JSON, header, query or
    // "key: value" form ("USER_TOKEN=...", "\"password\": \"...\"").
    static const QRegularExpression bearer(QStringLiteral(R"(\bBearer\s+[^\s"',;]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Group 1 keeps the key, separator and opening quote, so "USER_TOKEN=abc" becomes
    // "USER_TOKEN=***". The lookbehind lets a key start after an underscore but not after a
    // letter.
    static const QRegularExpression keyed(
        QStringLiteral(
            R"(((?<![a-z])(?:password|passwd|token|authorization)\w*"?\s*[:=]\s*"?)[^\s"',;&}]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    // Bearer tokens must go first. "Authorization: Bearer abc" then ends as "Authorization: ***
    // ***"; in the other order the keyed pattern would consume the word "Bearer" and leave "abc"
    // readable.
    out.replace(bearer, QStringLiteral("Bearer ***"));
    out.replace(keyed, QStringLiteral("\\1***"));
    return out;
}

void Logger::setUp(const QString &filePath)
{
    {
        QMutexLocker lock(&sink().writing);
        sink().path = filePath;
        sink().elapsed.start();
    }
    // Installing twice would return forwardToDailyLog as its own previous handler, and it would
    // then call itself without end. A second setUp therefore changes only the path and the timer.
    if (!sink().handlerInstalled) {
        sink().previousHandler = qInstallMessageHandler(&forwardToDailyLog);
        sink().handlerInstalled = true;
    }
}

void Logger::shutDown()
{
    if (sink().handlerInstalled) {
        qInstallMessageHandler(sink().previousHandler);
        sink().previousHandler = nullptr;
        sink().handlerInstalled = false;
    }
    QMutexLocker lock(&sink().writing);
    sink().path.clear();
    sink().elapsed.invalidate();
}

QString Logger::filePath()
{
    QMutexLocker lock(&sink().writing);
    return sink().path;
}

void Logger::printInfo(const QString &message)
{
    if (!Platform::isWindows())
        return;
    QMutexLocker lock(&sink().writing);
    // An empty path means not set up, or shut down again.
    if (sink().path.isEmpty())
        return;
    const QFileInfo info(sink().path);
    QDir().mkpath(info.absolutePath());
    QFile file(sink().path);
    // The file is opened and closed for each line, so no handle is held between entries.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return; // a log that cannot be written never stops the terminal
    const qint64 ms = sink().elapsed.isValid() ? sink().elapsed.elapsed() : 0;
    const QString line =
        elapsedText(ms) + QLatin1Char(' ') + withoutSecrets(message) + QLatin1Char(' ') +
        Clock::instance().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
        QLatin1Char('\n');
    file.write(line.toUtf8());
}

QString Logger::errorText(const QString &error, const QString &stackTrace)
{
    return QStringLiteral("Error caught. \n ex: ") + error + QStringLiteral(" \n stacktrace: ") +
           stackTrace;
}

void Logger::logError(const QString &error, const QString &stackTrace)
{
    printInfo(errorText(error, stackTrace));
}

QString getCurrrentDate()
{
    return Clock::instance().now().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString currentLogFilePath()
{
    return QDir(AppPaths::logDir()).filePath(getCurrrentDate());
}

int deleteOldLogs(const QDateTime &now)
{
    const QString folder = AppPaths::logDir();
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return -1;
    if (!dir.exists())
        return -1;
    int removed = 0;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : files) {
        const QString path = info.filePath();
        if (path.size() < 10)
            continue;
        // The path's last ten characters are the end of the file name. With a shorter name they
        // include a slash, which fails to parse, so the file is kept.
        const QDate date = QDate::fromString(path.right(10), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            continue;
        const QDateTime midnight(date, QTime(0, 0));
        // Part days are dropped: at 15:00 a file dated seven days back is 7.625 days old, counts
        // as 7 and stays.
        const qint64 days = midnight.msecsTo(now) / kDayMs; // toward zero
        // A file that cannot be removed is not counted, and the loop goes on.
        if (days > kKeptDays && QFile::remove(path))
            ++removed;
    }
    return removed;
}

QString captureStackTrace()
{
    void *frames[64];
    // At most 64 frames are captured; deeper callers are cut off.
    const int count = backtrace(frames, 64);
    // The strings share one allocated block, released by a single free. On failure it is null, and
    // raw addresses are printed instead.
    char **symbols = backtrace_symbols(frames, count);
    QString text;
    // The caller becomes "#0".
    for (int i = 1; i < count; ++i) { // leave out this function's own frame
        text += QStringLiteral("#%1 ").arg(i - 1);
        text += symbols ? QString::fromLocal8Bit(symbols[i])
                        : QStringLiteral("0x%1").arg(quintptr(frames[i]), 0, 16);
        text += QLatin1Char('\n');
    }
    std::free(symbols);
    return text;
}

} // namespace brevane
