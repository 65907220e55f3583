#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace brevane {

// Lays `panel` out as a white card: the bold heading on top and, under it, a scrolling column
// into which the rows go. Returns the column's layout.
QVBoxLayout *buildSettingPanel(QWidget *panel, const QString &heading);

// Runs a drawing of the rows that may ask for itself again: a drop-down that follows what it
// shows sends a change, whose state comes back while the drawing runs. Such a request runs the
// drawing once more after the current one, never inside it.
class ReentrantDraw
{
public:
    template <typename Draw>
    void run(Draw &&draw)
    {
        if (m_running) {
            m_again = true;
            return;
        }
        m_running = true;
        do {
            m_again = false;
            draw();
        } while (m_again);
        m_running = false;
    }

private:
    bool m_running = false;
    bool m_again = false;
};

} // namespace brevane
