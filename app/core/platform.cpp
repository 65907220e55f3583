/*
 * Decides which kind of device the application runs as, and from that whether the handheld layout
 * applies. An override set in the process wins; otherwise the environment variable is consulted,
 * then the build target. That second answer is worked out once and kept, while the override is
 * looked up on each call and can change at any time.
 */
#include "app/core/platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>

#include <algorithm>

#include <optional>

namespace brevane {

namespace {
std::optional<PlatformKind> g_override;

PlatformKind fromEnvironment()
{
    const QString value = qEnvironmentVariable("BREVANE_PLATFORM").trimmed().toLower();
    if (value == QLatin1String("android"))
        return PlatformKind::Android;
    if (value == QLatin1String("ios"))
        return PlatformKind::IOS;
#if defined(Q_OS_ANDROID)
    return PlatformKind::Android;
#elif defined(Q_OS_IOS)
    return PlatformKind::IOS;
#else
    return PlatformKind::Desktop;
#endif
}
} // namespace

PlatformKind Platform::current()
{
    if (g_override)
        return *g_override;
    // Read on the first call that finds no override; later changes to the environment variable
    // have no effect.
    static const PlatformKind fromBuild = fromEnvironment();
    return fromBuild;
}

void Platform::setOverride(PlatformKind kind)
{
    g_override = kind;
}

void Platform::resetOverride()
{
    g_override.reset();
}

bool Platform::isMobileLayout(QSize screenSize)
{
    // The shorter side makes the result independent of rotation: 412 by 915 is mobile either way
    // round, 800 by 1280 is not, and exactly 500 is not.
    return isHandheld() && std::min(screenSize.width(), screenSize.height()) < 500;
}

bool Platform::isMobileLayout()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the size is QSize(), whose sides are -1, so a handheld then counts as
    // mobile.
    return isMobileLayout(screen ? screen->size() : QSize());
}

QString Platform::name(PlatformKind kind)
{
    switch (kind) {
    case PlatformKind::Android:
        return QStringLiteral("android");
    case PlatformKind::IOS:
        return QStringLiteral("ios");
    case PlatformKind::Desktop:
        break;
    }
    return QStringLiteral("desktop");
}

} // namespace brevane
