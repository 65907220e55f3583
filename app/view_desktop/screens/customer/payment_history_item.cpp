#include "app/view_desktop/screens/customer/payment_history_item.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/customer/customer.h"
#include "app/view_desktop/screens/customer/history_card_painter.h"
#include "app/view_desktop/screens/customer/point_history_item.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane {

int posCurrencyDigits(const Pos &pos)
{
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

PaymentHistoryItem::PaymentHistoryItem(PaymentHistory entry, const Pos &pos, QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry))
{
    setObjectName(QStringLiteral("paymentHistoryItem"));
    auto *column = new QVBoxLayout(this);
    const int pad = WindowHelper::adaptiveSize(12);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(WindowHelper::adaptiveSize(4));
    // Without a store the text has no argument; its empty place must not show.
    const QString storeName = m_entry.store ? m_entry.store->name : QString();
    m_store = NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("paymentAtStore"), {storeName}).trimmed(),
        WindowHelper::adaptiveSizePro(16), BoldTextOptions{.maxLines = 2});
    column->addWidget(m_store);
    auto *row = new QHBoxLayout;
    m_total =
        NotoSansText::createBoldText(Pipe::currencyFormat(m_entry.total, posCurrencyDigits(pos)),
                                     WindowHelper::adaptiveSizePro(16),
                                     BoldTextOptions{.color = PointHistoryItem::earningColor()});
    m_total->setObjectName(QStringLiteral("paymentHistoryTotal"));
    row->addWidget(m_total, 1);
    const std::optional<QDateTime> time = Customer::parseLocalDateTime(m_entry.createdAt);
    m_time = NotoSansText::createNormalText(
        time ? Pipe::dateTimeFormat(*time) : m_entry.createdAt, WindowHelper::adaptiveSizePro(14),
        NormalTextOptions{.color = QColor(CommonColor::kTextColor), .textAlign = Qt::AlignRight});
    row->addWidget(m_time);
    column->addLayout(row);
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
