/*
 * An event filter on the whole application compares each press with the one before it, by time,
 * place and the surface under it. A quick press at the same spot on another surface is swallowed
 * together with its double click and release. Other presses pass and become the new start of a
 * burst.
 */
#include "app/widgets/navigation/tap_burst_guard.h"

#include "app/widgets/navigation/navigator.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

namespace brevane {

TapBurstGuard::TapBurstGuard(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

TapBurstGuard::~TapBurstGuard()
{
    qApp->removeEventFilter(this);
}

QObject *TapBurstGuard::surfaceAt(QObject *window, QPointF position)
{
    QWidget *top = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Input arrives at a QWindow, while pages and dialogs are widgets, so the widget owning
        // that window is looked up first.
        if (widget->windowHandle() == window) {
            top = widget;
            break;
        }
    }
    if (!top)
        return window;
    QWidget *target = top->childAt(position.toPoint());
    // The innermost dialog or navigator page wins; bare ground, where childAt finds no child,
    // counts as the top-level widget itself.
    for (QWidget *w = target; w && w != top; w = w->parentWidget()) {
        if (qobject_cast<QDialog *>(w) || qobject_cast<Navigator *>(w->parentWidget()))
            return w;
    }
    return top;
}

bool TapBurstGuard::eventFilter(QObject *watched, QEvent *event)
{
    // Judged once, as the input reaches its window, before any widget sees it.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<const QMouseEvent *>(event);
        const ulong at = press->timestamp();
        const QPointF position = press->globalPosition();
        const QStyleHints *hints = QGuiApplication::styleHints();
        QObject *now = surfaceAt(watched, press->position());
        // The order test keeps the unsigned subtraction from wrapping. With an interval of 400,
        // presses at 1000 and 1300 are one burst.
        const bool followsQuickly = at != 0 && m_havePress && at >= m_lastPress &&
                                    at - m_lastPress <= ulong(hints->mouseDoubleClickInterval());
        const bool samePlace =
            (position - m_lastPosition).manhattanLength() <= hints->startDragDistance();
        // If the first surface was deleted meanwhile, the QPointer is null and differs from any
        // surface found now.
        if (followsQuickly && samePlace && now != m_surface.data()) {
            // The burst goes on from this tap; it stays bound to the surface it began on.
            m_lastPress = at;
            m_lastPosition = position;
            m_dropping = true;
            return true;
        }
        m_havePress = at != 0;
        m_lastPress = at;
        m_lastPosition = position;
        m_surface = now;
        m_dropping = false;
        return false;
    }
    // The flag stays set here, because the release is still to come.
    case QEvent::MouseButtonDblClick:
        return m_dropping;
    case QEvent::MouseButtonRelease:
        if (m_dropping) {
            m_dropping = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace brevane
