#pragma once

#include "app/application/payment/paid_before.h"

#include <QPointer>
#include <QPushButton>

#include <functional>

class QCheckBox;
class QLabel;

namespace brevane {

class OverlayDialog;

// "Settle here": where no read can tell what is left of an order's bill, a manager settles it
// with the facts in front of them. Offered beside Retry by every settling screen of both
// layouts. A tap asks for the authorisation of a recall's level, then opens the dialog with what
// was read (every receipt: POS, check number, standing or voided, lines and payments), the
// payments on the order the terminal cannot place, each with its choice "paid on another bill"
// (off by default: the payment goes), and the bill that follows, with nothing received.
// Confirmed, the choice goes to `onConfirmed` with the staff member who allowed it; cancelled,
// nothing changes.
class SettleHereButton : public QPushButton
{
    Q_OBJECT
public:
    using Facts = std::function<PaidBefore()>;
    using Confirmed = std::function<void(PaidBefore::SettledHere)>;
    // `facts` gives the holder's untold read when tapped; `decimalDigits` the money's digits.
    SettleHereButton(const QString &name, Facts facts, std::function<int()> decimalDigits,
                     Confirmed onConfirmed, QWidget *parent = nullptr);

    // The dialog open now, if any.
    OverlayDialog *dialog() const { return m_dialog; }

private:
    void ask();
    void openDialog(const PaidBefore &paid, int decimalDigits);

    Facts m_facts;
    std::function<int()> m_decimalDigits;
    Confirmed m_onConfirmed;
    QPointer<OverlayDialog> m_dialog;
    bool m_asking = false;
};

// The text of the bill Settle here leads to: its lines and what is due.
QString settleHereBillText(const PaidBefore &paid, const QList<bool> &paidOnAnotherBill,
                           int decimalDigits);

} // namespace brevane
