/*
 * Holds the handheld's shared look: small builders for outlines, borders, text styles and button
 * colours, and a few functions that put them on widgets. An outline reaches the screen in one of
 * two ways, as style sheet text from ButtonStyle::styleSheet() or drawn by BoxOutline::paint().
 * commonButton() takes the first way with the common outline.
 */
#include "app/view_mobile/common/common_style.h"

#include "app/core/common_color.h"

#include <QFrame>
#include <QPalette>
#include <QWidget>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace brevane::mobile {

QString ButtonStyle::styleSheet(const BoxOutline *outline) const
{
    QString border = QStringLiteral("border: none;");
    // The corner radius comes with the border, so a button without an outline, or with one of
    // width 0, has square corners. Widths become whole pixels: 0.8 rounds to 1, and 0.3 would
    // round to 0 but is raised to 1 so the border stays visible.
    if (outline && outline->borderWidth > 0)
        border = QStringLiteral("border: %1px solid %2; border-radius: %3px;")
                     .arg(std::max(1, int(std::lround(outline->borderWidth))))
                     .arg(outline->borderColor.name())
                     .arg(outline->radius);
    QColor pressed = foregroundColor;
    // The pressed tint is the foreground colour at 40 of 255, about 16 percent opaque. It is
    // written as HexArgb below because the plain name() would drop the alpha.
    pressed.setAlpha(40);
    // Each arg() call fills the lowest placeholders still open, so the calls must keep to the
    // order %1 to %6.
    return QStringLiteral("QPushButton { background: %1; color: %2; padding: 0px %3px; %4 }"
                          "QPushButton:pressed { background: %5; }"
                          "QPushButton:disabled { color: %6; }")
        .arg(backgroundColor.name(), fontColor.name())
        .arg(horizontalPadding)
        .arg(border, pressed.name(QColor::HexArgb), QColor(CommonColor::disabledText).name());
}

ButtonStyle buttonStyleCommon(QColor backgroundColor, QColor fontColor)
{
    return ButtonStyle{std::move(backgroundColor), QColor(CommonColor::kTextColor),
                       std::move(fontColor), 3};
}

void BoxOutline::paint(QPainter &painter, const QRectF &rect) const
{
    // Save and restore leave the caller's pen, brush and render hints as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen draws half its width on each side of the path. Moving the path in by half keeps the
    // stroke inside `rect`: a width of 2 in a 100 x 40 box is drawn along 98 x 38.
    const qreal inset = borderWidth / 2;
    const QRectF box = rect.adjusted(inset, inset, -inset, -inset);
    // An invalid fill colour means no fill, which leaves what is underneath visible.
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    if (borderWidth > 0)
        painter.setPen(QPen(borderColor, borderWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(box, radius, radius);
    painter.restore();
}

BoxOutline boxDecorationCommon()
{
    return BoxOutline{QColor(CommonColor::kTextColor), 0.8, 5, {}};
}

BoxOutline boxDecorationSelectCommon()
{
    return BoxOutline{QColor(CommonColor::blue500), 2, 5, {}};
}

BoxOutline boxDecorationWithoutBorderCommon()
{
    return BoxOutline{QColor(CommonColor::kTextColor), 1, 0, {}};
}

BorderSide borderSideCommon()
{
    return BorderSide{QColor(CommonColor::kTextColor), 1};
}

QWidget *lineBorderCommon(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("lineBorderCommon"));
    // The cast cuts off fractions, so a common width below 1 would give a line of height 0.
    line->setFixedHeight(int(borderSideCommon().width));
    // The frame has no shape of its own; the filled background is the line.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, borderSideCommon().color);
    line->setPalette(palette);
    return line;
}

InputBorder outlineInputBorderCommon()
{
    return InputBorder{5, QColor(CommonColor::kTextColor), 10};
}

TextStyle labelStyle()
{
    return TextStyle{NotoSansText::font(20, 100), QColor(CommonColor::black)};
}

QColor getColorByStatus()
{
    return QColor(CommonColor::lineBackground);
}

QPushButton *commonButton(const QString &text, QWidget *parent, const ButtonStyle &style)
{
    auto *button = new QPushButton(text, parent);
    // A local outline is enough, because styleSheet() writes its values into the text.
    const BoxOutline outline = boxDecorationCommon();
    button->setStyleSheet(style.styleSheet(&outline));
    button->setFont(NotoSansText::font(14));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void fillWhite(QWidget *widget)
{
    // Qt fills the background with the palette's Window colour, so both settings are needed; the
    // other palette roles stay as they were.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(CommonColor::white));
    widget->setPalette(palette);
}

} // namespace brevane::mobile
