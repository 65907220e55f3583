/*
 * Downloads a category picture and turns a bad address or a failed request into an empty result.
 */
#include "app/repositories/category_icon_repository.h"
#include "app/repositories/repositories_log.h"

#include "app/network/api_client.h"
#include "app/network/api_exception.h"

#include <QDebug>
#include <QUrl>

namespace brevane {

QCoro::Task<std::optional<QByteArray>> CategoryIconRepository::fetchIcon(QString url) const
{
    // Strict parsing rejects a malformed address instead of repairing it.
    const QUrl address(url, QUrl::StrictMode);
    if (url.isEmpty() || !address.isValid())
        co_return std::nullopt;
    try {
        // Awaited inside the try, so a failed download is caught here.
        co_return co_await ApiClient::download(address);
    } catch (const ApiException &e) {
        qCInfo(lcRepositories).noquote() << "category icon not downloaded:" << e.message();
    }
    co_return std::nullopt;
}

} // namespace brevane
