#include "runner/first_frame_exit.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace brevane {

namespace {

class FirstFrameWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Any widget of a shown window counts: a window whose children cover it wholly (a main
        // window with an opaque central screen) never gets a paint event of its own, because
        // the frame's painting leaves out what opaque children cover.
        if (!m_seen && event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isVisible() && widget->window()->isVisible()) {
                m_seen = true;
                // Let the frame finish painting and reach the screen, then leave.
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

void scheduleExitAfterFirstFrame()
{
    if (qEnvironmentVariableIsEmpty("BREVANE_EXIT_AFTER_FIRST_FRAME"))
        return;
    qApp->installEventFilter(new FirstFrameWatcher(qApp));
}

} // namespace brevane
