#include "app/printing/esc_pos_encoder.h"

namespace brevane {

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char FS = 0x1C;
constexpr char LF = 0x0A;

void appendLowHigh(QByteArray &out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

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

QByteArray EscPosEncoder::packDots(const QImage &strip)
{
    const QImage gray = strip.convertToFormat(QImage::Format_Grayscale8);
    const int width = gray.width();
    const int height = gray.height();
    const int bytesPerRow = (width + 7) / 8;
    QByteArray dots(qsizetype(bytesPerRow) * height, '\0');
    auto *out = reinterpret_cast<uchar *>(dots.data());
    for (int y = 0; y < height; ++y) {
        const uchar *row = gray.constScanLine(y);
        uchar *target = out + qsizetype(y) * bytesPerRow;
        for (int x = 0; x < width; ++x) {
            if (row[x] < kDarknessThreshold)
                target[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return dots;
}

QByteArray EscPosEncoder::rasterImage(const QImage &strip)
{
    const int bytesPerRow = (strip.width() + 7) / 8;
    QByteArray out;
    out.reserve(8 + qsizetype(bytesPerRow) * strip.height());
    out.append(GS);
    out.append('v');
    out.append('0');
    out.append('\0'); // m = 0: normal density
    appendLowHigh(out, bytesPerRow);
    appendLowHigh(out, strip.height());
    out.append(packDots(strip));
    return out;
}

QByteArray EscPosEncoder::feedLines(int lines)
{
    return bytes({ESC, 'd', static_cast<char>(lines)});
}

QByteArray EscPosEncoder::cut()
{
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

} // namespace brevane
