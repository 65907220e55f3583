#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

namespace brevane {

// A widget's face painted into a picture of the widget's size at its device pixel ratio, to be
// drawn again and again instead of painting the face on every paint event. Null for a widget of
// no size.
QPixmap paintFacePicture(const QWidget &widget, const std::function<void(QPainter &)> &paint);

// The same, kept: widgets whose faces have the same `look` (all that the face shows, besides the
// size and pixel ratio that this adds) share one picture, and a face is painted only when no
// picture of its look is kept. The kept faces are bounded (a few MiB, the least recently drawn
// given up first).
QPixmap cachedFacePicture(const QWidget &widget, const QString &look,
                          const std::function<void(QPainter &)> &paint);

// The same on an opaque picture first filled with `ground`, the colour the widget is shown on:
// drawn over the ground exactly as it would be drawn in place, so the picture shows the same
// pixels where a face with soft edges on a clear picture would differ from them by a shade.
QPixmap cachedFacePicture(const QWidget &widget, const QString &look, const QColor &ground,
                          const std::function<void(QPainter &)> &paint);

// Draws only the edges of a picture of the widget's size (one device pixel wide, or the pixel
// ratio rounded up), such as a kept outline, each in its place; what lies inside is left as it is.
void drawPictureEdges(QPainter &painter, const QPixmap &picture);

} // namespace brevane
