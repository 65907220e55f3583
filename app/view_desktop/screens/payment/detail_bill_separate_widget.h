#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace brevane {

class BillRow;
struct Order;

// What the detail of an order shows (each line's quantity, name, options and prices, then what
// this summary shows: the order's reductions, sub-total, tax and total), as one text: two
// details with the same text look the same, so one made earlier may be shown again.
QString orderDetailLook(const Order &order, int decimalDigits);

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
