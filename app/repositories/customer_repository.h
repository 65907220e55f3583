#pragma once

#include "app/domain/customer/customer.h"
#include "app/domain/customer/customer_point_history.h"
#include "app/network/api_client.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The CRM customers of the store: search, one customer's profile and point history, and the
// registration of a new customer. Every request but the registration carries the store code and
// the brand: the handheld's stored brand with `useAppBrand`, else the brand of the current POS. A
// customer key is one path segment whatever it holds. A failed request has already been shown by
// the REST client; it ends here in the empty result of its operation. A reply that is not of the
// expected shape is not hidden: its decoding error reaches the caller.
class CustomerRepository : public BasePosRepository
{
public:
    // GET /pos/customer/search/ with q, store_code and brand_id: the customers under
    // "customers" (none when the reply has no such key). Empty on failure. Never called with an
    // empty keyword.
    QCoro::Task<QList<Customer>> searchByKeyword(QString keyword, bool useAppBrand);
    // GET /pos/customer/{key}/detail/: the customer, or none when its phone number is the empty
    // text or the request failed.
    QCoro::Task<std::optional<Customer>> getCustomerProfile(QString key, bool useAppBrand);
    // GET /pos/customer/{key}/point-history/: the rows, or none (not an empty list) on failure.
    QCoro::Task<std::optional<QList<CustomerPointHistory>>>
    getCustomerPointHistory(QString key, bool useAppBrand);
    // POST /pos/customer/create/ with every key of the record as the body and store_code (no
    // brand) as the query: the customer as registered, or none when the request failed.
    QCoro::Task<std::optional<Customer>> createCustomerProfile(Customer customer);

    // Whether the last request of this repository failed.
    bool lastRequestFailed() const { return m_failed; }

private:
    QueryParameters customerQuery(bool useAppBrand) const;
    bool m_failed = false;
};

} // namespace brevane
