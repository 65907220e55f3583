#pragma once

#include "app/domain/cash/cash_in_out.h"
#include "app/domain/pos.h"
#include "app/domain/user.h"
#include "app/printing/printer_util.h"

#include <QList>
#include <QWidget>

namespace brevane {

// The cash in/out slip: the cash put into and taken out of the drawer, as the server saved it,
// each section with its count and sum and one row per movement.
class CashInOutContent : public QWidget
{
public:
    CashInOutContent(const Pos &pos, const User &user, const QList<CashInOut> &lines,
                     QWidget *parent = nullptr);

    static PrintRows rows(const Pos &pos, const User &user, const QList<CashInOut> &lines);
    // The table rows of one section ("CashIn" or "CashOut"); lines of other kinds are left out.
    static QList<QStringList> sectionRows(const Pos &pos, const QList<CashInOut> &lines,
                                          const QString &paymentType);
};

} // namespace brevane
