#pragma once

#include <QWidget>

#include <functional>

class QDialog;

namespace brevane {

class AuthorizeWrapper;
class PaymentBloc;

// The payment screen's actions under the bill: print check (or bill check in check-bill mode)
// above the tip entry, and the pay button beside them as high as both. All are behind the
// payment role. While the holder is busy, or a check's save is on its way, the pay button is
// disabled and the other two do nothing.
class ActionButtonBottomWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ActionButtonBottomWidget(PaymentBloc &payment, QWidget *parent = nullptr);

    // Follows the holder's state: the pay button is disabled while it is busy, or while `held`.
    void refresh(bool held = false);

    AuthorizeWrapper *checkButton() const { return m_check; }
    AuthorizeWrapper *tipButton() const { return m_tip; }
    AuthorizeWrapper *payButton() const { return m_pay; }

    // The keypad dialog of one amount: `title` over a money keypad starting at `initialValue`
    // (up to 10 digits, shown with `decimalDigits`), and Cancel. Apply closes the dialog, then
    // hands the typed value to `onApply`; Cancel or a tap outside closes it and hands nothing.
    static QDialog *openDialogInput(QWidget *context, double initialValue, int decimalDigits,
                                    std::function<void(double)> onApply, const QString &title);

private:
    bool isBusy() const;
    void openTipDialog();

    PaymentBloc &m_payment;
    AuthorizeWrapper *m_check = nullptr;
    AuthorizeWrapper *m_tip = nullptr;
    AuthorizeWrapper *m_pay = nullptr;
    QWidget *m_checkFace = nullptr;
    QWidget *m_tipFace = nullptr;
    QWidget *m_payFace = nullptr;
};

} // namespace brevane
