#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;

namespace brevane {

class AuthorizeWrapper;
class CommonButtonWidget;
class KeyboardBloc;
class TableOrderBloc;

// The lowest panel of the order screen's right-hand column: delete, print or hold, one less and
// one more for the selected line, the quantity being typed with its apply control, the digit
// keypad, and the note, send and pay buttons. Every action is an event to the table-order
// holder; the quantity being typed lives in the screen's quantity keypad holder, which the panel
// clears whenever the table-order holder asks. Guarded controls ask for a password when the
// signed-in staff member's level does not reach theirs.
class BottomGroupWidget : public QWidget
{
    Q_OBJECT
public:
    // Opens the kitchen note dialog of the holder's selected line and calls `onClosed` once the
    // dialog has closed.
    using NoteOpener = std::function<void(std::function<void()> onClosed)>;

    // `keyboardQuantity`: the screen's quantity keypad (value 0, at most 3 digits).
    BottomGroupWidget(TableOrderBloc *tableOrder, KeyboardBloc *keyboardQuantity,
                      QWidget *parent = nullptr);

    void setNoteOpener(NoteOpener opener) { m_noteOpener = std::move(opener); }

    // One digit of the keypad: typed only while a line is selected.
    void functionPressNumber(int digit);

    // What the panel shows now.
    QString quantityText() const;
    bool isApplyActive() const;
    bool isToggleShown() const;
    bool isNoteEnabled() const;
    bool isSendEnabled() const;
    bool isPayDrawnEnabled() const;
    // Whether the order as it is now may go on to payment: it has lines and its amount after
    // item discounts is not negative.
    bool canPay() const;

private:
    void onTableOrderState();
    void refreshQuantity();
    void refreshControls();
    void backspace();
    void applyQuantity();
    void openNote();
    void send(bool isPayment);
    bool hasSelection() const;
    QWidget *buildActionRow();
    QWidget *buildKeypad();

    QPointer<TableOrderBloc> m_tableOrder;
    QPointer<KeyboardBloc> m_keyboard;
    NoteOpener m_noteOpener;
    // Set from a tap on send or pay until the holder has answered the sending.
    bool m_sending = false;
    AuthorizeWrapper *m_toggle = nullptr;
    QLabel *m_quantity = nullptr;
    QStackedLayout *m_apply = nullptr;
    AuthorizeWrapper *m_note = nullptr;
    AuthorizeWrapper *m_send = nullptr;
    CommonButtonWidget *m_noteButton = nullptr;
    CommonButtonWidget *m_sendButton = nullptr;
    CommonButtonWidget *m_payButton = nullptr;
};

} // namespace brevane
