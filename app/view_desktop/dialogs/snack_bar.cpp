/*
 * Shows a short message along the bottom edge of a window and removes it after kDurationMs. A bar
 * is made without a parent, and showOn() then gives it one, places it and starts its timer.
 */
#include "app/view_desktop/dialogs/snack_bar.h"

#include "app/widgets/window_helper.h"

#include <QTimer>

namespace brevane {

SnackBar::SnackBar(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setObjectName(QStringLiteral("snackBar"));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("QLabel { background: #323232; color: white; font-size: %1px; "
                                 "padding: %2px %3px; border-radius: 4px; }")
                      .arg(WindowHelper::adaptiveSize(15))
                      .arg(WindowHelper::adaptiveSize(14))
                      .arg(WindowHelper::adaptiveSize(24)));
}

void SnackBar::showOn(QWidget *window)
{
    if (!window)
        window = WindowHelper::window();
    if (!window) {
        deleteLater();
        return;
    }
    setParent(window);
    const int margin = WindowHelper::adaptiveSize(16);
    const int width = window->width() - 2 * margin;
    // The width must be set before adjustSize(), which derives the wrapped height that move()
    // needs. In a window of 1000 by 800 with a margin of 16, the bar is 968 wide, and at a height
    // of 50 its top is at 734.
    setFixedWidth(width);
    adjustSize();
    move(margin, window->height() - height() - margin);
    show();
    raise();
    QTimer::singleShot(kDurationMs, this, &QObject::deleteLater);
}

SnackBar *SnackBarUtil::createSnackBar(const QString &text)
{
    return new SnackBar(text);
}

} // namespace brevane
