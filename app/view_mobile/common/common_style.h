#pragma once

#include "app/widgets/noto_sans_text.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QAbstractButton;
class QPainter;
class QPushButton;
class QWidget;

namespace brevane::mobile {

// The handheld's shared styles, every colour from CommonColor.

struct BoxOutline;

// A raised button without elevation: its background, the press colour, its label colour and a
// horizontal inner spacing.
struct ButtonStyle
{
    QColor backgroundColor;
    QColor foregroundColor; // the press
    QColor fontColor;
    int horizontalPadding = 3;

    // The sheet of a button of this style (with `outline` drawn as its border when given).
    QString styleSheet(const BoxOutline *outline = nullptr) const;
};

ButtonStyle buttonStyleCommon(QColor backgroundColor = QColor(CommonColor::white),
                              QColor fontColor = QColor(CommonColor::black));

// A box outline: border colour and width, corner radius, no shadow, an optional fill.
struct BoxOutline
{
    QColor borderColor;
    qreal borderWidth = 0;
    qreal radius = 0;
    QColor fill; // invalid: none

    // Paints the fill and the border inside `rect`.
    void paint(QPainter &painter, const QRectF &rect) const;
};

// A border of 0.8 in CommonColor::kTextColor, corner radius 5.
BoxOutline boxDecorationCommon();
// A selected item: a blue border of 2, corner radius 5.
BoxOutline boxDecorationSelectCommon();
// A square box with a border of 1 in CommonColor::kTextColor.
BoxOutline boxDecorationWithoutBorderCommon();

struct BorderSide
{
    QColor color;
    qreal width = 1;
};
// One border side in CommonColor::kTextColor.
BorderSide borderSideCommon();
// A divider: an empty box with borderSideCommon() as its bottom border.
QWidget *lineBorderCommon(QWidget *parent = nullptr);

// Gives a page a white background of its own, whatever lies under it.
void fillWhite(QWidget *widget);

struct InputBorder
{
    qreal radius = 5;
    QColor color;
    qreal gapPadding = 10;
};
InputBorder outlineInputBorderCommon();

// Label texts: black, size 20, the thinnest weight.
TextStyle labelStyle();

// The background of every order line.
QColor getColorByStatus();

// A button of buttonStyleCommon in a box of boxDecorationCommon.
QPushButton *commonButton(const QString &text, QWidget *parent = nullptr,
                          const ButtonStyle &style = buttonStyleCommon());

} // namespace brevane::mobile
