#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace brevane {

// A handle to a periodic tick; stopping it (or destroying it) ends the ticks.
class Ticker
{
public:
    virtual ~Ticker() = default;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The source of "now" and of periodic ticks. The application uses the system clock; tests
// install a ManualClock and move time forward by hand.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Calls `tick` every `intervalMs` while `context` lives and the ticker is kept.
    virtual std::unique_ptr<Ticker> startPeriodic(int intervalMs, QObject *context,
                                                  std::function<void()> tick) = 0;

    static Clock &instance();
    // Installs a clock (not owned); null restores the system clock.
    static void setInstance(Clock *clock);
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::unique_ptr<Ticker> startPeriodic(int intervalMs, QObject *context,
                                          std::function<void()> tick) override;
};

} // namespace brevane
