/*
 * Turns a rendered document into the byte stream of one print job: centring, then for each strip a
 * Kanji cancel and a raster image, then feed and cut. Both encodeDocument overloads produce this
 * frame; one takes finished images, the other paints strip after strip, so the full page is never
 * held as one image. The bit packing is shared by rasterImage and packDots. The functions keep no
 * state, so the order of commands rests with the caller.
 */
#include "app/printing/esc_pos_encoder.h"

#include "app/printing/document_renderer.h"

namespace brevane {

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char FS = 0x1C;
constexpr char LF = 0x0A;

// Low byte first: 576 is 0x0240 and becomes 0x40, 0x02. Only 16 bits are sent, so a value must lie
// between 0 and 65535.
void appendLowHigh(QByteArray &out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// The length is passed explicitly, so a zero byte in a command does not end it early.
QByteArray bytes(std::initializer_list<char> list)
{
    return QByteArray(list.begin(), qsizetype(list.size()));
}

} // namespace

QByteArray EscPosEncoder::alignCenter()
{
    return bytes({ESC, 'a', 1});
}

QByteArray EscPosEncoder::cancelKanji()
{
    return bytes({FS, '.'});
}

namespace {

// Appends the dots of the strip, rows of whole bytes, most significant bit first.
void appendDots(QByteArray &out, const QImage &strip)
{
    // These formats can be read directly as 32-bit QRgb pixels; others are converted first. The
    // alpha channel plays no part in the grey value.
    const bool direct = strip.format() == QImage::Format_RGB32 ||
                        strip.format() == QImage::Format_ARGB32 ||
                        strip.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage source = direct ? strip : strip.convertToFormat(QImage::Format_RGB32);
    const int width = source.width();
    const int height = source.height();
    // Rounded up to whole bytes: 10 dots take 2 bytes, and the 6 spare bits stay 0, so they print
    // nothing.
    const int bytesPerRow = (width + 7) / 8;
    const qsizetype start = out.size();
    // The new bytes are zeroed because the loop only sets bits. The pointer is taken after the
    // resize, which may move the buffer.
    out.resize(start + qsizetype(bytesPerRow) * height, '\0');
    auto *dots = reinterpret_cast<uchar *>(out.data()) + start;
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *target = dots + qsizetype(y) * bytesPerRow;
        for (int x = 0; x < width; ++x) {
            // For x = 10 this sets mask 0x20 in byte 1. A grey value of 127 prints, 128 does not.
            if (qGray(row[x]) < EscPosEncoder::kDarknessThreshold)
                target[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
}

} // namespace

QByteArray EscPosEncoder::packDots(const QImage &strip)
{
    QByteArray dots;
    appendDots(dots, strip);
    return dots;
}

QByteArray EscPosEncoder::rasterImage(const QImage &strip)
{
    // Must round as appendDots does, since the header tells the printer how many data bytes
    // follow. A strip of 576 by 500 has 72 bytes per row, so 36000 after the 8 header bytes.
    const int bytesPerRow = (strip.width() + 7) / 8;
    QByteArray out;
    out.reserve(8 + qsizetype(bytesPerRow) * strip.height());
    out.append(GS);
    out.append('v');
    out.append('0');
    out.append('\0'); // m = 0: normal density
    appendLowHigh(out, bytesPerRow);
    appendLowHigh(out, strip.height());
    appendDots(out, strip);
    return out;
}

QByteArray EscPosEncoder::feedLines(int lines)
{
    return bytes({ESC, 'd', static_cast<char>(lines)});
}

QByteArray EscPosEncoder::cut()
{
    // The feeds come before the cut to move the last printed rows past the blade.
    QByteArray out(kCutLineFeeds, LF);
    out.append(GS);
    out.append('V');
    out.append(char(48));
    return out;
}

QByteArray EscPosEncoder::drawerPulse()
{
    return bytes({ESC, 'p', char(48), char(51), char(48)});
}

QByteArray EscPosEncoder::encodeDocument(const QList<QImage> &strips)
{
    qsizetype size = 32;
    // Ten bytes per strip: 2 for the Kanji cancel and 8 for the raster header. This only sizes the
    // reservation.
    for (const QImage &strip : strips)
        size += 10 + qsizetype((strip.width() + 7) / 8) * strip.height();
    QByteArray out;
    out.reserve(size);
    out.append(alignCenter());
    for (const QImage &strip : strips) {
        out.append(cancelKanji());
        out.append(rasterImage(strip));
    }
    out.append(feedLines(kFeedLines));
    out.append(cut());
    return out;
}

QByteArray EscPosEncoder::encodeDocument(const DocumentRenderer &document, int stripRows)
{
    const QSize size = document.size();
    QByteArray out;
    out.reserve(32 + qsizetype((size.width() + 7) / 8) * size.height() +
                10 * (size.height() / std::max(1, stripRows) + 1));
    out.append(alignCenter());
    QImage buffer;
    for (int top = 0; top < size.height(); top += stripRows) {
        // The last strip may be shorter: a height of 1200 gives 500, 500 and 200 rows.
        const int rows = std::min(stripRows, size.height() - top);
        // The buffer starts out null with height 0, so the first pass allocates it; later only a
        // shorter last strip does.
        if (buffer.height() != rows)
            buffer = QImage(size.width(), rows, QImage::Format_RGB32);
        // A new QImage is uninitialised and a reused one still holds the previous strip, so
        // paintInto has to cover the whole buffer.
        document.paintInto(buffer, top);
        out.append(cancelKanji());
        out.append(rasterImage(buffer));
    }
    out.append(feedLines(kFeedLines));
    out.append(cut());
    return out;
}

} // namespace brevane
