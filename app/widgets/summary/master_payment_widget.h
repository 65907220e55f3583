#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace brevane {

class CashInOutBloc;
class KeyboardBloc;
class KeyboardActionWidget;
class PaymentGridListWidget;
class PaymentMasterBloc;
class PosBloc;
class TextElement;

// The denomination panel of the cash screens: the paged grid of the shown type's lines and, once
// a type is shown, the action area under it: the quantity keys of the selected line, the type's
// total with its reset key, and the keypad. Applying the keypad sets the selected line's count
// ("Cash") or its amount ("CashIn", "CashOut").
class MasterPaymentWidget : public QWidget
{
    Q_OBJECT
public:
    struct Holders
    {
        PaymentMasterBloc *paymentMaster = nullptr;
        CashInOutBloc *cashInOut = nullptr;
        KeyboardBloc *keyboard = nullptr;
        PosBloc *pos = nullptr;
    };

    MasterPaymentWidget(QString screenStatus, double total, Holders holders,
                        QWidget *parent = nullptr);

    // The total shown in the total box.
    void setTotal(double total);
    QString totalText() const;
    PaymentGridListWidget *grid() const { return m_grid; }
    // The action area (null while no type is shown).
    QWidget *actionArea() const { return m_actionArea; }

    static constexpr double kActionHeight = 280;

private:
    void onKeyboard();
    int decimalDigits() const;

    QString m_screenStatus;
    QPointer<PaymentMasterBloc> m_paymentMaster;
    QPointer<CashInOutBloc> m_cashInOut;
    QPointer<KeyboardBloc> m_keyboard;
    QPointer<PosBloc> m_pos;
    PaymentGridListWidget *m_grid = nullptr;
    QWidget *m_actionArea = nullptr;
    TextElement *m_total = nullptr;
};

} // namespace brevane
