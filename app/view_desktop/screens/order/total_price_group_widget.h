#pragma once

#include <QPointer>
#include <QWidget>

namespace brevane {

class TableOrderBloc;
class TextElement;

// The order screen's total bar: "Total: " on the left and the table-order holder's total text on
// the right (element "totalBillValue"), bold, on a rounded blue bar over a light grey ground. It
// follows every state of the holder.
class TotalPriceGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TotalPriceGroupWidget(TableOrderBloc &order, QWidget *parent = nullptr);

    QString totalText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPointer<TableOrderBloc> m_order;
    TextElement *m_value;
};

} // namespace brevane
