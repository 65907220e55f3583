/*
 * Paints a flat button in layers: the rounded face, a shade while it is pressed, and the icon on
 * top. The icon size is scaled once, in the constructor, and the size hint and the painting both
 * use that value.
 */
#include "app/widgets/order/control_button.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QPainter>

namespace brevane {

ControlButton::ControlButton(VectorIconKind icon, double iconSize, QColor backgroundColor,
                             QColor iconColor, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_iconSize(WindowHelper::adaptiveSize(iconSize)),
      m_background(backgroundColor), m_iconColor(iconColor)
{
    setCursor(Qt::PointingHandCursor);
}

QSize ControlButton::sizeHint() const
{
    const int pad = WindowHelper::adaptiveSize(8);
    return {m_iconSize + 2 * pad, m_iconSize + 2 * pad};
}

void ControlButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = WindowHelper::adaptiveSizePro(5);
    // The half-pixel inset keeps the 1 wide outline inside the widget: a width of 40 gives edges
    // at 0.5 and 39.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Nearly white faces, with a lightness of 241 to 255, get a grey outline to stand out from a
    // white ground.
    p.setPen(m_background.lightness() > 240 ? QPen(QColor(CommonColor::grey400), 1) : Qt::NoPen);
    p.setBrush(m_background);
    p.drawRoundedRect(box, radius, radius);
    if (isDown()) {
        // The touch ripple, held while the button is pressed.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(CommonColor::shade(40)));
        p.drawRoundedRect(box, radius, radius);
    }
    const QPixmap icon = VectorIcon::pixmap(m_icon, m_iconColor, m_iconSize);
    p.drawPixmap(QPoint((width() - m_iconSize) / 2, (height() - m_iconSize) / 2), icon);
}

} // namespace brevane
