#pragma once

#include "app/domain/pos.h"
#include "app/domain/settlement/settle_report.h"
#include "app/domain/user.h"
#include "app/printing/printer_model.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// Puts a shift's report on paper as two jobs: the settlement report, then its deleted-data slip.
class SettleReportPrinter
{
public:
    // Checks the printer (which reports a printer it cannot use), then prints both documents;
    // a failed first job stops the second. True when both were printed.
    static QCoro::Task<bool> print(Pos pos, User user, SettleReport report, PrinterSettings printer,
                                   std::optional<QString> headingText = std::nullopt,
                                   std::optional<QString> reportKind = std::nullopt);
};

} // namespace brevane
