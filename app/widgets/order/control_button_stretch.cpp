/*
 * Paints a raised button from a shadow, a face and an icon, and changes the first two with the
 * enabled and pressed states. Its size policy lets it grow both ways, while its hints keep it from
 * falling below its least height.
 */
#include "app/widgets/order/control_button_stretch.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QPainter>

namespace brevane {

ControlButtonStretch::ControlButtonStretch(VectorIconKind icon, double iconSize,
                                           QColor backgroundColor, QColor iconColor,
                                           QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_iconSize(WindowHelper::adaptiveSize(iconSize)),
      m_background(backgroundColor), m_iconColor(iconColor)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(50);
    setCursor(Qt::PointingHandCursor);
}

QSize ControlButtonStretch::sizeHint() const
{
    // An icon of 24 asks for 40 by 50; from 35 on, the icon sets the height too, giving 51.
    return {m_iconSize + 16, std::max(50, m_iconSize + 16)};
}

QSize ControlButtonStretch::minimumSizeHint() const
{
    return {m_iconSize, 50};
}

void ControlButtonStretch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The extra pixel below leaves room for the shadow: moved down by 1.5, it ends half a pixel
    // above the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
    const qreal radius = 4;
    p.setPen(Qt::NoPen);
    if (isEnabled()) {
        // The raised look: a soft shadow under the face.
        p.setBrush(QColor::fromRgba(CommonColor::shade(isDown() ? 20 : 45)));
        p.drawRoundedRect(box.translated(0, isDown() ? 0.5 : 1.5), radius, radius);
    }
    QColor face = m_background;
    if (!isEnabled())
        face = face.lighter(106);
    else if (isDown())
        face = face.darker(110);
    p.setBrush(face);
    p.drawRoundedRect(box, radius, radius);
    const QPixmap icon = VectorIcon::pixmap(m_icon, m_iconColor, m_iconSize);
    // Centred on the face, not on the widget, whose lower margin is larger.
    p.drawPixmap(QPointF(box.center().x() - m_iconSize / 2.0, box.center().y() - m_iconSize / 2.0),
                 icon);
}

} // namespace brevane
