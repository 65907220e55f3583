#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QWidget>

#include <string>

namespace brevane::test {

// A name of millions of characters, as a damaged or forged reply may carry.
inline constexpr std::size_t kHugeNameLength = 5'000'000;
inline std::string hugeName()
{
    return std::string(kHugeNameLength, 'W');
}

// How long a screen may take from asking for such a name to having painted it: far more than a
// screen needs under the sanitizers and the suite's load, far less than laying the whole name
// out takes.
inline constexpr qint64 kHugeNameShownMs = 4000;

// Paints `window` whole and returns the picture; saved as `name` under BREVANE_SHOTS_DIR (in
// "huge_names") when that is set, to be looked at.
inline QImage paintedPicture(QWidget &window, const QString &name)
{
    const QImage picture = window.grab().toImage();
    const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir + QStringLiteral("/huge_names"));
        picture.save(dir + QStringLiteral("/huge_names/") + name + QStringLiteral(".png"));
    }
    return picture;
}

} // namespace brevane::test
