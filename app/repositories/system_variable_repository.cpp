/*
 * Asks the server for the variables of this terminal's POS number and decodes them one by one into
 * a list, in reply order.
 */
#include "app/repositories/system_variable_repository.h"

#include "app/network/api_client.h"

namespace brevane {

QCoro::Task<QList<SystemVariable>> SystemVariableRepository::getSystemVariable() const
{
    ApiClient client = co_await ApiClient::create();
    const QueryParameters query{{QStringLiteral("posno"), getPosNo()}};
    const ApiResponse reply = co_await client.get(QStringLiteral("/pos/system-variable/"), query);
    // Checked before the loop, because iterating a JSON object would walk its values as if they
    // were list elements.
    if (!reply.data.is_array())
        throw DecodeError("system variables", "expected list, got " + json::kindName(reply.data));
    QList<SystemVariable> variables;
    variables.reserve(qsizetype(reply.data.size()));
    for (const Json &element : reply.data)
        variables.append(SystemVariable::fromJson(element));
    co_return variables;
}

} // namespace brevane
