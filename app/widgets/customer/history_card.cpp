#include "app/widgets/customer/history_card.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/customer/customer.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace brevane {

HistoryCard::HistoryCard(const Texts &texts, QWidget *parent)
    : QWidget(parent), m_amountColor(texts.amountColor)
{
    auto *column = new QVBoxLayout(this);
    const int pad = WindowHelper::adaptiveSize(12);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(WindowHelper::adaptiveSize(4));
    m_title =
        NotoSansText::createBoldText(texts.title, WindowHelper::adaptiveSizePro(texts.titleSize),
                                     BoldTextOptions{.maxLines = 2});
    column->addWidget(m_title);
    auto *row = new QHBoxLayout;
    m_amount =
        NotoSansText::createBoldText(texts.amount, WindowHelper::adaptiveSizePro(texts.amountSize),
                                     BoldTextOptions{.color = texts.amountColor});
    row->addWidget(m_amount, 1);
    const std::optional<QDateTime> time = Customer::parseLocalDateTime(texts.createdAt);
    m_time = NotoSansText::createNormalText(
        time ? Pipe::dateTimeFormat(*time) : texts.createdAt,
        WindowHelper::adaptiveSizePro(texts.timeSize),
        NormalTextOptions{.color = QColor(CommonColor::kTextColor), .textAlign = Qt::AlignRight});
    row->addWidget(m_time);
    column->addLayout(row);
}

QString HistoryCard::titleText() const
{
    return m_title->text();
}

QString HistoryCard::amountText() const
{
    return m_amount->text();
}

QString HistoryCard::timeText() const
{
    return m_time->text();
}

QString HistoryCard::pointsText(const CustomerPointHistory &entry)
{
    if (!entry.type)
        return QString();
    const QString number = Pipe::currencyFormat(double(entry.point), 0);
    return (*entry.type == PointType::earn ? QStringLiteral("+ ") : QStringLiteral("- ")) + number;
}

QColor HistoryCard::pointsColor(const CustomerPointHistory &entry)
{
    if (!entry.type)
        return NotoSansText::defaultColor();
    return *entry.type == PointType::earn ? earningColor() : spendingColor();
}

QColor HistoryCard::earningColor()
{
    return QColor(CommonColor::malachite);
}

QColor HistoryCard::spendingColor()
{
    return QColor(Qt::red);
}

QString HistoryCard::storeText(const PaymentHistory &entry)
{
    // Without a store the text has no argument; its empty place must not show.
    const QString storeName = entry.store ? entry.store->name : QString();
    return brevane::tr(QStringLiteral("paymentAtStore"), {storeName}).trimmed();
}

void HistoryCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(CommonColor::greyLight), 1));
    painter.setBrush(Qt::white);
    const qreal radius = WindowHelper::adaptiveSizePro(6);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

int posCurrencyDigits(const Pos &pos)
{
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

} // namespace brevane
