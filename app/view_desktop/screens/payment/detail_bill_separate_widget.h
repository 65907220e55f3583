#pragma once

#include <QList>
#include <QWidget>

namespace brevane {

class BillRow;
struct Order;

// The summary under one order's lines in the bill detail: each promotion with its amount, then
// sub-total, tax and total, as the money engine left them on that order.
class DetailBillSeparateWidget : public QWidget
{
    Q_OBJECT
public:
    DetailBillSeparateWidget(const Order &order, int decimalDigits, QWidget *parent = nullptr);

    const QList<BillRow *> &rows() const { return m_rows; }

private:
    QList<BillRow *> m_rows;
};

} // namespace brevane
