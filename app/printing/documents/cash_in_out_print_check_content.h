#pragma once

#include "app/domain/cash/cash_in_out.h"
#include "app/domain/pos.h"
#include "app/printing/printer_util.h"

#include <QList>
#include <QWidget>

namespace brevane {

// The cash count check slip: the counted notes of the drawer with their total, printed from the
// opening-cash screen before anything is saved. Its table is also the cash table of the POS
// opening slip.
class CashInOutPrintCheckContent : public QWidget
{
public:
    CashInOutPrintCheckContent(const Pos &pos, const QList<CashInOut> &lines,
                               QWidget *parent = nullptr);

    // The counted-cash table, top to bottom: header, dash line, one row per line, the total row
    // and a closing dash line. All cells right-aligned.
    static PrintRows cashTableRows(const Pos &pos, const QList<CashInOut> &lines);
};

} // namespace brevane
