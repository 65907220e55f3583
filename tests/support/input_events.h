#pragma once

// Pointer and key input for widget tests, delivered the way the platform delivers it: a click on
// a shown widget goes to its window at that point, so whatever lies on top there (an overlay, a
// disabled area) receives it, exactly as under a real finger or mouse.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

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
