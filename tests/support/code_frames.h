#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <qrencode.h>

namespace brevane::test {

// A QR code of `text` as a black-on-white picture: each module `scale` pixels, with a quiet zone
// of four modules.
inline QImage qrCodeImage(const QString &text, int scale = 4)
{
    const QByteArray utf8 = text.toUtf8();
    QRcode *code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    const int quiet = 4;
    const int side = (code->width + 2 * quiet) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
        }
    }
    QRcode_free(code);
    return image;
}

// A product barcode (EAN-13) of the 12 or 13 digits `digits`.
inline QImage productBarcodeImage(const std::string &digits)
{
    const ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::EAN13);
    const ZXing::BitMatrix matrix = writer.encode(std::wstring(digits.begin(), digits.end()), 0, 0);
    const int scale = 3;
    const int quiet = 20;
    const int height = 120;
    QImage image(matrix.width() * scale + 2 * quiet, height + 2 * quiet, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int x = 0; x < matrix.width(); ++x) {
        if (matrix.get(x, 0))
            painter.fillRect(quiet + x * scale, quiet, scale, height, Qt::black);
    }
    return image;
}

// A camera frame: the codes of `texts` one below the other on a grey-white page, the first on
// top.
inline QImage codeFrame(const QStringList &texts)
{
    QList<QImage> codes;
    int width = 0;
    int height = 40;
    for (const QString &text : texts) {
        codes << qrCodeImage(text);
        width = std::max(width, int(codes.last().width()));
        height += codes.last().height() + 40;
    }
    QImage frame(width + 80, height, QImage::Format_RGB32);
    frame.fill(QColor(245, 245, 245));
    QPainter painter(&frame);
    int y = 40;
    for (const QImage &code : std::as_const(codes)) {
        painter.drawImage(40, y, code);
        y += code.height() + 40;
    }
    return frame;
}

} // namespace brevane::test
