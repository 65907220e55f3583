#pragma once

#include "app/domain/order/order_key.h"
#include "app/domain/order_list/order_header.h"
#include "app/widgets/navigation/navigator.h"

#include <QAbstractButton>

#include <functional>

class QLabel;

namespace brevane {
class TextElement;
}

namespace brevane::mobile {

// The order list's own parts: other screens have rows and items of these names too.
namespace order_list {

// One order of the day's list as a card: the order number on the status colour, the title with
// the start and finish times, and the order's total and amount. A tap opens the receipt of a paid
// order, else the order's detail (cleaning a "CheckBill" order); `onClosed` runs once that page
// has closed.
class OrderRow : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kStatusWidth = 70;

    OrderRow(OrderHeader header, std::function<void()> onClosed, QWidget *parent = nullptr);

    const OrderHeader &header() const { return m_header; }
    QLabel *number() const { return m_number; }
    TextElement *title() const { return m_title; }
    QLabel *times() const { return m_times; }
    QLabel *total() const { return m_total; }
    QLabel *amount() const { return m_amount; }

    // Whether a tap opens the receipt detail rather than the order detail.
    static bool opensReceipt(const OrderHeader &header);
    // The keys a tap opens: of the receipt for a paid order, else of the order.
    static OrderKey receiptKeyOf(const OrderHeader &header);
    static OrderKey orderKeyOf(const OrderHeader &header);

    // What a tap does.
    void open();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OrderHeader m_header;
    std::function<void()> m_onClosed;
    QLabel *m_number;
    TextElement *m_title;
    QLabel *m_times;
    QLabel *m_total;
    QLabel *m_amount;
};

} // namespace order_list

} // namespace brevane::mobile
