#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/table/table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace brevane {

class AuthorizeWrapper;
class CommonButtonWidget;
class KeyboardBloc;
class OrderItemControlButtonWidnget;
class SplitQuantityKeypad;
class SplitbillBloc;
class StaffInfoWithTime;
class SubReceiptCard;

// The split-bill screen's content: the main receipt beside the sub-receipts on the left, and on
// the right the staff and back keys, the summary of every receipt, the pay button and the
// quantity keypad. It owns the split holder and the keypad holder for its lifetime; everything
// below the header is drawn again from each split state. After a read that failed (or could not
// tell the order's standing receipts) it shows no receipt and no summary, only its retry.
class SplitbillContent : public QWidget
{
    Q_OBJECT
public:
    SplitbillContent(QString orderSequence, QString openDate, Table table,
                     QWidget *parent = nullptr);
    ~SplitbillContent() override;

    SplitbillBloc &split() const { return *m_split; }
    KeyboardBloc &keyboard() const { return *m_keyboard; }

    // What is on screen now (tests and pictures).
    QList<OrderItemControlButtonWidnget *> mainMoveCells() const { return m_mainMoveCells; }
    QList<SubReceiptCard *> cards() const { return m_cards; }
    QAbstractButton *newButton() const { return m_newButton; }
    QAbstractButton *mainGuestButton() const { return m_mainGuest; }
    // The retry of a read that failed; hidden while the bills are the order as read.
    QAbstractButton *retryButton() const { return m_retry; }
    QAbstractButton *settleHereButton() const { return m_settleHere; }
    CommonButtonWidget *payButton() const { return m_pay; }
    AuthorizeWrapper *payWrapper() const { return m_payWrapper; }
    SplitQuantityKeypad *keypad() const { return m_keypad; }
    // The summary's entry heads, in order: "- No.1: Receipt", ...
    QStringList summaryHeads() const { return m_summaryHeads; }
    // Whether the pay button may be used.
    bool canPay() const;

    // The single arrow of a line: the keypad quantity (1 when it is empty) moves to the selected
    // sub-receipt (`toSub`) or back to the main receipt, or the quantity alert shows.
    void moveQuantity(bool toSub, int index);
    void pay();
    void openMainGuests();
    void openSubGuests();

private:
    void onSplitState();
    void rebuildMain();
    void rebuildSubs();
    void rebuildSummary();
    void rebuildStaff();

    BlocPtr<SplitbillBloc> m_split;
    BlocPtr<KeyboardBloc> m_keyboard;
    Table m_table;
    QString m_orderSequence;
    QString m_openDate;
    int m_decimalDigits = 0;

    QWidget *m_receipts = nullptr;
    QWidget *m_mainPanel = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QWidget *m_subPanel = nullptr;
    QVBoxLayout *m_subLayout = nullptr;
    QWidget *m_summaryPanel = nullptr;
    QScrollArea *m_summaryScroll = nullptr;
    QWidget *m_staffSlot = nullptr;
    StaffInfoWithTime *m_staff = nullptr;
    QString m_staffCaption;
    QList<OrderItemControlButtonWidnget *> m_mainMoveCells;
    QList<SubReceiptCard *> m_cards;
    QAbstractButton *m_newButton = nullptr;
    QAbstractButton *m_mainGuest = nullptr;
    QAbstractButton *m_retry = nullptr;
    QAbstractButton *m_settleHere = nullptr;
    CommonButtonWidget *m_pay = nullptr;
    AuthorizeWrapper *m_payWrapper = nullptr;
    SplitQuantityKeypad *m_keypad = nullptr;
    QStringList m_summaryHeads;
};

} // namespace brevane
