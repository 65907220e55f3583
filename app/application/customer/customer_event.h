#pragma once

#include "app/domain/customer/customer.h"

#include <QString>

#include <optional>
#include <variant>

namespace brevane {

struct SearchCustomerByKeyWord
{
    bool onlineOnly = false;
    QString text;
    bool useAppBrand = false;
};
struct CustomerDetailGet
{
    QString key; // the handheld screens send the customer's unique code
    bool useAppBrand = false;
};
struct SelectCustomerRequest
{
    std::optional<Customer> customer;
};
struct ClearCustomerRequest
{
};
struct ResetCustomerRequest
{
};
struct ShowDetailCustomerRequest
{
};
struct ShowHistoryCustomerRequest
{
};
struct FetchHistoryCustomerRequest
{
};

using CustomerEvent =
    std::variant<SearchCustomerByKeyWord, CustomerDetailGet, SelectCustomerRequest,
                 ClearCustomerRequest, ResetCustomerRequest, ShowDetailCustomerRequest,
                 ShowHistoryCustomerRequest, FetchHistoryCustomerRequest>;

} // namespace brevane
