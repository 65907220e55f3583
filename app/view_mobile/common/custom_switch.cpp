/*
 * Draws a switch that never changes its own value. Mouse and key input end in tap(), which only
 * emits changed() with the opposite value, so without an owner that answers with setValue() the
 * switch stays as it is. setValue() starts the animation, whose steps write m_position and
 * repaint, while the colours and the mark follow m_value at once.
 */
#include "app/view_mobile/common/custom_switch.h"

#include "app/core/common_color.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace brevane::mobile {

namespace {

constexpr QSizeF kTrack(55, 35);
constexpr qreal kKnob = 25;

} // namespace

CustomSwitch::CustomSwitch(bool value, QWidget *parent)
    : QWidget(parent), m_value(value), m_position(value ? 1.0 : 0.0),
      m_controller(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("CustomSwitch"));
    setFixedSize(kTrack.toSize());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_controller->setDuration(kAnimationMs);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_position = v.toDouble();
        update();
    });
}

void CustomSwitch::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_controller->stop();
    // Starting from the drawn place lets a change in mid-slide turn back without a jump: at 0.4 on
    // the way to 1, switching off slides from 0.4 to 0.
    m_controller->setStartValue(m_position);
    m_controller->setEndValue(value ? 1.0 : 0.0);
    m_controller->start();
    update();
}

void CustomSwitch::tap()
{
    Q_EMIT changed(!m_value);
}

void CustomSwitch::mousePressEvent(QMouseEvent *event)
{
    // QWidget's own handler would ignore the press and let it go on to the parent.
    event->accept();
}

void CustomSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    // The release comes here even when the pointer has left the switch, so leaving it before
    // letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
    event->accept();
}

void CustomSwitch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        tap();
        event->accept();
        return;
    }
    // The base class ignores other keys, which lets the parent handle them.
    QWidget::keyPressEvent(event);
}

void CustomSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(QPointF(0, 0), kTrack);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(m_value ? CommonColor::blue500 : CommonColor::grey500));
    painter.drawRoundedRect(track, 24, 24);

    // The end side is the right in left-to-right text.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // With a height of 35 and a knob of 25, pad is 5 and travel is 55 - 25 - 10 = 20. The knob's
    // left edge so runs from 5 to 25, and in right-to-left layouts from 25 to 5.
    const qreal pad = (track.height() - kKnob) / 2;
    const qreal travel = track.width() - kKnob - 2 * pad;
    const qreal offset = pad + travel * (rtl ? 1.0 - m_position : m_position);
    const QRectF knob(offset, pad, kKnob, kKnob);
    painter.setBrush(QColor(m_value ? CommonColor::white : CommonColor::greyDark));
    painter.drawEllipse(knob);

    QPen mark(QColor(m_value ? CommonColor::blue500 : CommonColor::white), 2.4, Qt::SolidLine,
              Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(mark);
    painter.setBrush(Qt::NoBrush);
    const QPointF c = knob.center();
    if (m_value) {
        QPainterPath check;
        check.moveTo(c + QPointF(-6, 0.5));
        check.lineTo(c + QPointF(-2, 4.5));
        check.lineTo(c + QPointF(6, -4));
        painter.drawPath(check);
    } else {
        painter.drawLine(c + QPointF(-4.5, -4.5), c + QPointF(4.5, 4.5));
        painter.drawLine(c + QPointF(-4.5, 4.5), c + QPointF(4.5, -4.5));
    }
    if (hasFocus()) {
        painter.setPen(QPen(QColor(CommonColor::mobilePrimary), 1, Qt::DotLine));
        // The inset of half a pixel keeps the line of width 1 inside the widget.
        painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
    }
}

} // namespace brevane::mobile
