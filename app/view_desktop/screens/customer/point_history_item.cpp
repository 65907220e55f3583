#include "app/view_desktop/screens/customer/point_history_item.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/domain/customer/customer.h"
#include "app/view_desktop/screens/customer/history_card_painter.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane {

PointHistoryItem::PointHistoryItem(CustomerPointHistory entry, QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry))
{
    setObjectName(QStringLiteral("pointHistoryItem"));
    auto *column = new QVBoxLayout(this);
    const int pad = WindowHelper::adaptiveSize(12);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(WindowHelper::adaptiveSize(4));
    column->addWidget(NotoSansText::createBoldText(
        m_entry.detail, WindowHelper::adaptiveSizePro(16), BoldTextOptions{.maxLines = 2}));
    auto *row = new QHBoxLayout;
    QString points;
    if (m_entry.type) {
        const QString number = Pipe::currencyFormat(double(m_entry.point), 0);
        points = (*m_entry.type == PointType::earn ? QStringLiteral("+ ") : QStringLiteral("- ")) +
                 number;
    }
    m_points = NotoSansText::createBoldText(points, WindowHelper::adaptiveSizePro(16),
                                            BoldTextOptions{.color = pointsColor()});
    m_points->setObjectName(QStringLiteral("pointHistoryPoints"));
    row->addWidget(m_points, 1);
    const std::optional<QDateTime> time = Customer::parseLocalDateTime(m_entry.createdAt);
    m_time = NotoSansText::createNormalText(
        time ? Pipe::dateTimeFormat(*time) : m_entry.createdAt, WindowHelper::adaptiveSizePro(14),
        NormalTextOptions{.color = QColor(CommonColor::kTextColor), .textAlign = Qt::AlignRight});
    row->addWidget(m_time);
    column->addLayout(row);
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
