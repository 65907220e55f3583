#pragma once

#include <QList>
#include <QWidget>

class QDialog;

namespace brevane {

class AuthorizeWrapper;
class EPromotionCard;
class KeyboardBloc;
class PaymentBloc;
class PaymentListOrderItemWidget;

// The item discount panel ("ItemDiscount"): the store's item discounts as tiles behind the
// discount role beside the order's lines (a tapped line is the one the next tile discounts), the
// customer's item coupons, and the lines that carry a discount, of which one may be marked to
// change its count by steps or in the quantity dialog.
class PaymentCenterItemDisc : public QWidget
{
    Q_OBJECT
public:
    PaymentCenterItemDisc(KeyboardBloc &keyboard, PaymentBloc &payment, QWidget *parent = nullptr);

    const QList<AuthorizeWrapper *> &guards() const { return m_guards; }
    PaymentListOrderItemWidget *lines() const { return m_lines; }
    EPromotionCard *eItemDiscounts() const { return m_eItemDiscounts; }
    // Per line with a discount, its count box.
    const QList<QWidget *> &countBoxes() const { return m_countBoxes; }
    // The progress indicator shown while the holder is loading; null otherwise.
    QWidget *progress() const { return m_progress; }

    // The quantity dialog on the screen's keypad: the count typed on its pad goes to the keypad,
    // OK applies it (the screen passes it on to the holder) and closes.
    static QDialog *openQuantityPromotionDialog(QWidget *context, KeyboardBloc &keyboard);

private:
    QList<AuthorizeWrapper *> m_guards;
    PaymentListOrderItemWidget *m_lines = nullptr;
    EPromotionCard *m_eItemDiscounts = nullptr;
    QList<QWidget *> m_countBoxes;
    QWidget *m_progress = nullptr;
};

} // namespace brevane
