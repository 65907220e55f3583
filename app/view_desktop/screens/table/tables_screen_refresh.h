#pragma once

#include "app/core/clock.h"

#include <QWidget>

#include <functional>
#include <memory>

class QToolButton;

namespace brevane {

// The floor's refresh countdown: a refresh button, and a one-second countdown from TIME_INTERVAL
// that starts at each successful load and refreshes the floor when it has run out. It holds
// while an action is pending (merge or keep mode, or the order page opened by a tap).
class TablesScreenRefresh : public QWidget
{
    Q_OBJECT
public:
    TablesScreenRefresh(std::function<bool()> isActionPending, std::function<void()> refresh,
                        QWidget *parent = nullptr);
    ~TablesScreenRefresh() override;

    // TIME_INTERVAL as first read in this process; later changes take effect after a restart.
    static int timeInterval();
    // Forgets the value read (tests).
    static void resetTimeInterval();

    // A load succeeded: the countdown starts again from TIME_INTERVAL.
    void restart();
    int remainingSeconds() const { return m_remaining; }
    bool isRunning() const;
    QToolButton *refreshButton() const { return m_button; }

private:
    void tick();
    void refreshNow();

    std::function<bool()> m_isActionPending;
    std::function<void()> m_refresh;
    int m_remaining = 0;
    std::unique_ptr<Ticker> m_ticker;
    QToolButton *m_button;
};

} // namespace brevane
