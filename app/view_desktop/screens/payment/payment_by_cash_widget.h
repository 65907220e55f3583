#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;

namespace brevane {

class KeyboardBloc;
class MoneyButtonWidget;
class PaymentBloc;

// The cash panel, the payment screen's centre while "Cash" is selected: the mode toggle, the
// denomination buttons, the plus / minus / clear bar of the selected denomination (space kept
// empty in plain mode, so nothing moves when the mode changes), the cash received with its
// clear button, and the keypad. Keypad changes go to the holder as the pending denomination
// count; an applied value goes as the cash received (or the selected denomination's count).
class PaymentByCashWidget : public QWidget
{
    Q_OBJECT
public:
    PaymentByCashWidget(KeyboardBloc &keyboard, PaymentBloc &payment, QWidget *parent = nullptr);

    // What the panel shows, read from the holder's values it is made from (with the language and
    // the window's scale): a panel made for a look shows the same as a new one while the holder's
    // look stays the same.
    static QString lookOf(const PaymentBloc &payment);
    // Hands the keypad's changes to the holder again (a panel made does so at once); the screen
    // stops it while the panel is out of sight.
    void followKeypad();

    QPushButton *useCashTypeButton() const { return m_useCashType; }
    const QList<MoneyButtonWidget *> &moneyButtons() const { return m_moneyButtons; }
    // The plus / minus / clear bar (empty in plain mode) and the cash card.
    QWidget *quantityBar() const { return m_quantityBar; }
    QWidget *cashCard() const { return m_cashCard; }

private:
    QPointer<KeyboardBloc> m_keyboard;
    QPointer<PaymentBloc> m_payment;
    QPushButton *m_useCashType = nullptr;
    QList<MoneyButtonWidget *> m_moneyButtons;
    QWidget *m_quantityBar = nullptr;
    QWidget *m_cashCard = nullptr;
};

} // namespace brevane
