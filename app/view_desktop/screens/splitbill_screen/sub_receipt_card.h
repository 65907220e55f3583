#pragma once

#include "app/domain/order/order.h"

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace brevane {

class OrderItemControlButtonWidnget;

// One sub-receipt of the split-bill screen: its title with its number, the select (pencil) and
// delete (bin) keys, the guest button (usable on the selected card only) with the subtotal, and
// its lines; the selected card has a blue shadow and a move cell before each line.
class SubReceiptCard : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> select;
        std::function<void()> remove;
        std::function<void()> editGuests;
        // Line `index`: the keypad quantity, and the whole line, back to the main receipt.
        std::function<void(int index)> returnQuantity;
        std::function<void(int index)> returnAll;
    };

    SubReceiptCard(const Order &order, int number, bool selected, int decimalDigits,
                   Actions actions, QWidget *parent = nullptr);

    int number() const { return m_number; }
    bool isSelected() const { return m_selected; }
    QString title() const { return m_title; }
    QAbstractButton *selectButton() const { return m_select; }
    QAbstractButton *deleteButton() const { return m_delete; }
    QAbstractButton *guestButton() const { return m_guest; }
    QList<OrderItemControlButtonWidnget *> moveCells() const { return m_moveCells; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_number;
    bool m_selected;
    QString m_title;
    QAbstractButton *m_select = nullptr;
    QAbstractButton *m_delete = nullptr;
    QAbstractButton *m_guest = nullptr;
    QList<OrderItemControlButtonWidnget *> m_moveCells;
};

// The text of a receipt's guest button: "Guests: 2", with " (full name)" when it has a customer.
QString splitGuestText(const Order &order);

} // namespace brevane
