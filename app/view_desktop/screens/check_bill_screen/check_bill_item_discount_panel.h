#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace brevane {

class CheckBillBloc;

// The item-discount view ("ItemDiscount") of the check-bill screen: the order's lines with their
// prices before and after their item discounts, and below them the lines that carry a discount
// with its first promotion. A view only: it offers no control and sends nothing.
class CheckBillItemDiscountPanel : public QWidget
{
    Q_OBJECT
public:
    // What one order line shows, for checks.
    struct LineView
    {
        QString quantity;
        QColor quantityColor;
        QString tax;
        QString name;
        QStringList toppings;
        QStringList prices; // price, discounted price (or " ..."), tax
        QColor discountedColor;
    };
    // What one discounted line shows: the count, the name, the discount's name and amount.
    struct DiscountView
    {
        QString count;
        QColor countColor;
        QStringList texts;
    };

    explicit CheckBillItemDiscountPanel(CheckBillBloc *bloc, QWidget *parent = nullptr);

    const QList<LineView> &lines() const { return m_lines; }
    const QList<DiscountView> &discounts() const { return m_discounts; }

private:
    QWidget *buildLines(CheckBillBloc *bloc);
    QWidget *buildDiscounts(CheckBillBloc *bloc);

    QList<LineView> m_lines;
    QList<DiscountView> m_discounts;
};

} // namespace brevane
