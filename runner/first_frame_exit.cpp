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
        if (!m_seen && event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isWindow() && widget->isVisible()) {
                m_seen = true;
                // Let the paint finish, then leave.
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
