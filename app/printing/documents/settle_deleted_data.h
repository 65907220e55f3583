#pragma once

#include "app/domain/pos.h"
#include "app/domain/settlement/settle_report.h"
#include "app/domain/user.h"
#include "app/printing/printer_util.h"

#include <QWidget>

namespace brevane {

// The deleted-data slip printed after each settlement report: the deleted orders, the deleted
// order lines with their toppings, and the voided receipts of the shift, each with when, by whom
// and why.
class SettleDeletedData : public QWidget
{
public:
    SettleDeletedData(const Pos &pos, const User &user, const SettleReport &report,
                      QWidget *parent = nullptr);

    static PrintRows rows(const Pos &pos, const User &user, const SettleReport &report);
};

} // namespace brevane
