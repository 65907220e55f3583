/*
 * Turns an icon kind and a colour into a pixmap or a QIcon. The shapes are given once, in a grid
 * 24 units wide and high, and the painter's scale fits them to the size asked for, so a change of
 * size needs no new coordinates. icon() goes through pixmap(), which prepares a transparent canvas
 * and its painter before handing both to draw(). Outline icons use the pen set at the start of
 * draw(), while filled ones switch the pen off and paint one path with the brush.
 */
#include "app/widgets/vector_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace brevane {

namespace {

// Draws the icon on a 24-unit design grid.
void draw(QPainter &p, VectorIconKind kind, const QColor &color)
{
    // The width is in grid units and scales with the icon: 2.4 units become 4.8 logical pixels at
    // size 48. Shapes need room for half of it, 1.2 units, on each side of their coordinates.
    QPen pen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // `x` is the middle of the chevron, not its tip. Pointing right at x = 12 the arms start at
    // 9.5 and meet at 14.5; a negative dx mirrors this, with the tip at 9.5.
    auto chevron = [&p](qreal x, bool right) {
        QPainterPath path;
        const qreal dx = right ? 5 : -5;
        path.moveTo(x - dx / 2, 6);
        path.lineTo(x + dx / 2, 12);
        path.lineTo(x - dx / 2, 18);
        p.drawPath(path);
    };
    switch (kind) {
    case VectorIconKind::ArrowForward:
        chevron(12, true);
        break;
    case VectorIconKind::ArrowBack:
        chevron(12, false);
        break;
    case VectorIconKind::DoubleArrowForward:
        // The pair sits evenly around the centre line at 12: the first chevron spans 6 to 11, the
        // second 13 to 18.
        chevron(8.5, true);
        chevron(15.5, true);
        break;
    case VectorIconKind::DoubleArrowBack:
        chevron(8.5, false);
        chevron(15.5, false);
        break;
    case VectorIconKind::Edit: {
        QPainterPath body;
        body.moveTo(4, 20);
        body.lineTo(5, 15.5);
        body.lineTo(15.5, 5);
        body.lineTo(19, 8.5);
        body.lineTo(8.5, 19);
        body.closeSubpath();
        p.drawPath(body);
        p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
        break;
    }
    case VectorIconKind::Delete:
        p.drawLine(QPointF(4.5, 6.5), QPointF(19.5, 6.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(10, 4));
        p.drawLine(QPointF(10, 4), QPointF(14, 4));
        p.drawLine(QPointF(14, 4), QPointF(14.5, 6.5));
        p.drawRoundedRect(QRectF(6.5, 6.5, 11, 13.5), 1.5, 1.5);
        p.drawLine(QPointF(10.3, 10), QPointF(10.3, 16.5));
        p.drawLine(QPointF(13.7, 10), QPointF(13.7, 16.5));
        break;
    case VectorIconKind::Menu:
        for (qreal y : {7.0, 12.0, 17.0})
            p.drawLine(QPointF(4, y), QPointF(20, y));
        break;
    case VectorIconKind::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case VectorIconKind::ExpandMore: {
        QPainterPath path;
        path.moveTo(6, 9.5);
        path.lineTo(12, 15.5);
        path.lineTo(18, 9.5);
        p.drawPath(path);
        break;
    }
    case VectorIconKind::Check: {
        QPainterPath path;
        path.moveTo(5, 12.5);
        path.lineTo(9.5, 17);
        path.lineTo(19, 7);
        p.drawPath(path);
        break;
    }
    case VectorIconKind::Infinity: {
        QPainterPath path;
        // Each lobe is two curves that start and end at the centre. The control points on both
        // sides of every joint lie on one line, so the stroke crosses the centre and rounds the
        // ends without a corner; moving one means moving its partner.
        path.moveTo(12, 12);
        path.cubicTo(9, 7.5, 3.5, 8, 3.5, 12);
        path.cubicTo(3.5, 16, 9, 16.5, 12, 12);
        path.cubicTo(15, 7.5, 20.5, 8, 20.5, 12);
        path.cubicTo(20.5, 16, 15, 16.5, 12, 12);
        p.drawPath(path);
        break;
    }
    case VectorIconKind::Connect: {
        // A plug: its body, two pins and the cable.
        p.drawRoundedRect(QRectF(7, 8, 10, 7), 1.5, 1.5);
        p.drawLine(QPointF(10, 8), QPointF(10, 4));
        p.drawLine(QPointF(14, 8), QPointF(14, 4));
        QPainterPath cable;
        cable.moveTo(12, 15);
        cable.lineTo(12, 17.5);
        cable.cubicTo(12, 20, 15, 20.5, 17, 20.5);
        p.drawPath(cable);
        break;
    }
    case VectorIconKind::Warning: {
        QPainterPath triangle;
        triangle.moveTo(12, 2.5);
        triangle.lineTo(23, 21.5);
        triangle.lineTo(1, 21.5);
        triangle.closeSubpath();
        QPainterPath mark;
        mark.addRect(QRectF(11, 9, 2, 6.5));
        mark.addRect(QRectF(11, 17, 2, 2));
        // Only the fill is painted. The 2.4-unit pen would reach 1.2 units into the cut-out from
        // both sides and close the mark, which is just 2 units wide.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // Subtracting the mark leaves real transparency, so the background shows through instead
        // of a second colour.
        p.drawPath(triangle.subtracted(mark));
        break;
    }
    case VectorIconKind::CommentBank: {
        QPainterPath bubble;
        bubble.moveTo(4, 4);
        bubble.lineTo(20, 4);
        bubble.lineTo(20, 16);
        bubble.lineTo(8, 16);
        bubble.lineTo(4, 20);
        bubble.closeSubpath();
        p.drawPath(bubble);
        p.drawLine(QPointF(8, 8.5), QPointF(16, 8.5));
        p.drawLine(QPointF(8, 12), QPointF(13, 12));
        break;
    }
    case VectorIconKind::AddCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 16.5));
        p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
        break;
    case VectorIconKind::Remove:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case VectorIconKind::RemoveCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
        break;
    case VectorIconKind::PauseCircle: {
        QPainterPath disc;
        disc.addEllipse(QPointF(12, 12), 10, 10);
        QPainterPath bars;
        // The bars span 8.5 to 10.7 and 13.3 to 15.5, mirrored around 12.
        bars.addRect(QRectF(8.5, 7.5, 2.2, 9));
        bars.addRect(QRectF(13.3, 7.5, 2.2, 9));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(disc.subtracted(bars));
        break;
    }
    case VectorIconKind::Phone: {
        p.drawRoundedRect(QRectF(6.5, 2, 11, 20), 2, 2);
        p.drawLine(QPointF(6.5, 5.5), QPointF(17.5, 5.5));
        p.drawLine(QPointF(6.5, 18), QPointF(17.5, 18));
        // With the round cap a single point comes out as a dot as wide as the pen.
        p.drawPoint(QPointF(12, 20));
        break;
    }
    case VectorIconKind::QrScanner: {
        QPainterPath corners;
        corners.moveTo(3, 8);
        corners.lineTo(3, 3);
        corners.lineTo(8, 3);
        // Each moveTo starts a separate subpath, so one path holds four corners with no line
        // joining them.
        corners.moveTo(16, 3);
        corners.lineTo(21, 3);
        corners.lineTo(21, 8);
        corners.moveTo(21, 16);
        corners.lineTo(21, 21);
        corners.lineTo(16, 21);
        corners.moveTo(8, 21);
        corners.lineTo(3, 21);
        corners.lineTo(3, 16);
        p.drawPath(corners);
        p.drawRect(QRectF(7, 7, 3.5, 3.5));
        p.drawRect(QRectF(13.5, 7, 3.5, 3.5));
        p.drawRect(QRectF(7, 13.5, 3.5, 3.5));
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        break;
    }
    case VectorIconKind::Filter: {
        QPainterPath funnel;
        funnel.moveTo(4, 5);
        funnel.lineTo(20, 5);
        funnel.lineTo(14, 12.5);
        funnel.lineTo(14, 19);
        funnel.lineTo(10, 21);
        funnel.lineTo(10, 12.5);
        funnel.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(funnel);
        break;
    }
    case VectorIconKind::Search: {
        p.drawEllipse(QPointF(10, 10), 6, 6);
        // Copying the current pen keeps its colour and round cap; only the width changes. The
        // ring's edge lies at about 14.24 on the diagonal, so the handle starting at 14.5 touches
        // it.
        QPen handle = p.pen();
        handle.setWidthF(3);
        p.setPen(handle);
        p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
        break;
    }
    case VectorIconKind::Keyboard: {
        QPen outline = p.pen();
        // A thinner line leaves the keys free: they are 2 units wide with 1 unit between them, at
        // x = 5, 8, 11, 14 and 17, and so run from 5 to 19, centred on 12.
        outline.setWidthF(1.6);
        p.setPen(outline);
        p.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 2, 2);
        const QColor keyColour = p.pen().color();
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 5; ++column)
                p.fillRect(QRectF(5 + column * 3, 8 + row * 3, 2, 2), keyColour);
        }
        p.drawLine(QPointF(8, 15.5), QPointF(16, 15.5));
        break;
    }
    case VectorIconKind::AddCircleFilled:
    case VectorIconKind::RemoveCircleFilled:
    case VectorIconKind::CancelFilled: {
        QPainterPath disc;
        disc.addEllipse(QPointF(12, 12), 10, 10);
        QPainterPath mark;
        if (kind == VectorIconKind::CancelFilled) {
            // The cross is built around the origin because rotate() turns around it. Points are
            // mapped by the last call first, so they are turned by 45 degrees and then moved to
            // the centre of the disc.
            QTransform turn;
            turn.translate(12, 12);
            turn.rotate(45);
            QPainterPath cross;
            cross.addRect(QRectF(-5.5, -1.1, 11, 2.2));
            cross.addRect(QRectF(-1.1, -5.5, 2.2, 11));
            mark = turn.map(cross.simplified());
        } else {
            mark.addRect(QRectF(6.5, 10.9, 11, 2.2));
            if (kind == VectorIconKind::AddCircleFilled)
                mark.addRect(QRectF(10.9, 6.5, 2.2, 11));
            // Merges the two crossing bars into one outline. Under the path's default odd-even
            // fill their overlap would count as outside the mark and leave a spot in the middle of
            // the plus.
            mark = mark.simplified();
        }
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(disc.subtracted(mark));
        break;
    }
    }
}

} // namespace

QPixmap VectorIcon::pixmap(VectorIconKind kind, const QColor &color, int size)
{
    // Without an application object there is no screen to ask, so one pixel per logical pixel is
    // used.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The canvas is sized in device pixels: size 48 at ratio 2 gives 96 by 96. Setting the ratio
    // before the painter starts lets the painter work in logical pixels, so the scale below
    // depends on `size` alone.
    QPixmap pm(QSize(size, size) * ratio);
    pm.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, so it must be cleared before the antialiased edges are
    // blended in.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    draw(p, kind, color);
    return pm;
}

// The QIcon holds this one rendering and does not redraw the vectors for larger requests, so
// `size` should cover the largest use.
QIcon VectorIcon::icon(VectorIconKind kind, const QColor &color, int size)
{
    return QIcon(pixmap(kind, color, size));
}

} // namespace brevane
