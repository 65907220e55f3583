#pragma once

#include "tests/support/test_env.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <functional>

namespace brevane::test {

// The shown widgets of type T named `name` (any name when empty) in every window of the
// application, dialogs included: the last shown one (the one on top) first.
template <class T = QWidget> QList<T *> shownWidgets(const QString &name = QString())
{
    QList<T *> found;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto *self = qobject_cast<T *>(top);
            self && (name.isEmpty() || top->objectName() == name))
            found.prepend(self);
        for (T *child : top->findChildren<T *>(name)) {
            if (child->isVisible())
                found.prepend(child);
        }
    }
    return found;
}

// The shown widget of type T named `name` on top, or null.
template <class T = QWidget> T *shownWidget(const QString &name)
{
    const QList<T *> all = shownWidgets<T>(name);
    return all.isEmpty() ? nullptr : all.first();
}

// Waits until `current` names the same widget twice over an event-loop turn: panels are rebuilt
// once per turn, and a control found just before a rebuild is replaced under the finger. Null
// when none held still within `timeoutMs`.
inline QWidget *waitForSteady(const std::function<QWidget *()> &current, int timeoutMs)
{
    QPointer<QWidget> seen;
    QWidget *target = nullptr;
    waitUntil(
        [&] {
            QWidget *now = current();
            if (now && now == seen) {
                target = now;
                return true;
            }
            seen = now;
            return false;
        },
        timeoutMs);
    return target;
}

// Waits for a shown widget named `name` that `takesTaps` accepts and that stays the same over an
// event-loop turn (see waitForSteady). Null when none showed up within `timeoutMs`.
inline QWidget *waitForSteadyWidget(const QString &name,
                                    const std::function<bool(QWidget *)> &takesTaps, int timeoutMs)
{
    return waitForSteady(
        [&]() -> QWidget * {
            QWidget *now = shownWidget(name);
            return now && takesTaps(now) ? now : nullptr;
        },
        timeoutMs);
}

// Whether the handle of a vertical scroll bar is drawn darker than its track, so that it reads
// as the part that moves: the bar is drawn off screen, 300 high, scrolled to the top of a range
// ten times its page, and its middle column compared near the top (handle) and the bottom.
inline bool scrollHandleReadsDark(QScrollBar &bar)
{
    const QSize size = bar.size();
    const int min = bar.minimum(), max = bar.maximum(), page = bar.pageStep(), at = bar.value();
    bar.resize(bar.sizeHint().width(), 300);
    bar.setRange(0, 1000);
    bar.setPageStep(100);
    bar.setValue(0);
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    bar.render(&image);
    bar.setRange(min, max);
    bar.setPageStep(page);
    bar.setValue(at);
    bar.resize(size);
    const int x = image.width() / 2;
    return qGray(image.pixel(x, 8)) + 40 < qGray(image.pixel(x, image.height() - 8));
}

} // namespace brevane::test
