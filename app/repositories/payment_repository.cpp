#include "app/repositories/payment_repository.h"

#include "app/network/api_client.h"

namespace brevane {

QCoro::Task<QList<PaymentHistory>> PaymentRepository::getCustomerHistory(QString key)
{
    const QString path =
        QStringLiteral("/pos/customer/") + pathSegment(key) + QStringLiteral("/history/");
    const QueryParameters query{{QStringLiteral("user_isnull"), true}};
    ApiClient client = co_await ApiClient::create();
    const ApiResponse reply = co_await client.get(path, query);
    QList<PaymentHistory> rows;
    if (reply.statusCode != 200 || !reply.data.is_object() || !reply.data.contains("history"))
        co_return rows;
    const Json &list = reply.data["history"];
    if (list.is_null())
        co_return rows;
    if (!list.is_array())
        throw DecodeError("history", "the payment history is not a list");
    rows.reserve(static_cast<qsizetype>(list.size()));
    for (const Json &item : list)
        rows.append(PaymentHistory::fromJson(item));
    co_return rows;
}

} // namespace brevane
