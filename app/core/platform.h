#pragma once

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

    static QString name(PlatformKind kind);
};

} // namespace brevane
