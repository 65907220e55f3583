/*
 * Shows a short message at the foot of a window and frees it by timer or on request.
 * createSnackBar() makes a label without a parent; showOn() hands it to the window, and
 * hideCurrent() finds the shown ones through that parent link.
 */
#include "app/widgets/snack_bar.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QTimer>

namespace brevane {

SnackBar::SnackBar(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setObjectName(QStringLiteral("snackBar"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; font-size: %3px; "
                                 "padding: %4px %5px; border-radius: 4px; }")
                      .arg(QColor(CommonColor::snackBar).name(), QColor(CommonColor::white).name())
                      .arg(WindowHelper::adaptiveSize(15))
                      .arg(WindowHelper::adaptiveSize(14))
                      .arg(WindowHelper::adaptiveSize(24)));
}

void SnackBar::showOn(QWidget *window, int durationMs)
{
    if (!window)
        window = WindowHelper::window();
    // Without a window there may be no parent to free the label, so it schedules its own deletion.
    if (!window) {
        deleteLater();
        return;
    }
    setParent(window);
    const int margin = WindowHelper::adaptiveSize(16);
    const int width = window->width() - 2 * margin;
    setFixedWidth(width);
    // The width is fixed first so that this gives the height of the wrapped text, which move()
    // needs.
    adjustSize();
    move(margin, window->height() - height() - margin);
    show();
    raise();
    // With the label as context, the timer does nothing if hideCurrent() has already deleted it.
    QTimer::singleShot(durationMs, this, &QObject::deleteLater);
}

void SnackBar::hideCurrent(QWidget *window)
{
    if (!window)
        window = WindowHelper::window();
    if (!window)
        return;
    for (SnackBar *shown : window->findChildren<SnackBar *>(Qt::FindDirectChildrenOnly)) {
        shown->hide();
        shown->deleteLater();
    }
}

SnackBar *SnackBarUtil::createSnackBar(const QString &text)
{
    return new SnackBar(text);
}

} // namespace brevane
