/*
 * Downloads the image bytes of an e-payment code. An empty or invalid address ends the call before
 * any request, and an ApiException is logged and becomes nullopt; other exceptions pass through to
 * the caller.
 */
#include "app/repositories/e_payment_image_repository.h"
#include "app/repositories/repositories_log.h"

#include "app/network/api_client.h"
#include "app/network/api_exception.h"

#include <QDebug>
#include <QUrl>

namespace brevane {

QCoro::Task<std::optional<QByteArray>> EPaymentImageRepository::fetchCodeImage(QString url) const
{
    const QUrl address(url);
    if (url.isEmpty() || !address.isValid())
        co_return std::nullopt;
    try {
        co_return co_await ApiClient::download(address);
    } catch (const ApiException &e) {
        qCInfo(lcRepositories).noquote() << "e-payment code image not downloaded:" << e.message();
    }
    co_return std::nullopt;
}

} // namespace brevane
