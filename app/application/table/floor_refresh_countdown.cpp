/*
 * Counts whole seconds down on a periodic ticker and then calls the refresh callback once. The
 * ticker's presence is what makes the countdown run: restart() replaces it, while stop() and
 * refreshNow() drop it.
 */
#include "app/application/table/floor_refresh_countdown.h"

#include "app/core/file_reader.h"

#include <optional>

namespace brevane {

namespace {
std::optional<int> &readTimeInterval()
{
    static std::optional<int> value;
    return value;
}
} // namespace

FloorRefreshCountdown::FloorRefreshCountdown(std::function<void()> refresh,
                                             std::function<bool()> isHeld, QObject *parent)
    : QObject(parent), m_refresh(std::move(refresh)), m_isHeld(std::move(isHeld))
{
}

FloorRefreshCountdown::~FloorRefreshCountdown() = default;

int FloorRefreshCountdown::timeInterval()
{
    auto &value = readTimeInterval();
    if (!value)
        value = FileReader::settings()->timeInterval;
    return *value;
}

void FloorRefreshCountdown::resetTimeInterval()
{
    readTimeInterval().reset();
}

void FloorRefreshCountdown::restart()
{
    // With an interval of 3, three ticks bring this to 0 and the fourth refreshes.
    m_remaining = timeInterval();
    m_ticker.reset();
    m_ticker = Clock::instance().startPeriodic(1000, this, [this] { tick(); });
}

void FloorRefreshCountdown::stop()
{
    m_ticker.reset();
}

bool FloorRefreshCountdown::isRunning() const
{
    return m_ticker && m_ticker->isActive();
}

void FloorRefreshCountdown::tick()
{
    if (m_remaining > 0) {
        // A missing `isHeld` means never held. The hold is asked only above 0, so a countdown
        // already at 0 refreshes regardless.
        if (!m_isHeld || !m_isHeld())
            --m_remaining;
        return;
    }
    // A negative interval never reaches 0 and so never refreshes by itself.
    if (m_remaining == 0)
        refreshNow();
}

void FloorRefreshCountdown::refreshNow()
{
    // Dropped before the callback, so a ticker that the callback starts through restart()
    // survives.
    m_ticker.reset();
    if (m_refresh)
        m_refresh();
}

} // namespace brevane
