#pragma once

#include <QSize>
#include <QString>

namespace brevane {

// Which kind of device the application runs as. The desktop (a cash-desk terminal, Windows or
// Linux) is the default; the handheld kinds come from the build or from the override
// BREVANE_PLATFORM=android|ios, which is how the handheld layout is run and tested here.
enum class PlatformKind { Desktop, Android, IOS };

class Platform
{
public:
    static PlatformKind current();
    // Forces a kind for this process (tests); std::nullopt-like reset with resetOverride().
    static void setOverride(PlatformKind kind);
    static void resetOverride();

    static bool isDesktop() { return current() == PlatformKind::Desktop; }
    static bool isHandheld() { return current() != PlatformKind::Desktop; }
    static bool isAndroid() { return current() == PlatformKind::Android; }
    static bool isIOS() { return current() == PlatformKind::IOS; }
    // The desktop is where the configuration files, logging and window management live.
    static bool isWindows() { return isDesktop(); }

    // The handheld layout: a handheld whose screen's shortest side is under 500 logical pixels. A
    // large tablet runs the desktop layout, and so does every desktop whatever its screen.
    static bool isMobileLayout(QSize screenSize);
    // The same for the primary screen (the only one a handheld has).
    static bool isMobileLayout();

    static QString name(PlatformKind kind);
};

} // namespace brevane
