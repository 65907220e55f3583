#pragma once

#include "app/domain/order/order_item.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace brevane {

class CatalogBloc;
class OrderItemNameWidget;
class OrderItemPriceWidget;
class OrderItemQuantityWidget;
class TableOrderBloc;

// One row of the order lines panel: quantity, name, price and a strip in the colour of the
// line's print state. A tap on the row selects or deselects the line; a tap on the name of a
// sent line offers to resend it, on the name of a new line reopens its options (see
// ListOrderItemWidget). The row keeps a copy of the line as it was last shown: taps read the
// line's flags as they were at the tap.
class OrderItemWidget : public QWidget
{
    Q_OBJECT
public:
    OrderItemWidget(const OrderItem &line, qsizetype index, TableOrderBloc *tableOrder,
                    CatalogBloc *catalog, QWidget *parent = nullptr);

    // What the rows of the panel read of the app-wide holders, read once for all rows.
    struct Context
    {
        int decimalDigits = 0;
        bool quantityTappable = false;
        bool operator==(const Context &) const = default;
        static Context current();
    };

    // Shows another line (or the same line changed) at an index. Nothing is touched when the row
    // would look the same; a line whose rows keep their shape has its texts changed in place;
    // otherwise the cells are made again.
    void setLine(const OrderItem &line, qsizetype index);
    void setLine(const OrderItem &line, qsizetype index, const Context &context);

    const OrderItem &line() const { return m_line; }
    qsizetype index() const { return m_index; }
    OrderItemQuantityWidget *quantityCell() const { return m_quantity; }
    OrderItemNameWidget *nameCell() const { return m_name; }
    OrderItemPriceWidget *priceCell() const { return m_price; }
    QColor stripColor() const;

    // The colour of the print-state strip: held or not printed yet, not to be printed, printed,
    // anything else.
    static QColor printStateColor(const OrderItem &line);

    // The row's taps.
    void onNameTapped();
    void onOptionTapped(qsizetype x, qsizetype y);
    void onQuantityTapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Look;
    // The look of a line; the texts of `shown` (the look shown, if any) serve again for amounts
    // that did not change.
    static Look lookOf(const OrderItem &line, qsizetype index, const Context &context,
                       const Look *shown);
    void build();
    void showInPlace();
    // The selection rule of a name or option tap; whether a sent line has just been selected.
    bool selectFromTap();

    OrderItem m_line;
    qsizetype m_index;
    QPointer<TableOrderBloc> m_tableOrder;
    QPointer<CatalogBloc> m_catalog;
    std::shared_ptr<Look> m_look;
    OrderItemQuantityWidget *m_quantity = nullptr;
    OrderItemNameWidget *m_name = nullptr;
    OrderItemPriceWidget *m_price = nullptr;
    QWidget *m_strip = nullptr;
    bool m_pressed = false;
};

} // namespace brevane
