#pragma once

#include "app/printing/printer_model.h"
#include "app/printing/render_element.h"

#include <QImage>
#include <QList>

namespace brevane {

// The printer settings, strip cutting and template elements of the print pipeline. The layout
// kit of the built-in documents is PrintLayout; the template elements are RenderElement.
class PrinterUtil
{
public:
    // The configured printer: on a handheld its own preferences, elsewhere receipt_config.json.
    // Throws CustomException("clientError.printerInfoEmpty", translated) when the type or the
    // address is missing or empty.
    static PrinterSettings getPrinterInfo();
    // Strips of at most 550 × 500 pixels, top to bottom; the last holds the remaining rows.
    static QList<QImage> splitImage(const QImage &image);
    // The screen elements of one template element with the document's params.
    static TemplateWidgets renderComponent(const Json &element, const Json &params)
    {
        return RenderElement::renderComponent(element, params);
    }
};

} // namespace brevane
