/*
 * Fetches the currencies with one GET and decodes them in the server's order; it catches nothing,
 * so failures reach the caller.
 */
#include "app/repositories/currency_repository.h"

#include "app/network/api_client.h"
#include "app/repositories/base_repository/reply_handling.h"

namespace brevane {

QCoro::Task<QList<Currency>> CurrencyRepository::getCurrencies()
{
    ApiClient client = co_await createClient();
    const ApiResponse reply = co_await client.get(QStringLiteral("/pos/currency/"));
    co_return decodeReplyList<Currency>(reply.data, "", Currency::fromJson);
}

} // namespace brevane
