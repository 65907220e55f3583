#pragma once

#include "app/core/clock.h"

#include <QObject>

#include <functional>
#include <memory>

namespace brevane {

// The floor's automatic refresh: after each successful load a countdown of TIME_INTERVAL seconds
// runs on one-second ticks of the Clock; on the tick after it has reached 0 the ticks stop and
// `refresh` is called once (the next successful load starts a new countdown). A negative interval
// never reaches 0 and so never refreshes. While `isHeld` answers true the countdown does not go
// down (the desktop holds it during merge and keep mode; the handheld does not hold it).
class FloorRefreshCountdown : public QObject
{
    Q_OBJECT
public:
    explicit FloorRefreshCountdown(std::function<void()> refresh,
                                   std::function<bool()> isHeld = {}, QObject *parent = nullptr);
    ~FloorRefreshCountdown() override;

    // TIME_INTERVAL as first read in this process; later changes take effect after a restart.
    static int timeInterval();
    // Forgets the value read (tests).
    static void resetTimeInterval();

    // A load succeeded: the countdown starts again from TIME_INTERVAL.
    void restart();
    // Stops the ticks without refreshing (the floor closes).
    void stop();
    // Stops the ticks and calls the refresh now.
    void refreshNow();

    int remainingSeconds() const { return m_remaining; }
    bool isRunning() const;

private:
    void tick();

    std::function<void()> m_refresh;
    std::function<bool()> m_isHeld;
    int m_remaining = 0;
    std::unique_ptr<Ticker> m_ticker;
};

} // namespace brevane
