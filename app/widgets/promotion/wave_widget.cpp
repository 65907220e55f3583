/*
 * Paints layered sine waves that sway without end. Each entry in durations gets one phase and one
 * looping animation; the animation writes its phase and asks for a repaint, and paintEvent() turns
 * all phases into filled shapes, one over the other. The index ties phase, colour and height
 * together, so the order of the lists in the config matters.
 */
#include "app/widgets/promotion/wave_widget.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace brevane {

WaveWidget::WaveWidget(CustomConfig config, QSize size, QColor backgroundColor, QWidget *parent)
    : QWidget(parent), m_config(std::move(config)), m_size(size), m_background(backgroundColor)
{
    // An empty size leaves the widget free for a layout to stretch; sizeHint() then offers a
    // default.
    if (m_size.isValid() && !m_size.isEmpty())
        setFixedSize(m_size);
    QEasingCurve easeInOut(QEasingCurve::BezierSpline);
    easeInOut.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    for (int i = 0; i < m_config.durations.size(); ++i) {
        // The phase must be in the list before its animation starts, because the valueChanged
        // handler writes to it by index.
        m_phases.append(10.0);
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(10.0);
        animation->setEndValue(370.0);
        // At least 1 ms: an animation with no duration ends at once, and the finished handler
        // would restart it without pause.
        animation->setDuration(std::max(1, m_config.durations[i]));
        animation->setEasingCurve(easeInOut);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, i](const QVariant &v) {
            m_phases[i] = v.toDouble();
            update();
        });
        // At each end the wave turns round and runs back, for ever.
        connect(animation, &QVariantAnimation::finished, this, [animation] {
            animation->setDirection(animation->direction() == QAbstractAnimation::Forward
                                        ? QAbstractAnimation::Backward
                                        : QAbstractAnimation::Forward);
            animation->start();
        });
        m_animations.append(animation);
        animation->start();
    }
}

WaveWidget::~WaveWidget()
{
    // The animations are children, deleted only after this class's members are gone. Their
    // handlers use m_phases, so they are cut off first.
    for (QVariantAnimation *animation : m_animations) {
        animation->disconnect(this);
        animation->stop();
    }
}

QSize WaveWidget::sizeHint() const
{
    return m_size.isValid() && !m_size.isEmpty() ? m_size : QSize(200, 120);
}

QPainterPath WaveWidget::wavePath(double w, double h, double p, double amplitude, double v,
                                  double k)
{
    // y0 is the wave's middle line, measured from the top: with h 200 and p 0.25 it is 200 * 0.35
    // = 70. A larger p therefore gives a lower wave.
    const double y0 = h * (p + 0.1);
    const double a = (-1.6 + 0.8) * amplitude;
    // The phase in degrees. While v runs from 10 to 370, phi goes from 50 to 770, which is 720
    // degrees or two full turns, so the wave has the same shape at both ends.
    const double phi = v * 2 + 30;
    auto s = [&](double i) { return std::sin(k * 1.6 * (i + 1) + phi * std::numbers::pi / 180); };
    QPainterPath path;
    // s() adds 1 to its argument, so s(-1) is the sine of the phase alone.
    path.moveTo(0, y0 + a * s(-1));
    // One point per pixel up to and including x = w; the path then runs down and along the bottom
    // edge, so that the area under the wave is filled.
    for (int i = 1; i < w + 1; ++i)
        path.lineTo(i, y0 + a * s(i));
    path.lineTo(w, h);
    path.lineTo(0, h);
    path.closeSubpath();
    return path;
}

void WaveWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), m_background);
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0)
        return;
    // Set by the first paint with a real width and then reused, so the wavelength does not follow
    // later changes of width. At that first width, 1.6 * pi of the sine fits across, which is 0.8
    // of a wave.
    if (!m_k)
        m_k = std::numbers::pi / w;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_phases.size(); ++i) {
        // Lists shorter than durations do no harm to the indexing: a missing colour is
        // transparent, and a missing height counts as 0.
        p.setBrush(m_config.colors.value(i, QColor(Qt::transparent)));
        p.drawPath(
            wavePath(w, h, m_config.heightPercentages.value(i), kAmplitude, m_phases[i], *m_k));
    }
}

} // namespace brevane
