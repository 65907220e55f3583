#pragma once

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/order/order.h"
#include "app/domain/table/table.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QDialog;
class QHBoxLayout;

namespace brevane {

class CheckBillBillsStrip;
class CheckBillCenter;
class CheckBillLeft;
class CheckBillRight;

// What "/checkbill-route" is opened with: the table (carried, not read), the orders to settle
// (at least one) and the route the opener came from.
struct CheckBillArguments
{
    std::optional<Table> table;
    QList<Order> orders;
    QString backRoute = QStringLiteral("/table");
};

// The screen on which the cashier settles an order whose bill was already printed as a check:
// the payment categories on the left, the open category's panel (or the order's detail) in the
// centre, the order's bill and the pay button on the right. It owns the check-bill holder and
// the keypad holder of its panels, follows the holder's one-off states (alerts, the change
// dialog, the change of customer, the return after a successful check bill) and mirrors the
// bill on the second display.
class CheckBillScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CheckBillScreen(CheckBillArguments arguments, QWidget *parent = nullptr);
    ~CheckBillScreen() override;

    CheckBillBloc *checkBillBloc() const { return m_checkBillBloc.get(); }
    KeyboardBloc *keyboardBloc() const { return m_keyboardBloc.get(); }
    const std::optional<Table> &table() const { return m_arguments.table; }
    CheckBillLeft *left() const { return m_left; }
    CheckBillCenter *center() const { return m_center; }
    CheckBillBillsStrip *bills() const { return m_bills; }
    CheckBillRight *right() const { return m_right; }

    // The change dialog: "payment.changeByCash" over the change, one "action.ok" that runs
    // `onOk` with the dialog (which it closes).
    static QDialog *changeNotifyDialog(const QString &changeText, QWidget *context,
                                       std::function<void(QDialog *)> onOk);
    // Leaves the screen for the nearest of the floor, the order list or the top screen below it;
    // the navigator keeps at least that page.
    void returnBelow();
    // The second-display port (tests point it at their simulator).

private:
    void onState(const CheckBillState &state);
    void observerOrderNext(const CheckBillState &state);
    // The e-payment dialog; HandlePaymentRequest follows when every e-money payment is paid.
    void openEPayment();

    CheckBillArguments m_arguments;
    BlocPtr<KeyboardBloc> m_keyboardBloc;
    BlocPtr<CheckBillBloc> m_checkBillBloc;
    CheckBillLeft *m_left = nullptr;
    CheckBillCenter *m_center = nullptr;
    CheckBillBillsStrip *m_bills = nullptr;
    CheckBillRight *m_right = nullptr;
    bool m_leaving = false;
    bool m_ePaymentOpen = false;
    int m_shownBill = 0; // the order the keypad and the panels were last set for
};

} // namespace brevane

Q_DECLARE_METATYPE(brevane::CheckBillArguments)
