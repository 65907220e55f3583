#pragma once

#include <QPoint>

class QMenu;
class QWidget;

namespace brevane {

class TableOrderBloc;

// The pop-up menu of a sent line with its one entry "action.resendNow", its top-left corner at
// the global position `at`; choosing the entry asks `tableOrder` to send its selected line to the
// kitchen again. Returns the menu at once (it deletes itself when it closes).
QMenu *showPopupOrderItem(QWidget *context, TableOrderBloc *tableOrder, QPoint at);

} // namespace brevane
