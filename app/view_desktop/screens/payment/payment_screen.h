#pragma once

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/payment/payment_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/order/order.h"
#include "app/domain/table/table.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QDialog;

namespace brevane {

class AuthenticationBloc;
class PaymentLeft;
class PaymentRight;

// The desktop screen ("/payment") on which the orders of one table are settled: the payment
// categories on the left, the panel of the selected category in the middle, the applied
// reductions, payments, bill and actions on the right. It owns the payment holder and the
// money keypad's holder for its lifetime; every panel only reads them and adds events.
//
// The holder's states arrive synchronously while a handler runs, often straight from a tap on a
// control the panels rebuild. So the one-off reactions (dialogs, navigation) run at once, while
// the panels are rebuilt from the latest state on the next turn of the event loop: a handler's
// loading state and its result cost one rebuild, and no control is deleted under its own tap.
class PaymentScreen : public QWidget
{
    Q_OBJECT
public:
    // `orders` are paid in the given order; without orders the screen shows only its back button.
    PaymentScreen(std::optional<Table> table, QList<Order> orders,
                  QString backRoute = QStringLiteral("/table"), QWidget *parent = nullptr);
    ~PaymentScreen() override;

    // The route argument of "/payment": {"table": the table's JSON text (or only its code),
    // "orders": a list of the orders' JSON texts, "backRoute"}, and the same orders as values
    // (read in place of the texts when present).
    static QVariantMap routeArgument(const std::optional<Table> &table, const QList<Order> &orders,
                                     const QString &backRoute = QStringLiteral("/table"));
    static PaymentScreen *fromRouteArgument(const QVariant &argument);
    // The result the screen closes with when the cashier left it while the server could not say
    // what became of its last payment: that read has failed and been told, and the post stays
    // remembered (the next way to the payment reads it first). The opener reads the order
    // again without telling a failure of that read, which would be the same failure twice.
    static QVariant leftWithOutcomeUnread() { return QStringLiteral("leftWithOutcomeUnread"); }

    // Null when the screen was opened without orders.
    PaymentBloc *paymentBloc() const { return m_payment.get(); }
    KeyboardBloc *keyboardBloc() const { return m_keyboard.get(); }
    PaymentLeft *left() const { return m_left; }
    PaymentRight *right() const { return m_right; }
    // The centre panel shown now (null while the centre is empty).
    QWidget *centerPanel() const { return m_centerPanel; }
    // How many times the panels were rebuilt (a rebuild follows one or more states).
    int rebuildCount() const { return m_rebuilds; }
    // Rebuilds the panels now if a state is waiting for it (tests and benchmarks).
    void rebuildNow();

    // The change dialog: "payment.changeByCash" over the change, and OK, which runs `onOk`
    // with the dialog. A tap outside does not close it.
    QDialog *changeNotifyDialog(const QString &changeText, std::function<void(QDialog *)> onOk);
    // Asks whether another customer replaces the applied one; OK runs `onOk` and closes.
    QDialog *confirmChangeCustomerDialog(std::function<void()> onOk);

    // The port the second display listens on (tests point it elsewhere).

    // Opens the e-payment dialog over `context` and completes with its result (true when the
    // e-money was paid): the e-payment dialog unless another opener is installed (tests); an
    // empty opener puts the e-payment dialog back.
    using EPaymentDialogOpener = std::function<QCoro::Task<bool>(
        QWidget *context, PaymentBloc *paymentBloc, AuthenticationBloc *authenticationBloc)>;
    static void setEPaymentDialogOpener(EPaymentDialogOpener opener);

private:
    void onPaymentState();
    void onKeyboardState();
    void scheduleRebuild();
    void rebuild();
    // What the centre panel the holder's state picks shows, for the panels kept out of sight
    // (the bill detail and the cash panel); none for the others, made again with every state.
    std::optional<QString> centerLook() const;
    // The look of the bill detail for the holder's state, with the detail picked.
    QString detailLook() const;
    QWidget *buildCenterPanel();
    // Closes the screen after a payment: back to "/table", or a stack of "/table" alone.
    void returnToTables();
    void showEPaymentDialog();
    void sendToSecondDisplay(const PaymentState &state);

    std::optional<Table> m_table;
    QString m_backRoute;
    BlocPtr<PaymentBloc> m_payment;
    BlocPtr<KeyboardBloc> m_keyboard;
    PaymentLeft *m_left = nullptr;
    PaymentRight *m_right = nullptr;
    QWidget *m_centerArea = nullptr;
    QPointer<QWidget> m_centerPanel;
    // What the centre panel shown shows (see centerLook()) and the category it was made for.
    // The bill detail or cash panel last left for another panel is kept out of sight with its
    // look, to be shown again at once when its category is picked again and it would show the
    // same.
    std::optional<QString> m_centerLook;
    QString m_centerKind;
    struct KeptPanel
    {
        QPointer<QWidget> panel;
        QString look;
    };
    QHash<QString, KeptPanel> m_keptPanels;
    bool m_rebuildPending = false;
    bool m_ePaymentDialogOpen = false;
    bool m_returned = false;
    int m_rebuilds = 0;
    int m_shownBill = 0; // the bill of a split the keypad and the panels were last set for
};

} // namespace brevane
