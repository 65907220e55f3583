#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace brevane {

// How fetching an installer ended.
enum class InstallerDownload {
    Done,
    LinkNotSecure, // not an https address with a host: nothing was asked for
    Failed,        // refused, cut, incomplete, timed out or not writable; nothing is left
};

// The installer of a newer published version, served by the publisher at an https address.
class InstallerRepository
{
public:
    // Downloads `link` to `path`. The file is written as "<path>.part" and renamed to `path` only
    // once it is whole, so nothing is ever started from a partial file and nothing is left after
    // a failure (logged, not alerted: the caller says why).
    QCoro::Task<InstallerDownload> download(QString link, QString path) const;
};

} // namespace brevane
