#pragma once

#include <QList>
#include <QWidget>

namespace brevane {

class EPromotionCard;
class KeyboardBloc;
class PaymentBloc;
class PromotionWidget;

// The voucher panel ("Voucher"): the store's vouchers as tiles, the customer's e-vouchers, the
// vouchers applied (each with its count, value, and for a voucher whose price may change an
// edit button that puts its value per unit on the keypad), their total, and the keypad whose
// applied value becomes the value per unit of the voucher in edit.
class PaymentCenterVoucher : public QWidget
{
    Q_OBJECT
public:
    PaymentCenterVoucher(KeyboardBloc &keyboard, PaymentBloc &payment, QWidget *parent = nullptr);

    const QList<PromotionWidget *> &tiles() const { return m_tiles; }
    EPromotionCard *eVouchers() const { return m_eVouchers; }
    // The applied entries' rows, in order (their buttons are named by position).
    const QList<QWidget *> &entries() const { return m_entries; }
    // The total box; null while nothing is applied.
    QWidget *summary() const { return m_summary; }

private:
    QList<PromotionWidget *> m_tiles;
    EPromotionCard *m_eVouchers = nullptr;
    QList<QWidget *> m_entries;
    QWidget *m_summary = nullptr;
};

} // namespace brevane
