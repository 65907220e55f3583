/*
 * Sends the customer requests and turns their replies into customers and point history rows. Each
 * public operation clears m_failed, awaits its request inside a try block and sets the flag when
 * an ApiException ends it, which lets a caller tell a failure from an answer with nothing in it.
 * Decoding comes after the try block, so a decoding error leaves the operation with the flag still
 * false. The flag is shared by the whole repository: read it before another operation starts and
 * clears it.
 */
#include "app/repositories/customer_repository.h"

#include "app/network/api_client.h"
#include "app/network/api_exception.h"
#include "app/repositories/base_repository/reply_handling.h"

#include <QDebug>

namespace brevane {

// With no brand, brand_id stays in the query as an invalid QVariant instead of being left out.
QueryParameters CustomerRepository::customerQuery(bool useAppBrand) const
{
    const std::optional<QString> brand = getBrandNo(useAppBrand);
    return {{QStringLiteral("store_code"), getStoreNo()},
            {QStringLiteral("brand_id"), brand ? QVariant(*brand) : QVariant()}};
}

// The keyword is taken by value because the coroutine may suspend at co_await, after the caller's
// own string is gone; the other operations do the same.
QCoro::Task<QList<Customer>> CustomerRepository::searchByKeyword(QString keyword, bool useAppBrand)
{
    m_failed = false;
    QueryParameters query{{QStringLiteral("q"), keyword}};
    query += customerQuery(useAppBrand);
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.get(QStringLiteral("/pos/customer/search/"), query);
    } catch (const ApiException &) {
        m_failed = true;
        co_return QList<Customer>{};
    }
    // A reply that is not an object counts as nobody found too, and m_failed stays false.
    if (!reply.data.is_object() || !reply.data.contains("customers"))
        co_return QList<Customer>{};
    co_return decodeReplyList<Customer>(reply.data["customers"], "customers", Customer::fromJson);
}

QCoro::Task<std::optional<Customer>> CustomerRepository::getCustomerProfile(QString key,
                                                                            bool useAppBrand)
{
    m_failed = false;
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.get(QStringLiteral("/pos/customer/") + pathSegment(key) +
                                        QStringLiteral("/detail/"),
                                    customerQuery(useAppBrand));
    } catch (const ApiException &) {
        m_failed = true;
        co_return std::nullopt;
    }
    if (!reply.data.is_object())
        json::wrongKind("", "object", reply.data);
    // Only a number that is present, is a string and is empty means no customer. A missing or null
    // number goes on to Customer::fromJson.
    const auto phone = reply.data.find("phone_number");
    if (phone != reply.data.end() && phone->is_string() && phone->get<std::string>().empty())
        co_return std::nullopt;
    co_return Customer::fromJson(reply.data);
}

QCoro::Task<std::optional<QList<CustomerPointHistory>>>
CustomerRepository::getCustomerPointHistory(QString key, bool useAppBrand)
{
    m_failed = false;
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.get(QStringLiteral("/pos/customer/") + pathSegment(key) +
                                        QStringLiteral("/point-history/"),
                                    customerQuery(useAppBrand));
    } catch (const ApiException &) {
        m_failed = true;
        co_return std::nullopt;
    }
    // An empty list from the server comes back as a present but empty list, distinct from the
    // nullopt of a failed request.
    co_return decodeReplyList<CustomerPointHistory>(reply.data, "point history",
                                                    CustomerPointHistory::fromJson);
}

QCoro::Task<std::optional<Customer>> CustomerRepository::createCustomerProfile(Customer customer)
{
    m_failed = false;
    // The whole record, password included: the CRM sets it as the customer's own.
    const RequestBody body(customer.toRegistrationJson());
    const QueryParameters query{{QStringLiteral("store_code"), getStoreNo()}};
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.post(QStringLiteral("/pos/customer/create/"), body, query);
    } catch (const ApiException &) {
        m_failed = true;
        co_return std::nullopt;
    }
    if (!reply.data.is_object())
        json::wrongKind("", "object", reply.data);
    co_return Customer::fromJson(reply.data);
}

} // namespace brevane
