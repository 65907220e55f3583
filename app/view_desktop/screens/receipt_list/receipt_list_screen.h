#pragma once

#include "app/bloc/bloc.h"

#include <QPointer>
#include <QWidget>

class QDialog;
class QHBoxLayout;
class QVBoxLayout;

namespace brevane {

class CatalogBloc;
class ReceiptBloc;
class ReceiptItemsWidget;
class ReceiptListGroupWidget;
class TableBloc;

// The receipt list ("/receipt-list"): the business day's receipts with their net sales on the
// left, the chosen receipt's lines and amounts on the right, and the footer of actions on it:
// exit, delete and recall for a reason, pay a checked bill, tips, the cash drawer and reprint.
class ReceiptListScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiptListScreen(QWidget *parent = nullptr);
    ~ReceiptListScreen() override;

    ReceiptBloc &receiptBloc() { return *m_receiptBloc; }
    CatalogBloc &catalogBloc() { return *m_catalogBloc; }
    ReceiptListGroupWidget *list() const { return m_list; }
    ReceiptItemsWidget *items() const { return m_items; }

    // The confirmation before a deletion or a recall: not closed by a tap outside; OK opens the
    // reason dialog.
    QDialog *confirmDeleteDialog(QWidget *content, bool forRecall);

private:
    void onReceiptState();
    void rebuildFooter();
    void rebuildSummary();
    QDialog *openReasonDialog(bool forRecall);

    BlocPtr<ReceiptBloc> m_receiptBloc;
    BlocPtr<CatalogBloc> m_catalogBloc;
    BlocPtr<TableBloc> m_tableBloc;
    ReceiptListGroupWidget *m_list = nullptr;
    ReceiptItemsWidget *m_items = nullptr;
    QVBoxLayout *m_summaryHost = nullptr;
    QWidget *m_summary = nullptr;
    QHBoxLayout *m_footer = nullptr;
};

} // namespace brevane
