#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

#include <string>

namespace brevane::test {

// A name of millions of characters in words, as a damaged or forged reply may carry.
inline constexpr std::size_t kHugeNameLength = 5'000'000;
inline std::string hugeName()
{
    std::string name;
    name.reserve(kHugeNameLength);
    while (name.size() + 5 <= kHugeNameLength)
        name += "Wide ";
    name.resize(kHugeNameLength, 'W');
    return name;
}

// How long a test waits for a screen to show such a name: a wait for what it shows, generous for
// the sanitizers under the suite's load. How fast it shows is the benchmarks' to measure.
inline constexpr int kHugeNameWaitMs = 60000;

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
