#include "app/widgets/asset_image.h"

#include <QPixmapCache>

namespace brevane {

QPixmap AssetImage::load(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString path = QStringLiteral(":/images/") + name;
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    if (pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QRectF AssetImage::fitted(const QPixmap &pixmap, const QRectF &rect)
{
    if (pixmap.isNull() || rect.isEmpty())
        return {};
    QSizeF size = pixmap.deviceIndependentSize();
    size.scale(rect.size(), Qt::KeepAspectRatio);
    return QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace brevane
