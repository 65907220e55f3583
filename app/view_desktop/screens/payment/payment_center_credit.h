#pragma once

#include <QList>
#include <QWidget>

namespace brevane {

class CreditItemWidget;
class KeyboardBloc;
class PaymentBloc;
class PaymentSubTypeWidget;
class PromotionWidget;

// The card panel ("Credit") and the e-money panel ("EMoney"), one element built for either kind:
// the kind's payment tiles (a tile is marked while its payment is on the order; a tap adds or
// takes it off), the payments applied with their total, and the keypad on which the selected
// payment's amount is keyed. Tapping an applied payment puts its present amount on the keypad.
class PaymentCenterCredit : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Credit, EMoney };

    PaymentCenterCredit(Kind kind, KeyboardBloc &keyboard, PaymentBloc &payment,
                        QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    const QList<PromotionWidget *> &tiles() const { return m_tiles; }
    const QList<CreditItemWidget *> &items() const { return m_items; }
    PaymentSubTypeWidget *subTypes() const { return m_subTypes; }
    // The total of the applied payments as shown.
    QString totalText() const { return m_totalText; }

private:
    Kind m_kind;
    QList<PromotionWidget *> m_tiles;
    QList<CreditItemWidget *> m_items;
    PaymentSubTypeWidget *m_subTypes = nullptr;
    QString m_totalText;
};

} // namespace brevane
