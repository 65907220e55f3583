/*
 * Fetches the supported menu languages in one request without parameters and decodes the reply
 * body as a list, without looking at its status code.
 */
#include "app/repositories/system_language_repository.h"

#include "app/network/api_client.h"
#include "app/repositories/base_repository/reply_handling.h"

namespace brevane {

QCoro::Task<QList<SystemLanguage>> SystemLanguageRepository::getLanguageSupported()
{
    ApiClient client = co_await createClient();
    const ApiResponse reply = co_await client.get(QStringLiteral("/pos/menu-supported-language/"));
    co_return decodeReplyList<SystemLanguage>(reply.data, "", SystemLanguage::fromJson);
}

} // namespace brevane
