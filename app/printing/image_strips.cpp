/*
 * Cuts an image into copies of consecutive row ranges, dropping columns beyond the maximum width.
 */
#include "app/printing/image_strips.h"

#include <algorithm>

namespace brevane {

QList<QImage> splitIntoStrips(const QImage &image, int maxWidth, int maxRows)
{
    QList<QImage> strips;
    // A step of 0 would keep the loop below from ending.
    if (image.isNull() || maxRows <= 0)
        return strips;
    const int width = std::min(image.width(), maxWidth);
    // Rounds up: 1200 rows at 500 per strip reserve 3 entries.
    strips.reserve((image.height() + maxRows - 1) / maxRows);
    for (int y = 0; y < image.height(); y += maxRows)
        strips.push_back(image.copy(0, y, width, std::min(maxRows, image.height() - y)));
    return strips;
}

} // namespace brevane
