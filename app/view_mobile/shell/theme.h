#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

namespace brevane::mobile {

// The handheld theme: white pages, the primary colour, the Noto Sans family, a flat blue
// application bar with white icons and a centred title, body texts in CommonColor::kTextColor,
// and outlined input fields (inner spacing 10, corner radius 5, border CommonColor::kTextColor in
// every state). Every colour comes from CommonColor.
struct Theme
{
    QPalette palette;
    QFont font;
    QColor primary;
    QColor appBarBackground;
    QColor appBarForeground;
    QColor bodyText;
    QColor inputBorder;
    int inputPadding = 10;
    int inputRadius = 5;
    int animationMs = 200;
};

Theme theme();

// Gives `frame` the theme's palette and font, which its pages inherit.
void applyTheme(QWidget &frame);

// The style sheet of an outlined input field of the theme.
QString inputFieldStyleSheet();

} // namespace brevane::mobile
