#pragma once

#include "app/domain/customer/customer.h"

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace brevane {

class CustomerBloc;
class PaymentBloc;

// The customer dialog of the payment screen: the customer search (with the CRM switched on) and
// the card of the customer chosen in `customerBloc`. OK asks the payment holder to take that
// customer (it asks first when another one is applied); Cancel changes nothing. A tap outside
// does not close it.
QDialog *openDialogSelectCustomer(QWidget *context, CustomerBloc &customerBloc,
                                  PaymentBloc &paymentBloc);

// The customer search and card the dialog places; the customer screens install theirs, and
// until then the dialog shows the chosen customer's name with a clear button and no search.
struct SelectCustomerParts
{
    std::function<QWidget *(CustomerBloc &customerBloc)> search;
    std::function<QWidget *(const std::optional<Customer> &customer, std::function<void()> onClear)>
        card;
};
void setSelectCustomerParts(SelectCustomerParts parts);

} // namespace brevane
