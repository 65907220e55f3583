#pragma once

#include "app/domain/reference/brv_version.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

namespace brevane {

// The latest published version of the application of kind `appType` ("brv", the desktop's, when
// absent; "handy" for the handheld), from the version server; absent on any failure.
QCoro::Task<std::optional<BRVVersion>> fetchLatestVersion(std::optional<QString> appType = {});

} // namespace brevane
