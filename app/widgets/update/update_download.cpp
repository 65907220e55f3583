/*
 * Compares version texts, works out where an installer is saved and passes the download on to
 * downloadInstaller(). Both path builders join a file name to downloadFolder(), which is the
 * system's download location unless a non-empty override is set. Versions, build numbers and link
 * suffixes are cut down to a few kinds of characters before they enter a name.
 */
#include "app/widgets/update/update_download.h"

#include "app/application/version/installer_download.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace brevane {

namespace {

QString &downloadFolderOverride()
{
    static QString folder;
    return folder;
}

// Drops everything from the first plus sign: "1.4.2+37" gives 1, 4, 2. A part that is not a whole
// number, such as "2-beta", counts as 0, and so does an empty text.
QList<int> versionNumbers(const QString &version)
{
    QList<int> numbers;
    const QString main = version.section(QLatin1Char('+'), 0, 0).trimmed();
    for (const QString &part : main.split(QLatin1Char('.'))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        numbers.append(ok ? n : 0);
    }
    return numbers;
}

// A part of a file name made from outside text: letters, digits and dots only.
QString cleanNamePart(QString text)
{
    text.replace(QRegularExpression(QStringLiteral("[^0-9A-Za-z.]")), QStringLiteral("_"));
    return text;
}

} // namespace

bool UpdateDownload::isNewer(const QString &candidate, const QString &current)
{
    if (candidate.trimmed().isEmpty())
        return false;
    const QList<int> a = versionNumbers(candidate);
    const QList<int> b = versionNumbers(current);
    // Parts compare as numbers from the left, so "1.10" is newer than "1.9". Missing parts count
    // as 0, which makes "1.2" and "1.2.0" equal, and versions differing only after the plus sign
    // are equal too.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

QString UpdateDownload::downloadFolder()
{
    if (!downloadFolderOverride().isEmpty())
        return downloadFolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

void UpdateDownload::setDownloadFolder(const QString &folder)
{
    downloadFolderOverride() = folder;
}

// For the name "Pos", version "1.4+2" and a link path ending in "setup.exe" the file is
// "Pos_1.4_2.exe". Without a usable suffix no dot is added.
QString UpdateDownload::targetPath(const QString &appName, const QString &version,
                                   const QString &link)
{
    // Only the suffix of the link's file name is kept: a name from the server never chooses
    // where the file goes.
    const QString suffix = QFileInfo(QUrl(link).path()).suffix();
    QString safeSuffix = suffix;
    safeSuffix.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
    QString name = appName + QLatin1Char('_') + cleanNamePart(version);
    if (!safeSuffix.isEmpty())
        name += QLatin1Char('.') + safeSuffix;
    return QDir(downloadFolder()).filePath(name);
}

QString UpdateDownload::handheldExtension(const QString &link)
{
    // The last segment of the link's path alone: neither its query nor its fragment, nor a
    // folder of it, can reach the name.
    const QString path = QUrl(link).path();
    const QString segment = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString extension = segment.mid(dot + 1);
        // An extension with another character, or longer than eight, is refused whole rather than
        // stripped as in targetPath(), and the default below is used.
        static const QRegularExpression allowed(QStringLiteral("^[0-9A-Za-z]{1,8}$"));
        if (allowed.match(extension).hasMatch())
            return extension;
    }
    return QStringLiteral("apk");
}

QString UpdateDownload::handheldTargetPath(const QString &version, const QString &buildNumber,
                                           const QString &link)
{
    // Version "2.1" and build "40" with an apk link give "handy-2.1.40.apk".
    const QString name = QStringLiteral("handy-") + cleanNamePart(version) + QLatin1Char('.') +
                         cleanNamePart(buildNumber) + QLatin1Char('.') + handheldExtension(link);
    return QDir(downloadFolder()).filePath(name);
}

QCoro::Task<QString> UpdateDownload::download(QString link, QString path)
{
    // Awaits nothing itself: the caller gets the task of downloadInstaller() directly.
    return downloadInstaller(std::move(link), std::move(path));
}

} // namespace brevane
