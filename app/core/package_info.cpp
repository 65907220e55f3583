#include "app/core/package_info.h"

#include "brevane_package_build.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace brevane {

namespace {

PackageInfo::Source &packageSource()
{
    static PackageInfo::Source source;
    return source;
}

QCoro::Task<PackageInfo> answerOfBuild()
{
    // The answer comes on the next turn of the event loop, as the platform's does.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return PackageInfo::ofBuild();
}

} // namespace

PackageInfo PackageInfo::unknown()
{
    const QString unknown = QStringLiteral("Unknown");
    return {unknown, unknown, unknown, unknown, unknown, unknown};
}

PackageInfo PackageInfo::ofBuild()
{
    PackageInfo info;
    info.appName = QStringLiteral(BREVANE_PACKAGE_APP_NAME);
    info.packageName = QStringLiteral(BREVANE_PACKAGE_NAME);
    info.version = QStringLiteral(BREVANE_PACKAGE_VERSION);
    info.buildNumber = QStringLiteral(BREVANE_PACKAGE_BUILD_NUMBER);
    // A desktop build is neither signed by a store nor installed from one.
    return info;
}

QCoro::Task<PackageInfo> PackageInfo::fromPlatform()
{
    // A copy: the source may be replaced while its answer is awaited.
    const Source source = packageSource();
    if (source)
        co_return co_await source();
    co_return co_await answerOfBuild();
}

void PackageInfo::setSource(Source source)
{
    packageSource() = std::move(source);
}

} // namespace brevane
