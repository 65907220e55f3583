#pragma once

#include "app/domain/receipt/receipt.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;
class QTableView;

namespace brevane {

class ReceiptBloc;
class ReceiptDataTableSource;

// The day's receipts as a grid: status, check number, staff, time, table (green once tipped),
// guests, tip and total, with the net sales under it. It spins while the holder loads, shows the
// grid only while the list is loaded, and nothing otherwise. A tap on a row hands its receipt to
// rowTapped().
//
// The grid is a view over the holder's list: it draws only the rows in sight, a new selection
// redraws the two rows whose highlight changes, and only a new list replaces the rows.
class ReceiptListGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiptListGroupWidget(ReceiptBloc &bloc, QWidget *parent = nullptr);

    ReceiptDataTableSource *source() const { return m_source; }
    QTableView *view() const { return m_view; }
    // Scrolls row `row` into view and answers where it lies in the view's viewport (empty when
    // there is no such row).
    QRect showRow(int row);
    bool isSpinning() const;
    // Whether the grid shows (the list is loaded).
    bool isListShown() const;
    QString netSalesText() const;

Q_SIGNALS:
    void rowTapped(const Receipt &receipt);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void fitColumns();

    QPointer<ReceiptBloc> m_bloc;
    ReceiptDataTableSource *m_source;
    QStackedLayout *m_pages;
    QWidget *m_spinner;
    QWidget *m_listPage;
    QWidget *m_emptyPage;
    QTableView *m_view;
    QLabel *m_netSales;
    // The scroll position a new list keeps once the grid has laid the list out.
    std::optional<int> m_wantedScroll;
};

} // namespace brevane
