#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace brevane {

class CheckBillBloc;
class KeyboardBloc;
class PromotionWidget;

// The voucher panel ("Voucher") of the check-bill screen: the vouchers as tiles (behind the
// payment role, as every tile), the applied customer's e-vouchers with the button that chooses the
// customer, the applied vouchers with their counts and values, and the keypad that gives the
// voucher in edit its value. Every control is one event of the check-bill holder, the keypad holder
// or the customer holder; the keypad's apply reaches the holder through the centre.
class CheckBillVoucherPanel : public QWidget
{
    Q_OBJECT
public:
    CheckBillVoucherPanel(CheckBillBloc *bloc, KeyboardBloc *keyboardBloc,
                          QWidget *parent = nullptr);

    // The e-voucher tiles shown now, in page order.
    const QList<PromotionWidget *> &eVoucherTiles() const { return m_eVoucherTiles; }

    // The customer choice dialog on the holder's customer holder: it starts from the applied
    // customer and its OK asks the holder to take the customer chosen.
    static void openDialogSelectCustomer(QWidget *context, CheckBillBloc *bloc);

private:
    QWidget *buildTiles();
    QWidget *buildEVouchers();
    QWidget *buildApplied();

    QPointer<CheckBillBloc> m_bloc;
    QPointer<KeyboardBloc> m_keyboardBloc;
    QList<PromotionWidget *> m_eVoucherTiles;
};

} // namespace brevane
