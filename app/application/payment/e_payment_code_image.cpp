/*
 * Awaits the download of a code's image, keeping the repository alive in the coroutine until it
 * ends.
 */
#include "app/application/payment/e_payment_code_image.h"

#include "app/repositories/e_payment_image_repository.h"

namespace brevane {

QCoro::Task<std::optional<QByteArray>> fetchEPaymentCodeImage(QString url)
{
    const EPaymentImageRepository repository;
    co_return co_await repository.fetchCodeImage(std::move(url));
}

} // namespace brevane
