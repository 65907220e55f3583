#pragma once

#include "app/application/table/floor_refresh_countdown.h"

#include <QWidget>

#include <functional>

class QToolButton;

namespace brevane {

// The floor's refresh countdown: a refresh button, and a one-second countdown from TIME_INTERVAL
// that starts at each successful load and refreshes the floor when it has run out. It holds
// while an action is pending (merge or keep mode, or the order page opened by a tap). The
// button stops the countdown and calls `refreshPressed` (`refresh` when none is given).
class TablesScreenRefresh : public QWidget
{
    Q_OBJECT
public:
    TablesScreenRefresh(std::function<bool()> isActionPending, std::function<void()> refresh,
                        QWidget *parent = nullptr, std::function<void()> refreshPressed = {});
    ~TablesScreenRefresh() override;

    // TIME_INTERVAL as first read in this process; later changes take effect after a restart.
    static int timeInterval() { return FloorRefreshCountdown::timeInterval(); }
    // Forgets the value read (tests).
    static void resetTimeInterval() { FloorRefreshCountdown::resetTimeInterval(); }

    // A load succeeded: the countdown starts again from TIME_INTERVAL.
    void restart();
    int remainingSeconds() const { return m_countdown->remainingSeconds(); }
    bool isRunning() const { return m_countdown->isRunning(); }
    QToolButton *refreshButton() const { return m_button; }

private:
    FloorRefreshCountdown *m_countdown;
    QToolButton *m_button;
};

} // namespace brevane
