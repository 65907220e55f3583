#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace brevane {

class DocumentRenderer;

// The ESC/POS byte sequences the terminal sends to a receipt printer: raster strips of a rendered
// document, the paper feed and cut that end a job, and the cash-drawer pulse.
class EscPosEncoder
{
public:
    // A dot is printed where the luminance of the pixel is below this value (0-255).
    static constexpr int kDarknessThreshold = 128;
    static constexpr int kFeedLines = 2;
    static constexpr int kCutLineFeeds = 5;

    // ESC a 1: centre what follows.
    static QByteArray alignCenter();
    // FS .: leave Kanji character mode, so the raster bytes are not taken as characters.
    static QByteArray cancelKanji();
    // GS v 0 with m = 0: one raster bit image, 1 bit per dot, rows of (width + 7) / 8 bytes.
    static QByteArray rasterImage(const QImage &strip);
    // ESC d n: print and feed n lines.
    static QByteArray feedLines(int lines);
    // Line feeds followed by GS V 48: full cut.
    static QByteArray cut();
    // ESC p 48 51 48: pulse on pin 2 of the drawer kick-out connector.
    static QByteArray drawerPulse();

    // One whole document: centring once, each strip as FS . + GS v 0, a feed of two lines, the cut.
    static QByteArray encodeDocument(const QList<QImage> &strips);

    // The same for a rendered document, painted strip by strip into one reused buffer.
    static QByteArray encodeDocument(const DocumentRenderer &document, int stripRows = 500);

    // Packs one strip into rows of bits, most significant bit first, 1 = printed dot.
    static QByteArray packDots(const QImage &strip);
};

} // namespace brevane
