#pragma once

#include "app/domain/customer/customer.h"

#include <functional>
#include <optional>

class QDialog;
class QString;
class QVBoxLayout;
class QWidget;

namespace brevane {

class BarrierDialog;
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

// Ends a customer dialog built in `content` (laid out by `column`): Cancel and OK at the bottom
// right, keyed `<keyPrefix>Cancel` and `<keyPrefix>Ok`; OK calls `onOk` before it closes. Then
// shows the dialog and returns it.
QDialog *presentCancelOkDialog(BarrierDialog *dialog, QWidget *content, QVBoxLayout *column,
                               const QString &keyPrefix, std::function<void()> onOk);

} // namespace brevane
