#include "app/view_desktop/screens/customer/payment_history_item.h"

#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/customer/history_card_painter.h"
#include "app/view_desktop/screens/customer/point_history_item.h"
#include "app/widgets/noto_sans_text.h"

namespace brevane {

int posCurrencyDigits(const Pos &pos)
{
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

PaymentHistoryItem::PaymentHistoryItem(PaymentHistory entry, const Pos &pos, QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry))
{
    setObjectName(QStringLiteral("paymentHistoryItem"));
    // Without a store the text has no argument; its empty place must not show.
    const QString storeName = m_entry.store ? m_entry.store->name : QString();
    const HistoryCardTexts texts = layOutHistoryCard(
        this, brevane::tr(QStringLiteral("paymentAtStore"), {storeName}).trimmed(),
        Pipe::currencyFormat(m_entry.total, posCurrencyDigits(pos)),
        PointHistoryItem::earningColor(), m_entry.createdAt);
    m_store = texts.title;
    m_total = texts.amount;
    m_total->setObjectName(QStringLiteral("paymentHistoryTotal"));
    m_time = texts.time;
}

QString PaymentHistoryItem::storeText() const
{
    return m_store->text();
}

QString PaymentHistoryItem::totalText() const
{
    return m_total->text();
}

QString PaymentHistoryItem::timeText() const
{
    return m_time->text();
}

void PaymentHistoryItem::paintEvent(QPaintEvent *)
{
    paintHistoryCard(this);
}

} // namespace brevane
