/*
 * Asks the version server for the latest version record and reduces every std::exception to an
 * absent result. A caller sees no difference between an unreachable server and an unreadable
 * reply; the two log messages tell them apart.
 */
#include "app/repositories/version_repository.h"
#include "app/repositories/repositories_log.h"

#include "app/core/file_reader.h"
#include "app/network/api_client.h"
#include "app/network/api_exception.h"

#include <QDebug>

namespace brevane {

QCoro::Task<std::optional<BRVVersion>>
VersionRepository::getLastestVersion(std::optional<QString> type)
{
    try {
        ApiClient client =
            co_await ApiClient::createCrm(FileReader::settings()->apiGetLatestVersion);
        const QueryParameters query{{QStringLiteral("app_type"), type.value_or("brv")}};
        const ApiResponse reply =
            co_await client.get(QStringLiteral("/v2/master-tool/application/lastest/"), query);
        // Checked before decoding; the throw is caught below, so a reply that is an array or a
        // bare text gives an absent version.
        if (!reply.data.is_object())
            throw DecodeError("", "the version reply is not an object");
        co_return BRVVersion::fromJson(reply.data);
    } catch (const ApiException &e) {
        qCWarning(lcRepositories).noquote() << "Latest version not available:" << e.message();
    } catch (const std::exception &e) {
        qCWarning(lcRepositories).noquote() << "Latest version not readable:" << e.what();
    }
    co_return std::nullopt;
}

} // namespace brevane
