#include "app/view_desktop/screens/customer/point_history_item.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/view_desktop/screens/customer/history_card_painter.h"
#include "app/widgets/noto_sans_text.h"

namespace brevane {

PointHistoryItem::PointHistoryItem(CustomerPointHistory entry, QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry))
{
    setObjectName(QStringLiteral("pointHistoryItem"));
    QString points;
    if (m_entry.type) {
        const QString number = Pipe::currencyFormat(double(m_entry.point), 0);
        points = (*m_entry.type == PointType::earn ? QStringLiteral("+ ") : QStringLiteral("- ")) +
                 number;
    }
    const HistoryCardTexts texts =
        layOutHistoryCard(this, m_entry.detail, points, pointsColor(), m_entry.createdAt);
    m_points = texts.amount;
    m_points->setObjectName(QStringLiteral("pointHistoryPoints"));
    m_time = texts.time;
}

QString PointHistoryItem::pointsText() const
{
    return m_points->text();
}

QColor PointHistoryItem::pointsColor() const
{
    if (!m_entry.type)
        return NotoSansText::defaultColor();
    return *m_entry.type == PointType::earn ? earningColor() : spendingColor();
}

QString PointHistoryItem::timeText() const
{
    return m_time->text();
}

QColor PointHistoryItem::earningColor()
{
    return QColor(CommonColor::malachite);
}

QColor PointHistoryItem::spendingColor()
{
    return QColor(Qt::red);
}

void PointHistoryItem::paintEvent(QPaintEvent *)
{
    paintHistoryCard(this);
}

} // namespace brevane
