#pragma once

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <QWidget>
#include <optional>

namespace brevane::test {

// A left-button press and release at `at` (the widget's centre when not given), delivered
// directly to the widget as a tap would be.
inline void tap(QWidget *widget, std::optional<QPoint> at = std::nullopt)
{
    const QPointF pos = at ? QPointF(*at) : QPointF(widget->rect().center());
    const QPointF global = widget->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The widget drawn off screen, at its current size.
inline QImage grabImage(QWidget *widget)
{
    return widget->grab().toImage();
}

} // namespace brevane::test
