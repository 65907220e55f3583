#pragma once

// Pointer and key input for widget tests, delivered the way the platform delivers it: a click on
// a shown widget goes to its window at that point, so whatever lies on top there (an overlay, a
// disabled area) receives it, exactly as under a real finger or mouse.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>

#include "tests/support/test_env.h"

namespace brevane::test {

inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QWidget *top = widget->window();
    QWindow *handle = top->windowHandle();
    if (widget->isVisible() && handle) {
        const QPointF inWindow = widget->mapTo(top, QPointF(pos));
        QMouseEvent event(type, inWindow, inWindow, widget->mapToGlobal(QPointF(pos)),
                          Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    } else {
        QMouseEvent event(type, QPointF(pos), QPointF(pos), widget->mapToGlobal(QPointF(pos)),
                          Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// Whether `widget` is on show with a size, as it must be before a finger can tap it: a widget
// just added to a layout has no height until the layout's next pass.
inline bool tappable(const QWidget *widget)
{
    return widget && widget->isVisible() && !widget->geometry().isEmpty();
}

// A press and release of the left button at `pos` (the centre when none) of `widget`.
inline void click(QWidget *widget, std::optional<QPoint> pos = std::nullopt)
{
    if (!widget)
        return;
    const QPoint at = pos.value_or(widget->rect().center());
    QPointer<QWidget> guard(widget);
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    if (guard)
        sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// A tap as a finger gives it: the press, the event loop running while the finger rests and
// `meanwhile` runs (whatever it waits for arrives then, as at the till), then the release at the
// same point of the window, whatever lies there by then. Whatever the program does between the two
// (a panel rebuilt, the keyboard moved, an overlay closing) meets the tap as it would at the till;
// `click` sends both at once and misses all of it.
inline void fingerTapWhile(QWidget *widget, const std::function<void()> &meanwhile)
{
    if (!widget)
        return;
    const QPoint at = widget->rect().center();
    QWidget *top = widget->window();
    QPointer<QWindow> handle = top->windowHandle();
    if (!widget->isVisible() || !handle) {
        click(widget, at);
        return;
    }
    const QPointF inWindow = widget->mapTo(top, QPointF(at));
    const QPointF global = widget->mapToGlobal(QPointF(at));
    // Stamped with the time, as the platform stamps them: what judges taps by their timing (a
    // double tap, a burst) sees these as it sees a finger's.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    QMouseEvent press(QEvent::MouseButtonPress, inWindow, inWindow, global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(quint64(clock.elapsed()) + 1);
    QApplication::sendEvent(handle, &press);
    meanwhile();
    if (!handle)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, inWindow, inWindow, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    release.setTimestamp(quint64(clock.elapsed()) + 1);
    QApplication::sendEvent(handle, &release);
}

// A finger's tap resting `holdMs` on `widget`.
inline void fingerTap(QWidget *widget, int holdMs = 60)
{
    fingerTapWhile(widget, [holdMs] { pumpEvents(holdMs); });
}

inline void keyClick(QWidget *widget, int key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Types each character of `text` as a key with that character.
inline void keyClicks(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
        keyClick(widget, key, QString(c));
    }
}

} // namespace brevane::test
