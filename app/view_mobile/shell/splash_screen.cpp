/*
 * Draws a turning arc in the middle of the page, its angle advanced by a timer that runs only
 * while the page is shown.
 */
#include "app/view_mobile/shell/splash_screen.h"

#include "app/core/common_color.h"

#include <QPainter>
#include <QTimer>

namespace brevane::mobile {

namespace {

constexpr int kDiameter = 36;
constexpr int kStroke = 4;
constexpr int kTickMs = 16;
constexpr int kStepDegrees = 6;

} // namespace

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent), m_spin(new QTimer(this))
{
    setObjectName(QStringLiteral("SplashScreen"));
    m_spin->setInterval(kTickMs);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // Wraps at a full turn: 354 + 6 gives 0. A turn takes 60 ticks of 16 ms, about one second.
        m_angle = (m_angle + kStepDegrees) % 360;
        update();
    });
}

void SplashScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_spin->start();
}

void SplashScreen::hideEvent(QHideEvent *event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle((width() - kDiameter) / 2.0, (height() - kDiameter) / 2.0, kDiameter,
                        kDiameter);
    QPen pen(QColor(CommonColor::blue500), kStroke);
    pen.setCapStyle(Qt::RoundCap);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated start
    // turns the arc clockwise and 270 * 16 spans three quarters of the circle. The inset of half
    // the stroke, 2 px a side, keeps the 4 px pen inside the 36 px square.
    painter.setPen(pen);
    // A quarter-circle arc turning round the centre.
    painter.drawArc(circle.adjusted(kStroke / 2.0, kStroke / 2.0, -kStroke / 2.0, -kStroke / 2.0),
                    -m_angle * 16, 270 * 16);
}

} // namespace brevane::mobile
