#pragma once

#include <QPixmap>
#include <QString>

namespace brevane {

// A picture of the application's assets by its name under "images/" ("table.png"), drawn
// scaled into `box` keeping its proportions; a missing picture gives a null pixmap so that a
// screen still builds without it.
class AssetImage
{
public:
    static QPixmap load(const QString &name);
    // Centred in `rect`, as large as fits with its own proportions.
    static QRectF fitted(const QPixmap &pixmap, const QRectF &rect);
};

} // namespace brevane
