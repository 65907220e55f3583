/*
 * Draws two kinds of button through style sheets and keeps the label inside the box by changing
 * the font size in the sheet. The constructor applies the full size; each resize then measures the
 * text against the new width and rebuilds the sheet only when the pixel size differs from the one
 * last applied.
 */
#include "app/widgets/buttons/dialog_button.h"

#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QColor>
#include <QResizeEvent>

namespace brevane {

namespace {

int dialogButtonFontPixels()
{
    return WindowHelper::adaptiveSize(18);
}

int dialogButtonPadding()
{
    return WindowHelper::adaptiveSize(20);
}

} // namespace

DialogButton::DialogButton(const QString &text, Kind kind, QWidget *parent)
    : QPushButton(text, parent), m_kind(kind)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(WindowHelper::adaptiveSize(140), WindowHelper::adaptiveSize(48));
    applyStyle(dialogButtonFontPixels());
}

void DialogButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    fitLabel();
}

void DialogButton::fitLabel()
{
    // The room between the side paddings and the border.
    const qreal room = width() - 2 * dialogButtonPadding() - 4;
    // Measured in DemiBold because the sheet draws weight 600, so the measured and drawn widths
    // correspond. At a width of 140 with a padding of 20 the room is 140 - 40 - 4 = 96.
    const QFont fitted =
        NotoSansText::fittedFont(text(), dialogButtonFontPixels(), QFont::DemiBold, room);
    // Setting a style sheet makes Qt restyle the widget, so an unchanged size is left alone.
    if (fitted.pixelSize() != m_fontPixels)
        applyStyle(fitted.pixelSize());
}

void DialogButton::applyStyle(int fontPixels)
{
    m_fontPixels = fontPixels;
    const int radius = WindowHelper::adaptiveSize(6);
    const QString blue = QColor(CommonColor::pictonBlue).name();
    const QString white = QColor(CommonColor::white).name();
    if (m_kind == Kind::Primary) {
        // The closing two-string arg fills the lowest places left, %5 then %6, so white goes to
        // the label here and to the background in the outlined kind.
        setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %6; border: none; "
                                     "border-radius: %2px; font-size: %3px; font-weight: 600; "
                                     "padding: 0 %4px; } QPushButton:pressed { background: %5; }")
                          .arg(blue)
                          .arg(radius)
                          .arg(fontPixels)
                          .arg(dialogButtonPadding())
                          .arg(QColor(CommonColor::cerulean).name(), white));
    } else {
        setStyleSheet(QStringLiteral("QPushButton { background: %6; color: %1; border: 2px solid "
                                     "%1; border-radius: %2px; font-size: %3px; font-weight: 600; "
                                     "padding: 0 %4px; } QPushButton:pressed { background: %5; }")
                          .arg(blue)
                          .arg(radius)
                          .arg(fontPixels)
                          .arg(dialogButtonPadding())
                          .arg(QColor(CommonColor::lightBlue).name(), white));
    }
}

} // namespace brevane
