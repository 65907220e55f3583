#pragma once

#include "app/core/json_support.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <ZXing/ReadBarcode.h>

#include <algorithm>

namespace brevane::test {

// A receipt template that prints what tests cannot read from type as QR codes: the print's
// title (left out of an untitled print) and "check " followed by its check number as printed
// (left out without one). Set it as
// the receipt template with IS_USE_TEMPLATE on, then read each job back with receiptMarks().
inline QList<Json> markedReceiptTemplate()
{
    return {Json{{"type", "qr"}, {"value", "{{:title}}"}},
            Json{{"type", "qr"}, {"value", "check {{:checkNumber}}"}}};
}

// The texts of every QR code on a printed receipt, sorted.
inline QStringList receiptMarks(const QImage &receipt)
{
    const QImage gray = receipt.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    QStringList texts;
    for (const ZXing::Result &result :
         ZXing::ReadBarcodes(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode)))
        texts << QString::fromStdWString(result.text());
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace brevane::test
