#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace brevane {

// What the running application is: its name, version and build number. The build sets them in
// one place (the project's name and version and BREVANE_BUILD_NUMBER in the top-level
// CMakeLists.txt). They are asked for asynchronously, as from the platform: the answer comes on
// a later turn of the event loop, never inside the call.
struct PackageInfo
{
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;
    QString buildSignature;
    QString installerStore;

    bool operator==(const PackageInfo &) const = default;

    // Every field "Unknown": what is shown until the answer has come.
    static PackageInfo unknown();
    // This build's information, known at once.
    static PackageInfo ofBuild();

    // Asks for the running application's information (this build's, unless a source is set).
    static QCoro::Task<PackageInfo> fromPlatform();

    using Source = std::function<QCoro::Task<PackageInfo>()>;
    // Replaces where fromPlatform() asks (tests: a source that answers late); null restores the
    // build's.
    static void setSource(Source source);
};

} // namespace brevane
