/*
 * Defines the states a customer holder can announce, each a struct of its own over shared base
 * fields, joined in one variant type. Work usually moves from a loading state to a result state.
 * Selecting or clearing announces its own result first and then CustomerFound, so CustomerFound is
 * the state left standing. The history states carry no rows; these are read from the holder.
 */
#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/customer/customer.h"
#include "app/domain/value_objects/full_name.h"
#include "app/domain/value_objects/phone_number.h"

#include <QList>

#include <optional>

namespace brevane {

// What every customer state carries: the customer form's inputs (always the untouched empty
// inputs from this holder) and a list of customers, empty unless the state says otherwise.
struct CustomerStateFields
{
    PhoneNumber phoneNumber;
    FullName fullName;
    QList<Customer> customers;
    bool operator==(const CustomerStateFields &) const = default;
};

struct CustomerInitial : CustomerStateFields
{
    bool operator==(const CustomerInitial &) const = default;
};
struct CustomerLoading : CustomerStateFields
{
    bool operator==(const CustomerLoading &) const = default;
};
// Opens both a search and a selection.
struct SearchCustomerLoading : CustomerStateFields
{
    bool operator==(const SearchCustomerLoading &) const = default;
};
// A search found customers; also announced after every selection and every clear with the last
// search result (in `customers`).
struct CustomerFound : CustomerStateFields
{
    // Assigned in the body because a constructor's initializer list cannot name a base class's
    // member.
    explicit CustomerFound(QList<Customer> found = {}) { customers = std::move(found); }
    bool operator==(const CustomerFound &) const = default;
};
// Also the outcome of an empty keyword, a failed search, detail read or registration, a selection
// without a customer, and a reset.
struct CustomerNotFound : CustomerStateFields
{
    bool operator==(const CustomerNotFound &) const = default;
};
struct CustomerDetailRequestSuccess : CustomerStateFields
{
    explicit CustomerDetailRequestSuccess(Customer c) : customer(std::move(c)) {}
    Customer customer;
    bool operator==(const CustomerDetailRequestSuccess &) const = default;
};
struct CustomerSelected : CustomerStateFields
{
    // The customer is empty when the profile read failed or found nobody, so check it before use.
    explicit CustomerSelected(std::optional<Customer> c = std::nullopt) : customer(std::move(c)) {}
    std::optional<Customer> customer;
    bool operator==(const CustomerSelected &) const = default;
};
struct CustomerUnSelected : CustomerStateFields
{
    bool operator==(const CustomerUnSelected &) const = default;
};
struct ShowDetailCustomerRequestSuccess : CustomerStateFields
{
    bool operator==(const ShowDetailCustomerRequestSuccess &) const = default;
};
// Only the panel choice has changed here; the rows are read by a separate
// FetchHistoryCustomerRequest.
struct PrepareShowHistoryCustomerRequestSuccess : CustomerStateFields
{
    bool operator==(const PrepareShowHistoryCustomerRequestSuccess &) const = default;
};
struct ShowHistoryCustomerRequestSuccess : CustomerStateFields
{
    bool operator==(const ShowHistoryCustomerRequestSuccess &) const = default;
};
// Means no customer was selected; a failed history read still ends in success, with empty rows.
struct ShowHistoryCustomerRequestFailed : CustomerStateFields
{
    bool operator==(const ShowHistoryCustomerRequestFailed &) const = default;
};

using CustomerState =
    OneOf<CustomerInitial, CustomerLoading, SearchCustomerLoading, CustomerFound, CustomerNotFound,
          CustomerDetailRequestSuccess, CustomerSelected, CustomerUnSelected,
          ShowDetailCustomerRequestSuccess, PrepareShowHistoryCustomerRequestSuccess,
          ShowHistoryCustomerRequestSuccess, ShowHistoryCustomerRequestFailed>;

} // namespace brevane
