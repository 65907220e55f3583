#include "app/application/version/latest_version.h"

#include "app/repositories/version_repository.h"

namespace brevane {

QCoro::Task<std::optional<BRVVersion>> fetchLatestVersion()
{
    VersionRepository repository;
    co_return co_await repository.getLastestVersion();
}

} // namespace brevane
