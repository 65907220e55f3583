#pragma once

#include "app/application/table_order/table_order_state.h"

class QDialog;
class QWidget;

namespace brevane {

class CatalogBloc;
class TableOrderBloc;

// The reason dialog the order screen opens when the table-order holder asks for a reason before
// a sent line is deleted or reduced (OpenDialogReasonMessageState). It has the catalog holder
// load the delete reasons and shows them as buttons, the holder's selected reason highlighted;
// a tap selects a reason, "action.cancel" clears it and closes, "action.ok" deletes the
// selected line (whole line) or reduces it by the state's quantity, and closes.
QDialog *openOrderReasonDialog(QWidget *context, TableOrderBloc *tableOrder, CatalogBloc *catalog,
                               const OpenDialogReasonMessageState &request);

} // namespace brevane
