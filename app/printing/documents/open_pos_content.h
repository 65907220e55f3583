#pragma once

#include "app/domain/cash/cash_in_out.h"
#include "app/domain/pos.h"
#include "app/domain/user.h"
#include "app/printing/printer_util.h"

#include <QList>
#include <QWidget>

namespace brevane {

// The POS opening slip: the opening banner, the shift header, the opening cash and the notes
// counted into the drawer with their total.
class OpenPosContent : public QWidget
{
public:
    OpenPosContent(const Pos &pos, const User &user, const QList<CashInOut> &lines,
                   QWidget *parent = nullptr);

    static PrintRows rows(const Pos &pos, const User &user, const QList<CashInOut> &lines);
};

} // namespace brevane
