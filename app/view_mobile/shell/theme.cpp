/*
 * Gathers the handheld's colours, font and palette in one Theme value, which is applied to the
 * frame widget and also supplies the style sheet of input fields. Each call builds the value
 * afresh, so no state is shared.
 */
#include "app/view_mobile/shell/theme.h"

#include "app/core/common_color.h"
#include "app/widgets/noto_sans_text.h"

#include <QWidget>

namespace brevane::mobile {

Theme theme()
{
    Theme t;
    t.primary = QColor(CommonColor::mobilePrimary);
    t.appBarBackground = QColor(CommonColor::blue500);
    t.appBarForeground = QColor(CommonColor::white);
    t.bodyText = QColor(CommonColor::kTextColor);
    t.inputBorder = QColor(CommonColor::kTextColor);
    t.font = NotoSansText::font(14);

    QPalette &p = t.palette;
    const QColor white(CommonColor::white);
    // Active and Inactive get the same colours, so the window looks no different when it loses the
    // focus. Disabled is set apart below, with its own text colour on the same white.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, white);
        p.setColor(group, QPalette::Base, white);
        p.setColor(group, QPalette::Button, white);
        // Reads t.bodyText, which therefore has to be set before the palette is filled.
        p.setColor(group, QPalette::WindowText, t.bodyText);
        p.setColor(group, QPalette::Text, QColor(CommonColor::textColor));
        p.setColor(group, QPalette::ButtonText, QColor(CommonColor::black));
        p.setColor(group, QPalette::Highlight, t.primary);
        p.setColor(group, QPalette::HighlightedText, white);
    }
    p.setColor(QPalette::Disabled, QPalette::Window, white);
    p.setColor(QPalette::Disabled, QPalette::Base, white);
    p.setColor(QPalette::Disabled, QPalette::Button, white);
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(CommonColor::disabledText));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(CommonColor::disabledText));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(CommonColor::disabledText));
    return t;
}

void applyTheme(QWidget &frame)
{
    const Theme t = theme();
    frame.setPalette(t.palette);
    frame.setFont(t.font);
    // A plain child widget does not paint its palette's Window colour unless this is on. Child
    // widgets inherit the palette and font set here.
    frame.setAutoFillBackground(true);
}

QString inputFieldStyleSheet()
{
    const Theme t = theme();
    // Each single arg() fills the lowest marker left, so the order of the calls must follow %1 to
    // %3; the last call fills %4 and %5 together. name() gives the colour as #rrggbb, without
    // alpha.
    return QStringLiteral("QLineEdit { padding: %1px; border: 1px solid %2; border-radius: %3px; "
                          "background: %4; color: %5; }")
        .arg(t.inputPadding)
        .arg(t.inputBorder.name())
        .arg(t.inputRadius)
        .arg(QColor(CommonColor::white).name(), QColor(CommonColor::textColor).name());
}

} // namespace brevane::mobile
