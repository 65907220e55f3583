#pragma once

#include <QObject>

class QVariantAnimation;

namespace brevane {

// A value that runs from 0 to 1 (forward) or back to 0 (reverse) over a fixed duration, linearly
// in time; the elements that animate derive their curves and intervals from it. Starting a run
// while another is going continues from where the value stands, taking the share of the duration
// that is left, so a reversed animation never jumps.
class AnimationController : public QObject
{
    Q_OBJECT
public:
    enum class Status { Dismissed, Forward, Reverse, Completed };

    explicit AnimationController(int durationMs, QObject *parent = nullptr);
    ~AnimationController() override;

    double value() const { return m_value; }
    // Jumps to `value` without animating (stops a running animation).
    void setValue(double value);
    int duration() const { return m_durationMs; }
    Status status() const { return m_status; }
    bool isAnimating() const;

    void forward();
    void reverse();
    void stop();

    // `t` (the controller's value) mapped onto the interval [begin, end]: 0 before it, 1 after it.
    static double interval(double t, double begin, double end);

Q_SIGNALS:
    void valueChanged(double value);
    // A run reached its end: Completed after forward(), Dismissed after reverse().
    void finished(brevane::AnimationController::Status status);

private:
    void runTo(double target);

    int m_durationMs;
    double m_value = 0;
    Status m_status = Status::Dismissed;
    QVariantAnimation *m_animation;
};

} // namespace brevane
