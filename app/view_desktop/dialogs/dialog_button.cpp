/*
 * Builds a dialog button entirely in its constructor: the sizes are scaled through
 * WindowHelper::adaptiveSize and the kind selects one of two style sheets. Nothing restyles the
 * button later, so it keeps the kind and the scale it was made with.
 */
#include "app/view_desktop/dialogs/dialog_button.h"

#include "app/core/common_color.h"
#include "app/widgets/window_helper.h"

#include <QColor>

namespace brevane {

DialogButton::DialogButton(const QString &text, Kind kind, QWidget *parent)
    : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    // A press on the button leaves the keyboard focus where it was, so a widget that is reading
    // keys goes on receiving them.
    setFocusPolicy(Qt::NoFocus);
    const int height = WindowHelper::adaptiveSize(48);
    const int width = WindowHelper::adaptiveSize(140);
    const int font = WindowHelper::adaptiveSize(18);
    const int radius = WindowHelper::adaptiveSize(6);
    setMinimumSize(width, height);
    const QString blue = QColor(CommonColor::pictonBlue).name();
    if (kind == Kind::Primary) {
        setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                     "border-radius: %2px; font-size: %3px; font-weight: 600; "
                                     "padding: 0 %4px; } QPushButton:pressed { background: %5; }")
                          .arg(blue)
                          .arg(radius)
                          .arg(font)
                          .arg(WindowHelper::adaptiveSize(20))
                          .arg(QColor(CommonColor::cerulean).name()));
    } else {
        // The marker %1 stands twice in this sheet and a single arg(blue) fills both places, which
        // keeps text and border in one colour. Each further arg() fills the lowest marker left, so
        // the calls must stay in the order of the numbers.
        setStyleSheet(
            QStringLiteral("QPushButton { background: white; color: %1; border: 2px solid "
                           "%1; border-radius: %2px; font-size: %3px; font-weight: 600; "
                           "padding: 0 %4px; } QPushButton:pressed { background: %5; }")
                .arg(blue)
                .arg(radius)
                .arg(font)
                .arg(WindowHelper::adaptiveSize(20))
                .arg(QColor(CommonColor::lightBlue).name()));
    }
}

} // namespace brevane
