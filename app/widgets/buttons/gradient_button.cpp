/*
 * Paints a flat rounded background itself and carries its content as a child widget placed by
 * hand, without a layout. The child is sized and centred again on each resize, while painting
 * picks the selected colour or the gradient and lays a shade over either while the button is down.
 */
#include "app/widgets/buttons/gradient_button.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QPainter>

#include <algorithm>

namespace brevane {

GradientButton::GradientButton(QColor buttonColor, QWidget *child, bool isSelected, QWidget *parent)
    : QAbstractButton(parent), m_buttonColor(buttonColor), m_child(child), m_isSelected(isSelected)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::PointingHandCursor);
    // setParent hands the content to the button, which then deletes it along with itself; a null
    // child leaves a bare button.
    if (m_child) {
        m_child->setParent(this);
        // Taps on the content are taps on the button.
        m_child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QColor GradientButton::lighten(const QColor &color)
{
    const QColor hsl = color.toHsl();
    // Clamped because fromHslF rejects values above 1: 0.5 becomes 0.7, while 0.9 would reach 1.1
    // and is held at 1, which is white.
    const double lightness = std::clamp(hsl.lightnessF() + 0.2, 0.0, 1.0);
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness, hsl.alphaF());
}

QGradientStops GradientButton::buttonGradient(const QColor &color)
{
    return {{0.0, lighten(color)}, {1.0, color}};
}

QSize GradientButton::sizeHint() const
{
    const QSize content = m_child ? m_child->sizeHint() : QSize();
    const int pad = WindowHelper::adaptiveSize(8);
    // With no child the size is (-1, -1); raising it to zero first gives 16 by 16 at a pad of 8
    // instead of 15.
    return content.expandedTo(QSize(0, 0)) + QSize(2 * pad, 2 * pad);
}

QSize GradientButton::minimumSizeHint() const
{
    return {WindowHelper::adaptiveSize(16), WindowHelper::adaptiveSize(16)};
}

void GradientButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = WindowHelper::adaptiveSizePro(6);
    if (m_isSelected) {
        p.setBrush(QColor(CommonColor::hover));
    } else {
        QLinearGradient gradient(box.topLeft(), box.topRight());
        gradient.setStops(buttonGradient(m_buttonColor));
        p.setBrush(gradient);
    }
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(box, radius, radius);
    if (isDown()) {
        p.setBrush(QColor::fromRgba(CommonColor::shade(30)));
        p.drawRoundedRect(box, radius, radius);
    }
}

void GradientButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    placeChild();
}

void GradientButton::placeChild()
{
    if (!m_child)
        return;
    const int pad = WindowHelper::adaptiveSize(4);
    const QRect area = rect().adjusted(pad, pad, -pad, -pad);
    QSize size = m_child->sizeHint();
    if (!size.isValid())
        size = area.size();
    // Content that does not fit is shrunk to the space, keeping what it can of its own size.
    size = size.boundedTo(area.size());
    // Wrapping content needs its height asked anew for the width just granted, and that height is
    // still capped at the area.
    if (m_child->hasHeightForWidth())
        size.setHeight(std::min(area.height(), m_child->heightForWidth(size.width())));
    m_child->setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

} // namespace brevane
