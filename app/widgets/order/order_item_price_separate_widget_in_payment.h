#pragma once

#include "app/widgets/order/order_item_separate_cell.h"

#include <QFont>
#include <QStringList>

namespace brevane {

// The price cell of a line on the check-bill screen: the price, then its item discounts and its
// share of the bill discounts (red, each after "- "), then its tax (after "+ "). Zero amounts are
// shown as zero, so every line has the same four rows.
class OrderItemPriceSeparateWidgetInPayment : public OrderItemSeparateCell
{
    Q_OBJECT
public:
    OrderItemPriceSeparateWidgetInPayment(const OrderItem &line, int decimalDigits,
                                          QWidget *parent = nullptr);

    // The four texts, top to bottom.
    static QStringList texts(const OrderItem &line, int decimalDigits);

    QStringList shownTexts() const { return m_texts; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintContent(QPainter &painter) const override;
    QString contentLook() const override;

private:
    // The height of the four texts one under the other.
    int textsHeight() const;

    QStringList m_texts;
    QFont m_priceFont;
    QFont m_detailFont;
};

} // namespace brevane
