#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

namespace brevane {

struct BoxShadow
{
    QColor color;
    qreal spreadRadius = 0;
    qreal blurRadius = 0;
    QPointF offset;

    bool operator==(const BoxShadow &) const = default;
};

// How a panel's box is drawn: a fill, a border and an optional shadow beneath.
struct BoxDecoration
{
    QColor color;
    QColor borderColor;
    qreal borderWidth = 0;
    std::optional<BoxShadow> shadow;

    // Paints the shadow, the fill and the border inside `rect` (the shadow may reach outside).
    void paint(QPainter &painter, const QRectF &rect) const;

    bool operator==(const BoxDecoration &) const = default;
};

// A white box with a 1-pixel CommonColor::greyBorder border and a soft grey shadow: the panels of
// the settings, order and receipt lists.
BoxDecoration commonDecoration();

// A box filled with `color` with a CommonColor::greyBorder border of width 0.5: the receipt item
// cells.
BoxDecoration borderCommon(const QColor &color);

} // namespace brevane
