#pragma once

#include <QImage>
#include <QList>

namespace brevane {

// Cutting a rendered document into the horizontal strips that are sent as one raster command
// each: at most `maxWidth` pixels wide and `maxRows` rows high, top to bottom. The last strip
// holds the remaining rows; a height that is an exact multiple of `maxRows` gives no extra strip.
QList<QImage> splitIntoStrips(const QImage &image, int maxWidth = 550, int maxRows = 500);

} // namespace brevane
