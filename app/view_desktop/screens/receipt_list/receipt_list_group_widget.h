#pragma once

#include "app/domain/receipt/receipt.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace brevane {

class ReceiptBloc;

// The day's receipts as a grid: status, check number, staff, time, table (green once tipped),
// guests, tip and total, with the net sales under it. It spins while the holder loads, shows the
// grid only while the list is loaded, and nothing otherwise. A tap on a row hands its receipt to
// rowTapped().
class ReceiptListGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiptListGroupWidget(ReceiptBloc &bloc, QWidget *parent = nullptr);

    // The text of the status column: "D" for a deleted receipt ("D-C" for a deleted checked
    // bill), "C" for a checked bill, else nothing.
    static QString statusText(const Receipt &receipt);

    // The rows drawn now (tests read them); each row is named "receiptRow_<check number>".
    QList<QWidget *> rows() const;
    bool isSpinning() const;
    QString netSalesText() const;

Q_SIGNALS:
    void rowTapped(const Receipt &receipt);

private:
    void refresh();
    QWidget *buildRow(const Receipt &receipt, bool selected);

    QPointer<ReceiptBloc> m_bloc;
    QStackedLayout *m_pages;
    QWidget *m_spinner;
    QWidget *m_listPage;
    QWidget *m_emptyPage;
    QScrollArea *m_scroll;
    QWidget *m_rowsHost = nullptr;
    QLabel *m_netSales;
};

} // namespace brevane
