#pragma once

#include "app/domain/reference/brv_version.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The latest published version of the application, from the version server (its own base URL,
// API_GET_LATEST_VERSION, and never the staff's token).
class VersionRepository
{
public:
    // GET /v2/master-tool/application/lastest/ with app_type `type` ("brv" when absent). Absent
    // on any failure: transport and status failures are also reported on the error stream, a
    // reply that is not a version record is logged.
    QCoro::Task<std::optional<BRVVersion>>
    getLastestVersion(std::optional<QString> type = std::nullopt);
};

} // namespace brevane
