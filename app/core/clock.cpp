/*
 * Supplies the clock in use and the system clock's periodic ticks, each driven by a QTimer behind
 * a Ticker handle.
 */
#include "app/core/clock.h"

#include <QTimer>

namespace brevane {

namespace {

SystemClock g_systemClock;
Clock *g_clock = nullptr;

class QtTicker : public Ticker
{
public:
    QtTicker(int intervalMs, QObject *context, std::function<void()> tick)
    {
        // The context owns the timer, so the ticks end with it; the guarded pointer then becomes
        // null and the ticker's other methods stay harmless.
        m_timer = new QTimer(context);
        m_timer->setInterval(intervalMs);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(tick));
        m_timer->start();
    }
    // Deleting the timer drops its connection too, and deleting a null pointer does nothing.
    ~QtTicker() override { delete m_timer.data(); }
    void stop() override
    {
        if (m_timer)
            m_timer->stop();
    }
    bool isActive() const override { return m_timer && m_timer->isActive(); }

private:
    QPointer<QTimer> m_timer;
};

} // namespace

Clock &Clock::instance()
{
    return g_clock ? *g_clock : static_cast<Clock &>(g_systemClock);
}

void Clock::setInstance(Clock *clock)
{
    g_clock = clock;
}

std::unique_ptr<Ticker> SystemClock::startPeriodic(int intervalMs, QObject *context,
                                                   std::function<void()> tick)
{
    return std::make_unique<QtTicker>(intervalMs, context, std::move(tick));
}

} // namespace brevane
