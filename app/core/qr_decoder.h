#pragma once

#include <QImage>
#include <QStringList>

namespace brevane {

// The texts of the codes (QR codes and the usual product barcodes) found in `frame`, in reading
// order: top to bottom, then left to right. A code that cannot be read is left out.
QStringList decodeCodeTexts(const QImage &frame);

} // namespace brevane
