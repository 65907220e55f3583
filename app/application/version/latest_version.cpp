/*
 * Forwards the version query to a repository.
 */
#include "app/application/version/latest_version.h"

#include "app/repositories/version_repository.h"

namespace brevane {

QCoro::Task<std::optional<BRVVersion>> fetchLatestVersion(std::optional<QString> appType)
{
    VersionRepository repository;
    // Awaiting here keeps the local repository alive until the reply.
    co_return co_await repository.getLastestVersion(std::move(appType));
}

} // namespace brevane
