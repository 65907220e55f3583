#pragma once

#include "app/domain/reference/brv_version.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The latest published version of the application, from the version server; absent on any
// failure.
QCoro::Task<std::optional<BRVVersion>> fetchLatestVersion();

} // namespace brevane
