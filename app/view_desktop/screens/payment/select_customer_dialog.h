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
// The same dialog for any holder: it starts from `applied`, and OK calls `onConfirm` before it
// closes.
QDialog *openDialogSelectCustomer(QWidget *context, CustomerBloc &customerBloc,
                                  const std::optional<Customer> &applied,
                                  std::function<void()> onConfirm);

} // namespace brevane
