/*
 * Paints a framed, rounded push button by hand and leaves the press handling to QAbstractButton.
 * The disabled state is fixed at construction and decides the frame, fill and text colours.
 * Hovering changes just the fill, through a flag that the enter and leave events set before they
 * ask for a repaint.
 */
#include "app/view_desktop/screens/top/pos_control_button.h"

#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QPainter>

namespace brevane {

PosControlButton::PosControlButton(QString label, bool disabled,
                                   std::optional<double> width, QWidget *parent)
    : QAbstractButton(parent), m_label(std::move(label)), m_disabled(disabled), m_width(width)
{
    setText(m_label);
    setEnabled(!disabled);
    setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setSizePolicy(m_width ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor PosControlButton::frameColor() const
{
    return m_disabled ? QColor::fromRgba(CommonColor::greyBorder) : QColor(Qt::black);
}

QColor PosControlButton::background() const
{
    return (m_disabled || m_hovered) ? QColor(Qt::transparent) : QColor(Qt::white);
}

QSize PosControlButton::sizeHint() const
{
    // Without a given width the 240 is a starting hint, because the horizontal policy is Expanding
    // then and the layout may stretch the button.
    return {WindowHelper::adaptiveSize(m_width.value_or(240)), WindowHelper::adaptiveSize(110)};
}

void PosControlButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal line = WindowHelper::adaptiveSizePro(2);
    // A pen is centred on its path, so the box shrinks by half a line on each side: a 2 px line
    // moves it in by 1 px and the frame is not clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    painter.setPen(QPen(frameColor(), line));
    painter.setBrush(background());
    const qreal radius = WindowHelper::adaptiveSizePro(10);
    painter.drawRoundedRect(box, radius, radius);
    painter.setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(20), 700));
    painter.setPen(m_disabled ? QColor::fromRgba(CommonColor::greyBorder)
                              : NotoSansText::defaultColor());
    painter.drawText(box.adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap, m_label);
}

void PosControlButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PosControlButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace brevane
