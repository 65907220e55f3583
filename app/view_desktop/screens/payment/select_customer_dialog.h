#pragma once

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

} // namespace brevane
