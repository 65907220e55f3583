#pragma once

#include "app/domain/customer/customer.h"

#include <QList>

#include <optional>
#include <variant>

namespace brevane {

struct CustomerInitial
{
    bool operator==(const CustomerInitial &) const = default;
};
struct CustomerLoading
{
    bool operator==(const CustomerLoading &) const = default;
};
struct SearchCustomerLoading
{
    bool operator==(const SearchCustomerLoading &) const = default;
};
// A search found customers; also announced after every selection and every clear with the last
// search result.
struct CustomerFound
{
    QList<Customer> customers;
    bool operator==(const CustomerFound &) const = default;
};
struct CustomerNotFound
{
    bool operator==(const CustomerNotFound &) const = default;
};
struct CustomerDetailRequestSuccess
{
    Customer customer;
    bool operator==(const CustomerDetailRequestSuccess &) const = default;
};
struct CustomerSelected
{
    std::optional<Customer> customer;
    bool operator==(const CustomerSelected &) const = default;
};
struct CustomerUnSelected
{
    bool operator==(const CustomerUnSelected &) const = default;
};
struct ShowDetailCustomerRequestSuccess
{
    bool operator==(const ShowDetailCustomerRequestSuccess &) const = default;
};
struct PrepareShowHistoryCustomerRequestSuccess
{
    bool operator==(const PrepareShowHistoryCustomerRequestSuccess &) const = default;
};
struct ShowHistoryCustomerRequestSuccess
{
    bool operator==(const ShowHistoryCustomerRequestSuccess &) const = default;
};
struct ShowHistoryCustomerRequestFailed
{
    bool operator==(const ShowHistoryCustomerRequestFailed &) const = default;
};

using CustomerState =
    std::variant<CustomerInitial, CustomerLoading, SearchCustomerLoading, CustomerFound,
                 CustomerNotFound, CustomerDetailRequestSuccess, CustomerSelected,
                 CustomerUnSelected, ShowDetailCustomerRequestSuccess,
                 PrepareShowHistoryCustomerRequestSuccess, ShowHistoryCustomerRequestSuccess,
                 ShowHistoryCustomerRequestFailed>;

} // namespace brevane
