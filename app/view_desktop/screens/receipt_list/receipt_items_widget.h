#pragma once

#include "app/domain/receipt/receipt_main_item.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace brevane {

class ReceiptBloc;

// The lines of the receipt the holder's state carries: name with toppings and item promotions,
// quantity, unit price with toppings and total. Nothing without a receipt; the header alone
// unless the list is loaded.
class ReceiptItemsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiptItemsWidget(ReceiptBloc &bloc, QWidget *parent = nullptr);

    // The texts of one line, cell by cell from the name to the total.
    static QList<QStringList> cellTexts(const ReceiptMainItem &item, int decimalDigits);

    bool isHeaderShown() const;
    int rowCount() const;

private:
    void refresh();
    QWidget *buildRow(const ReceiptMainItem &item, QWidget *parent);

    QPointer<ReceiptBloc> m_bloc;
    QWidget *m_header;
    QScrollArea *m_scroll;
    int m_rowCount = 0;
};

} // namespace brevane
