#include "app/core/logger.h"

#include "app/core/app_paths.h"
#include "app/core/clock.h"
#include "app/core/platform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <execinfo.h>

#include <cstdlib>

namespace brevane {

namespace {

struct LogSink
{
    QString path;
    QElapsedTimer elapsed;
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

} // namespace

void Logger::setUp(const QString &filePath)
{
    sink().path = filePath;
    sink().elapsed.start();
}

void Logger::shutDown()
{
    sink().path.clear();
    sink().elapsed.invalidate();
}

QString Logger::filePath()
{
    return sink().path;
}

void Logger::printInfo(const QString &message)
{
    if (!Platform::isWindows() || sink().path.isEmpty())
        return;
    const QFileInfo info(sink().path);
    QDir().mkpath(info.absolutePath());
    QFile file(sink().path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return; // a log that cannot be written never stops the terminal
    const qint64 ms = sink().elapsed.isValid() ? sink().elapsed.elapsed() : 0;
    const QString line =
        elapsedText(ms) + QLatin1Char(' ') + message + QLatin1Char(' ') +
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
        const QDate date = QDate::fromString(path.right(10), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            continue;
        const QDateTime midnight(date, QTime(0, 0));
        const qint64 days = midnight.msecsTo(now) / kDayMs; // toward zero
        if (days > kKeptDays && QFile::remove(path))
            ++removed;
    }
    return removed;
}

QString captureStackTrace()
{
    void *frames[64];
    const int count = backtrace(frames, 64);
    char **symbols = backtrace_symbols(frames, count);
    QString text;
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
