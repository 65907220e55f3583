#include "app/printing/printer_util.h"

#include "app/core/app_data.h"
#include "app/core/custom_exception.h"
#include "app/core/platform.h"
#include "app/core/translator.h"
#include "app/printing/image_strips.h"
#include "app/printing/receipt_config.h"

namespace brevane {

PrinterSettings PrinterUtil::getPrinterInfo()
{
    std::optional<QString> type;
    std::optional<QString> information;
    if (Platform::isHandheld()) {
        type = AppData::instance().printerType;
        information = AppData::instance().printerInformation;
    } else {
        type = ReceiptConfig::printerType;
        information = ReceiptConfig::printerInfo;
    }
    if (!type || type->isEmpty() || !information || information->isEmpty())
        throw CustomException(tr(QStringLiteral("clientError.printerInfoEmpty")));
    return {*type, *information};
}

QList<QImage> PrinterUtil::splitImage(const QImage &image)
{
    return splitIntoStrips(image, 550, 500);
}

} // namespace brevane
