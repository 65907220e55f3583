/*
 * Finds the codes in a picture with ZXing and returns their texts in reading order, or an empty
 * list for a null image.
 */
#include "app/core/qr_decoder.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace brevane {

QStringList decodeCodeTexts(const QImage &frame)
{
    if (frame.isNull())
        return {};
    const QImage gray = frame.convertToFormat(QImage::Format_Grayscale8);
    // The view only points at the pixels, so gray must outlive the decoding. The line length is
    // passed because QImage pads its rows to a multiple of four bytes.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    // These pointers lead into results, which must stay unchanged until the texts are taken out.
    std::vector<const ZXing::Result *> found;
    for (const ZXing::Result &result : results) {
        if (result.isValid())
            found.push_back(&result);
    }
    // A code's place is its centre; rows are told apart by half the smaller code's height.
    struct Centre
    {
        int x;
        int y;
    };
    const auto centre = [](const ZXing::Result *r) {
        const auto &p = r->position();
        return Centre{(p.topLeft().x + p.topRight().x + p.bottomRight().x + p.bottomLeft().x) / 4,
                      (p.topLeft().y + p.topRight().y + p.bottomRight().y + p.bottomLeft().y) / 4};
    };
    const auto height = [](const ZXing::Result *r) {
        const auto &p = r->position();
        return std::max({p.topLeft().y, p.topRight().y, p.bottomLeft().y, p.bottomRight().y}) -
               std::min({p.topLeft().y, p.topRight().y, p.bottomLeft().y, p.bottomRight().y});
    };
    std::stable_sort(found.begin(), found.end(), [&](const auto *a, const auto *b) {
        const auto ca = centre(a);
        const auto cb = centre(b);
        // Heights of 40 and 60 give a tolerance of 20: centres at y 100 and 115 share a row and
        // are ordered by x, while 100 and 130 are ordered by y. The minimum of 1 covers codes
        // whose corners span hardly any height.
        const int rowTolerance = std::max(1, std::min(height(a), height(b)) / 2);
        if (std::abs(ca.y - cb.y) > rowTolerance)
            return ca.y < cb.y;
        return ca.x < cb.x;
    });
    QStringList texts;
    for (const ZXing::Result *result : found)
        texts << QString::fromStdWString(result->text());
    return texts;
}

} // namespace brevane
