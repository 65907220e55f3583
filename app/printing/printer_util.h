#pragma once

#include "app/printing/printer_model.h"

#include <QImage>
#include <QList>

namespace brevane {

// The printer settings and strip cutting of the print pipeline. The layout kit of the built-in
// documents is PrintLayout; the template engine is PrintTemplate.
class PrinterUtil
{
public:
    // The configured printer: on a handheld its own preferences, elsewhere receipt_config.json.
    // Throws CustomException("clientError.printerInfoEmpty", translated) when the type or the
    // address is missing or empty.
    static PrinterSettings getPrinterInfo();
    // Strips of at most 550 × 500 pixels, top to bottom; the last holds the remaining rows.
    static QList<QImage> splitImage(const QImage &image);
};

} // namespace brevane
