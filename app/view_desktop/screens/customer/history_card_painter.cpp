#include "app/view_desktop/screens/customer/history_card_painter.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QPainter>
#include <QWidget>

namespace brevane {

void paintHistoryCard(QWidget *widget)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(CommonColor::greyLight), 1));
    painter.setBrush(Qt::white);
    const qreal radius = WindowHelper::adaptiveSizePro(6);
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace brevane
