#pragma once

#include "app/domain/order/order_item.h"
#include "app/view_desktop/screens/order/lines/order_item_widget.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QStackedLayout;
class QVariantAnimation;

namespace brevane {

class CatalogBloc;
class OrderLinesColumn;
class TableOrderBloc;

// The order lines panel of the order screen: one row per line of the order as the table-order
// holder announces it, in a framed scrolling list (an empty area while there are no lines). It
// shows the holder's failures in an alert and scrolls to the end when the holder asks. Rows are
// kept from one state to the next and only a row whose line looks different is drawn again, so
// a long order stays quick to change. The scroll position lives in the panel, which the screen
// keeps for its lifetime.
class ListOrderItemWidget : public QWidget
{
    Q_OBJECT
public:
    ListOrderItemWidget(TableOrderBloc *tableOrder, CatalogBloc *catalog,
                        QWidget *parent = nullptr);

    QList<OrderItemWidget *> rows() const { return m_rows; }
    QScrollArea *scrollArea() const { return m_scroll; }
    bool isEmptyArea() const;
    // Scrolls to the end of the list over half a second; nothing while the list is not shown.
    void scrollToBottom();

private:
    void onState();
    void showLines(const QList<OrderItem> &lines);

    QPointer<TableOrderBloc> m_tableOrder;
    QPointer<CatalogBloc> m_catalog;
    QStackedLayout *m_stack;
    QWidget *m_empty;
    QWidget *m_frame;
    QScrollArea *m_scroll;
    OrderLinesColumn *m_column;
    QList<OrderItemWidget *> m_rows;
    // The lines the rows show, shared with the state that brought them, and what was read of the
    // app-wide holders for them.
    QList<OrderItem> m_shownLines;
    OrderItemWidget::Context m_shownContext;
    QVariantAnimation *m_scrolling = nullptr;
};

} // namespace brevane
