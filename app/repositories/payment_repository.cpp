/*
 * Asks the store server for e-payment data, a customer's payment history and recommendations. The
 * two e-payment operations pass through one shared sender and differ in the request kind and the
 * arguments they fix. The three others each create a client, send one request and decode a list,
 * giving an empty list when the reply has no rows.
 */
#include "app/repositories/payment_repository.h"

#include "app/network/api_client.h"
#include "app/repositories/base_repository/e_payment_request.h"
#include "app/repositories/base_repository/reply_handling.h"

namespace brevane {

QCoro::Task<std::optional<EPaymentInformation>>
PaymentRepository::getEPaymentInformation(Promotion promotion, Pos pos, Order order, int method,
                                          std::optional<QString> mobilePosId)
{
    co_return co_await e_payment::send(e_payment::Request::Information, std::move(promotion),
                                       std::move(pos), std::move(order), method,
                                       std::move(mobilePosId), false);
}

QCoro::Task<std::optional<EPaymentInformation>>
PaymentRepository::getEPaymentStatus(Promotion promotion, Pos pos, Order order, int method,
                                     bool showsFailures)
{
    // A status request has no mobile POS id to give, so that argument is nullopt; showsFailures is
    // handed on as the caller set it.
    co_return co_await e_payment::send(e_payment::Request::Status, std::move(promotion),
                                       std::move(pos), std::move(order), method, std::nullopt,
                                       false, showsFailures);
}

QCoro::Task<QList<PaymentHistory>> PaymentRepository::getCustomerHistory(QString key)
{
    const QString path =
        QStringLiteral("/pos/customer/") + pathSegment(key) + QStringLiteral("/history/");
    const QueryParameters query{{QStringLiteral("user_isnull"), true}};
    ApiClient client = co_await createClient();
    const ApiResponse reply = co_await client.get(path, query);
    QList<PaymentHistory> rows;
    // The order of these tests matters: the key is looked up only once the reply is known to be an
    // object, and the index below needs a key that exists, because the value is const and cannot
    // gain one.
    if (reply.statusCode != 200 || !reply.data.is_object() || !reply.data.contains("history"))
        co_return rows;
    const Json &list = reply.data["history"];
    // A null list counts as no payments and does not reach the decoder.
    if (list.is_null())
        co_return rows;
    co_return decodeReplyList<PaymentHistory>(list, "history", PaymentHistory::fromJson);
}

QCoro::Task<QList<CategoryRecommend>> PaymentRepository::getCategoryRecommend()
{
    ApiClient client = co_await createClient();
    const ApiResponse reply = co_await client.get(QStringLiteral("/pos/categories-recommend/"));
    // The status is not looked at here, so a non-null body is decoded under whatever success
    // status it came with.
    if (reply.data.is_null())
        co_return QList<CategoryRecommend>{};
    co_return decodeReplyList<CategoryRecommend>(reply.data, "", CategoryRecommend::fromJson);
}

QCoro::Task<QList<ProductRecommend>> PaymentRepository::getProductRecommend(QString key)
{
    // Without a customer there is nobody to recommend for, and the path would name no customer.
    if (key.isEmpty())
        co_return QList<ProductRecommend>{};
    QString brand = getTerminalBrandNo();
    if (brand.isEmpty())
        brand = kDefaultBrandCode;
    Json body = Json::object();
    body["user_isnull"] = true;
    body["brand_code"] = json::str(brand);
    body["store_code"] = json::str(getStoreNo());
    ApiClient client = co_await createClient();
    const ApiResponse reply = co_await client.post(
        QStringLiteral("/pos/customer/") + pathSegment(key) + QStringLiteral("/recommend/"), body);
    // Rows under another success status are dropped: a 202 with a filled list still gives an empty
    // one.
    if (reply.statusCode != 200 || reply.data.is_null())
        co_return QList<ProductRecommend>{};
    co_return decodeReplyList<ProductRecommend>(reply.data, "", ProductRecommend::fromJson);
}

} // namespace brevane
