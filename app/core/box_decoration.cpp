/*
 * Paints a panel's box from back to front: shadow, fill, then border. Two factory functions supply
 * the ready-made styles, and painting leaves the painter's own state as it was.
 */
#include "app/core/box_decoration.h"

#include "app/core/common_color.h"

#include <QPainter>

#include <cmath>

namespace brevane {

void BoxDecoration::paint(QPainter &painter, const QRectF &rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (shadow && shadow->color.alpha() > 0) {
        // The blur is drawn as rings of falling opacity around the spread box.
        const QRectF base = rect.translated(shadow->offset)
                                .adjusted(-shadow->spreadRadius, -shadow->spreadRadius,
                                          shadow->spreadRadius, shadow->spreadRadius);
        // At least one ring is drawn, even when the blur radius is 0.
        const int rings = std::max(1, static_cast<int>(std::ceil(shadow->blurRadius)));
        for (int i = rings; i >= 1; --i) {
            QColor c = shadow->color;
            // The rings are filled boxes that overlap, so their opacity builds up towards the
            // middle. With alpha 0.5 and two rings, each is painted at about 0.17.
            c.setAlphaF(shadow->color.alphaF() / (rings + 1));
            // A blur of 2 gives two rings, grown by 2 and then by 1.
            const qreal grow = shadow->blurRadius * i / rings;
            painter.setBrush(c);
            painter.drawRect(base.adjusted(-grow, -grow, grow, grow));
        }
        painter.setBrush(shadow->color);
        painter.drawRect(base);
    }
    painter.setBrush(color);
    painter.drawRect(rect);
    if (borderWidth > 0) {
        QPen pen(borderColor, borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its line, so moving in by half the width keeps the border inside the
        // box.
        const qreal inset = borderWidth / 2;
        painter.drawRect(rect.adjusted(inset, inset, -inset, -inset));
    }
    painter.restore();
}

BoxDecoration commonDecoration()
{
    QColor grey(CommonColor::grey500);
    grey.setAlphaF(0.5);
    return BoxDecoration{QColor(Qt::white), QColor(CommonColor::greyBorder), 1.0,
                         BoxShadow{grey, 2.0, 2.0, QPointF(1, 1)}};
}

BoxDecoration borderCommon(const QColor &color)
{
    return BoxDecoration{color, QColor(CommonColor::greyBorder), 0.5, std::nullopt};
}

} // namespace brevane
