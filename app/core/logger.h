#pragma once

#include <QDateTime>
#include <QString>

namespace brevane {

// The terminal's diagnostic trail: one text file a day under %APPDATA%/brv/logs/, named by the
// local date ("2026-12-13", no extension). It receives the start message, uncaught errors, and
// every warning or error logged through a layer's category ("brevane.network warning: ...");
// tokens and passwords never: a line is cleaned of them before it is written. Handhelds keep no
// log.
class Logger
{
public:
    // Makes `filePath` the file that entries are appended to and starts the elapsed-time count.
    // The folder is created on the first write when it is missing. From here on the warnings
    // and errors of the "brevane." categories are written too, besides the console.
    static void setUp(const QString &filePath);
    // Back to no file and to the message handler of before (tests).
    static void shutDown();
    static QString filePath();

    // Appends "{elapsed} {message} {time stamp}" to the day's file on the desktop; nothing on a
    // handheld or before setUp().
    static void printInfo(const QString &message);

    // `text` with the values of bearer tokens and of password and token keys masked by "***".
    static QString withoutSecrets(const QString &text);

    // The text of an uncaught error as it is logged.
    static QString errorText(const QString &error, const QString &stackTrace);
    // Logs an uncaught error on the desktop; the application carries on.
    static void logError(const QString &error, const QString &stackTrace);
};

// The local date of now as "yyyy-MM-dd": the name of the day's log file.
QString getCurrrentDate();

// %APPDATA%/brv/logs/ followed by today's date.
QString currentLogFilePath();

// Creates the log folder when missing and removes the log files more than 7 whole days older
// than `now` (a file dated 8 days ago goes, one dated 7 days ago stays). Files whose names do not
// end in a date are not logs of this application and are left alone. Returns how many files were
// removed, or -1 when the folder could not be created or listed.
int deleteOldLogs(const QDateTime &now);

// The call stack of the caller, one frame a line, for error reports.
QString captureStackTrace();

} // namespace brevane
