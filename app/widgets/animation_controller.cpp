/*
 * Drives one number between 0 and 1 through a single reused QVariantAnimation. forward() and
 * reverse() set the status and hand over to runTo(), whose ticks update the stored value and emit
 * valueChanged; the end of the run fixes the final status and emits finished.
 */
#include "app/widgets/animation_controller.h"

#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace brevane {

AnimationController::AnimationController(int durationMs, QObject *parent)
    : QObject(parent), m_durationMs(durationMs), m_animation(new QVariantAnimation(this))
{
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // Setting the endpoints in runTo() can make the stopped animation report a value, which
        // must not overwrite m_value.
        if (m_animation->state() != QAbstractAnimation::Running)
            return;
        m_value = v.toDouble();
        Q_EMIT valueChanged(m_value);
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_value = m_animation->endValue().toDouble();
        m_status = m_value >= 1.0 ? Status::Completed : Status::Dismissed;
        Q_EMIT valueChanged(m_value);
        Q_EMIT finished(m_status);
    });
}

AnimationController::~AnimationController()
{
    m_animation->stop();
}

void AnimationController::setValue(double value)
{
    m_animation->stop();
    m_value = std::clamp(value, 0.0, 1.0);
    m_status = m_value >= 1.0 ? Status::Completed : Status::Dismissed;
    Q_EMIT valueChanged(m_value);
}

bool AnimationController::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void AnimationController::forward()
{
    m_status = Status::Forward;
    runTo(1.0);
}

void AnimationController::reverse()
{
    m_status = Status::Reverse;
    runTo(0.0);
}

void AnimationController::stop()
{
    // The value and the status stay as they are and finished is not emitted, so status() can still
    // read Forward or Reverse.
    m_animation->stop();
}

void AnimationController::runTo(double target)
{
    m_animation->stop();
    const double distance = std::abs(target - m_value);
    // Time shrinks with the distance left: from 0.25 to 1 with a duration of 200, 0.75 * 200 gives
    // 150 ms.
    const int ms = static_cast<int>(std::lround(distance * m_durationMs));
    // With nothing left to run, finished is emitted before forward() or reverse() returns.
    if (ms <= 0) {
        m_value = target;
        m_status = target >= 1.0 ? Status::Completed : Status::Dismissed;
        Q_EMIT valueChanged(m_value);
        Q_EMIT finished(m_status);
        return;
    }
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->setDuration(ms);
    m_animation->start();
}

double AnimationController::interval(double t, double begin, double end)
{
    if (t <= begin)
        return 0.0;
    if (t >= end)
        return 1.0;
    // Reached only when begin < t < end, so the divisor is above zero: t = 0.5 in [0.25, 0.75]
    // gives 0.5.
    return (t - begin) / (end - begin);
}

} // namespace brevane
