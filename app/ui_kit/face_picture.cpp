#include "app/ui_kit/face_picture.h"

#include <QPainter>
#include <QPixmapCache>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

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
    const QString key = QStringLiteral("brevane/face/%1x%2@%3/%4/")
                            .arg(widget.width())
                            .arg(widget.height())
                            .arg(widget.devicePixelRatioF())
                            .arg(ground.rgba()) +
                        look;
    QPixmap face;
    if (QPixmapCache::find(key, &face))
        return face;
    face = paintFace(widget, ground, paint);
    if (!face.isNull())
        QPixmapCache::insert(key, face);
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
