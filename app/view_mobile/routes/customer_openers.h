#pragma once

#include "app/domain/customer/customer.h"
#include "app/domain/order/product_recommend.h"
#include "app/widgets/navigation/navigator.h"

#include <QList>

#include <functional>
#include <optional>

namespace brevane::mobile {

// The customer screens an order header opens, one per kind of customer record.
enum class CustomerScreenKind {
    CustomerList,      // the customer search list
    CustomerProfile,   // the profile of a customer of the second loyalty system
    CrmCustomerDetail, // the detail of a CRM customer
};

using CustomerSelected = std::function<void(const std::optional<Customer> &customer)>;
// The recommended products picked, as the order lines the catalog makes of them.
using ProductsRecommended = std::function<void(const QList<OrderItem> &lines)>;

// What a customer screen is opened with: the current customer (none on a list opened without
// one), the selection callback (the chosen customer, or none) and, for the list, the callback of
// the recommended products it offers.
struct CustomerScreenRequest
{
    CustomerScreenKind kind = CustomerScreenKind::CustomerList;
    std::optional<Customer> customer;
    CustomerSelected onSelect;
    ProductsRecommended onRecommend;
};

// The customer screen for `customer`: the list without a customer or for a customer of an
// unknown source, the profile for one of LARKWOOD, the CRM detail for one of the CRM that has a
// unique code (the list for one without, which the CRM cannot be asked about).
CustomerScreenKind customerScreenFor(const std::optional<Customer> &customer);

// The recommended products of `customer` (none: the store's); `onAdd` takes the lines of the
// products chosen.
struct RecommendScreenRequest
{
    std::optional<Customer> customer;
    ProductsRecommended onAdd;
};

// The customer registration form of a new order: `customer` fills the form, `tcCustomer` is the
// reservation service's record it is compared with, `needRegisterCrm` chooses the title. The
// form sends no request; `onDone` takes the corrected customer when the form is confirmed.
struct UserRegisterRequest
{
    Customer customer;
    std::optional<Customer> tcCustomer;
    bool needRegisterCrm = false;
    std::function<void(const Customer &customer)> onDone;
};

using CustomerScreenOpener =
    std::function<QWidget *(Navigator &navigator, const CustomerScreenRequest &request,
                            Navigator::ResultCallback onClosed)>;
using RecommendScreenOpener =
    std::function<QWidget *(Navigator &navigator, const RecommendScreenRequest &request,
                            Navigator::ResultCallback onClosed)>;
using UserRegisterScreenOpener = std::function<QWidget *(
    Navigator &navigator, const UserRegisterRequest &request, Navigator::ResultCallback onClosed)>;

// Push the customer screen or the recommended products as a page through the installed opener;
// `onClosed` runs when that page is closed. Until those screens are installed the pages are
// placeholders that only lead back.
QWidget *openCustomerScreen(Navigator &navigator, const CustomerScreenRequest &request,
                            Navigator::ResultCallback onClosed = {});
QWidget *openRecommendScreen(Navigator &navigator, const RecommendScreenRequest &request,
                             Navigator::ResultCallback onClosed = {});
QWidget *openUserRegisterScreen(Navigator &navigator, const UserRegisterRequest &request,
                                Navigator::ResultCallback onClosed = {});

// Install an opener (the screens themselves at load time, tests); an empty one restores the
// placeholder pages.
void setCustomerScreenOpener(CustomerScreenOpener opener);
void setRecommendScreenOpener(RecommendScreenOpener opener);
void setUserRegisterScreenOpener(UserRegisterScreenOpener opener);

} // namespace brevane::mobile
