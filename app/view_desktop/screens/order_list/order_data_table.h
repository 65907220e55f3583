#pragma once

#include "app/view_desktop/screens/order_list/order_list_callbacks.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTableView;
class QToolButton;

namespace brevane {

class AuthorizeWrapper;
class OrderHeaderDataTableSource;
class OrderListBloc;

// The grid of the day's orders, fed by the order list holder: sortable columns, a tick box per
// row for a join, and per row the release-join, open, delete and detail buttons, each behind its
// role. Every new list is sorted by order number in the direction last chosen. When the second
// display is in use, every new list clears it.
class OrderDataTable : public QWidget
{
    Q_OBJECT
public:
    OrderDataTable(OrderListBloc *orderList, OrderListCallbacks callbacks,
                   QWidget *parent = nullptr);

    OrderHeaderDataTableSource *source() const { return m_source; }
    QTableView *view() const { return m_view; }
    // Whether a cell's text reads whole (every word on its line, every line inside) as drawn.
    bool cellReadsWhole(int row, int column) const;
    int sortColumn() const { return m_sortColumn; }
    bool isAscending() const { return m_ascending; }
    // What shows while there are no rows: "" with rows, else the progress or the no-data text.
    bool isShowingProgress() const;
    QString emptyText() const;

    // A tap on a column's header, and on a cell.
    void sortByColumn(int column);
    void tapCell(int row, int column);
    // Whether a row offers the release-join button (a joined order, for staff of that level).
    bool showsRelease(int row) const;
    bool showsDelete(int row) const;

    // The port the second display listens on (tests point it elsewhere).

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onState();
    void clearSecondDisplay();
    void refreshEmpty();

    QPointer<OrderListBloc> m_orderList;
    OrderListCallbacks m_callbacks;
    OrderHeaderDataTableSource *m_source;
    QTableView *m_view;
    QLabel *m_empty;
    QProgressBar *m_progress;
    // The guards of the row buttons; a tap names the row, then asks its guard.
    AuthorizeWrapper *m_releaseGuard;
    AuthorizeWrapper *m_openGuard;
    AuthorizeWrapper *m_deleteGuard;
    int m_pendingRow = -1;
    int m_sortColumn = 0;
    bool m_ascending = true;
};

} // namespace brevane
