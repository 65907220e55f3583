#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace brevane {

// The in-app update's pieces that both views use: the version comparison, where an installer is
// saved and its download (https with the certificate checked, kept only once complete).
class UpdateDownload
{
public:
    // Whether `candidate` ("1.4.0") is newer than `current` ("1.3.2+7"): the dotted numbers
    // before any "+" are compared one by one, a missing one counting as 0.
    static bool isNewer(const QString &candidate, const QString &current);
    // Where the desktop saves the installer of `link` for `appName` and `version`:
    // "<appName>_<version>.<suffix>", only the cleaned suffix of the link's file name kept.
    static QString targetPath(const QString &appName, const QString &version, const QString &link);
    // Where the handheld saves the package of `link`: "handy-<version>.<buildNumber>.<extension>"
    // (the installed version and build number), the extension being that of the link's last path
    // segment when it is 1 to 8 letters or digits, else "apk".
    static QString handheldTargetPath(const QString &version, const QString &buildNumber,
                                      const QString &link);
    // The extension handheldTargetPath() gives `link`.
    static QString handheldExtension(const QString &link);
    // The folder installers are saved in: the user's downloads folder unless a test set another.
    static QString downloadFolder();
    static void setDownloadFolder(const QString &folder);
    // Downloads `link` to `path`. Returns "" on success, else the translation key of the reason;
    // nothing is left at `path` after a failure.
    static QCoro::Task<QString> download(QString link, QString path);
};

} // namespace brevane
