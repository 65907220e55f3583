#include "app/ui_kit/face_picture.h"

#include <QCache>
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

// The faces kept, at most this many KiB of pictures, the least recently drawn given up first.
// Faces change with what a control shows (a note's counted quantity, a key held down), so without
// a bound of their own the kept faces of a day would fill the application's picture cache, which
// the floor and Qt's own style share, with faces never drawn again. One screen's faces (notes,
// keys, tiles and action buttons of the payment screen) take about 2 MiB.
constexpr int kKeptFacesKiB = 4 * 1024;

// Never destroyed: pictures must not outlive the application object, which goes before statics.
QCache<QString, QPixmap> &keptFaces()
{
    static auto *faces = new QCache<QString, QPixmap>(kKeptFacesKiB);
    return *faces;
}

QPixmap paintFace(const QWidget &widget, const QColor &ground,
                  const std::function<void(QPainter &)> &paint)
{
    const qreal ratio = widget.devicePixelRatioF();
    const QSize pixels = (QSizeF(widget.size()) * ratio).toSize();
    if (pixels.isEmpty())
        return {};
    QPixmap face(pixels);
    face.setDevicePixelRatio(ratio);
    face.fill(ground);
    QPainter painter(&face);
    paint(painter);
    return face;
}

QPixmap cachedFace(const QWidget &widget, const QString &look, const QColor &ground,
                   const std::function<void(QPainter &)> &paint)
{
    // Spelled out by hand: formatting it with QString::arg cost as much as drawing a small face
    // from its kept picture.
    const QString key = QString::number(widget.width()) + QLatin1Char('x') +
                        QString::number(widget.height()) + QLatin1Char('@') +
                        QString::number(widget.devicePixelRatioF(), 'g',
                                        QLocale::FloatingPointShortest) +
                        QLatin1Char('/') + QString::number(ground.rgba()) + QLatin1Char('/') + look;
    QCache<QString, QPixmap> &faces = keptFaces();
    if (const QPixmap *kept = faces.object(key))
        return *kept;
    QPixmap face = paintFace(widget, ground, paint);
    if (!face.isNull()) {
        const qint64 bytes = qint64(face.width()) * face.height() * face.depth() / 8;
        faces.insert(key, new QPixmap(face), int(std::max<qint64>(1, bytes / 1024)));
    }
    return face;
}

} // namespace

QPixmap paintFacePicture(const QWidget &widget, const std::function<void(QPainter &)> &paint)
{
    return paintFace(widget, Qt::transparent, paint);
}

QPixmap cachedFacePicture(const QWidget &widget, const QString &look,
                          const std::function<void(QPainter &)> &paint)
{
    return cachedFace(widget, look, Qt::transparent, paint);
}

QPixmap cachedFacePicture(const QWidget &widget, const QString &look, const QColor &ground,
                          const std::function<void(QPainter &)> &paint)
{
    return cachedFace(widget, look, ground, paint);
}

void drawPictureEdges(QPainter &painter, const QPixmap &picture)
{
    const qreal ratio = picture.devicePixelRatio();
    const int w = picture.width();
    const int h = picture.height();
    const int edge = std::max(1, int(std::ceil(ratio)));
    for (const QRect &part : {QRect(0, 0, w, edge), QRect(0, h - edge, w, edge),
                              QRect(0, 0, edge, h), QRect(w - edge, 0, edge, h)})
        painter.drawPixmap(QRectF(QPointF(part.topLeft()) / ratio, QSizeF(part.size()) / ratio),
                           picture, QRectF(part));
}

} // namespace brevane
