#pragma once

#include <QWidget>

namespace brevane {

class CommonButtonWidget;
class DetailBillSeparateWidget;
class DetailLineList;
class PaymentBloc;

// The bill detail, the first centre of the payment screen ("Detail"): the current order's lines
// with each line's tax rate, discounts and tax, over the order's tax-separated summary. Only
// the order being paid now is shown. Nothing here changes the order; a lone order of a table
// offers the way to its split bill under it.
class PaymentCenterSplitBill : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentCenterSplitBill(PaymentBloc &payment, QWidget *parent = nullptr);

    // The rows of the lines, each holding its quantity, name and price cells; the rows not in
    // sight yet are made first.
    QList<QWidget *> lineRows();
    // The lines' list, whose rows are made as they come into sight.
    DetailLineList *lines() const { return m_lines; }
    DetailBillSeparateWidget *summary() const { return m_summary; }
    // Opens the split bill of the order; null unless one order of a table is being paid.
    CommonButtonWidget *splitButton() const { return m_split; }

private:
    DetailLineList *m_lines = nullptr;
    DetailBillSeparateWidget *m_summary = nullptr;
    CommonButtonWidget *m_split = nullptr;
};

} // namespace brevane
