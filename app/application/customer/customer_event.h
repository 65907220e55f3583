#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/customer/customer.h"

#include <QString>

#include <optional>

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
// Registers a new customer; the selection is not changed.
struct CustomerRequestCreate
{
    Customer customer;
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
// Accepted and ignored: no screen acts on them.
struct CustomerChange
{
    std::optional<Customer> customer;
    QString orderKey;
};
struct InputSearchKeywordRequest
{
    QString keyword;
};

using CustomerEvent = OneOf<SearchCustomerByKeyWord, CustomerDetailGet, CustomerRequestCreate,
                            SelectCustomerRequest, ClearCustomerRequest, ResetCustomerRequest,
                            ShowDetailCustomerRequest, ShowHistoryCustomerRequest,
                            FetchHistoryCustomerRequest, CustomerChange, InputSearchKeywordRequest>;

} // namespace brevane
