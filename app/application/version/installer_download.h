#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace brevane {

// Downloads the installer at `link` to `path`. Returns "" once the whole file is at `path`, else
// the translation key of the reason ("clientError.updateLinkNotSecure" for a link that is not
// https, "clientError.updateDownloadFailed" otherwise); nothing is left at `path` after a failure.
QCoro::Task<QString> downloadInstaller(QString link, QString path);

} // namespace brevane
