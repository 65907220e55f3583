#include "app/widgets/asset_image.h"

#include <QHash>

namespace brevane {

QPixmap AssetImage::load(const QString &name)
{
    if (name.isEmpty())
        return {};
    // The pictures ship with the program and are few, a few megabytes decoded in all: each is
    // decoded once and kept. In the application-wide pixmap cache other pictures pushed them out
    // and a screen decoded the same files again each time it was made. A name without a picture
    // is kept too, as the null pixmap it gives. The pictures live as long as the process: none
    // is freed after the application object is gone.
    static auto *loaded = new QHash<QString, QPixmap>;
    const auto found = loaded->constFind(name);
    if (found != loaded->cend())
        return *found;
    QPixmap pixmap;
    pixmap.load(QStringLiteral(":/images/") + name);
    loaded->insert(name, pixmap);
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
