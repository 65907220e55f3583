#pragma once

#include <QList>
#include <QWidget>

namespace brevane {

class BillRow;
class PaymentBloc;

// The bill summary of the current order in the payment screen's right column: sub-total, one tax
// row per tax rate, total, then tip, amount due and change. Every amount is one the holder
// copied from the money engine.
class DetailBillWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DetailBillWidget(PaymentBloc &payment, QWidget *parent = nullptr);

    // The rows, top to bottom (the divider is not one).
    const QList<BillRow *> &rows() const { return m_rows; }

private:
    QList<BillRow *> m_rows;
};

} // namespace brevane
