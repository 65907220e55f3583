#pragma once

#include "app/printing/printer_model.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

namespace brevane {

// Puts one document on paper: renders it off screen, cuts it into strips and sends it to the
// configured printer as one job. A document that cannot be rendered, or a job the printer does
// not take (refused, dropped mid-job), shows the alert "clientError.errorPrinting" and gives
// false, so the flow stops its remaining copies and its drawer pulse.
class DocumentPrinter
{
public:
    static QCoro::Task<bool> print(std::unique_ptr<QWidget> document, PrinterSettings printer);
    // The drawer pulse through the printer (not for cloud printing, which has no printer).
    static QCoro::Task<bool> openCashDrawer(PrinterSettings printer);
};

} // namespace brevane
