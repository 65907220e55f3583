#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/pos.h"
#include "app/domain/table/table.h"

#include <QString>

#include <memory>

namespace brevane {

// A table of the floor as the floor holder hands it out: the holder, its states and its events
// share the one record, and the holder changes it in place (a table marked for merging shows the
// new status wherever it is held).
using TableRef = std::shared_ptr<Table>;

// Handheld: loads the areas and every table, grouped by area.
struct FetchingAllTableRequested
{
};
// Desktop: loads the areas and every table, grouped by area.
struct FetchingAllTableRequestedForDesktop
{
};
// A tap on a table that is to be opened.
struct CreateOrder
{
    TableRef table;
};
// Registered for compatibility with older screens; it does nothing.
struct FetchingReadyTableByAreaRequested
{
    QString areaKey;
};
// Hands out the tables of one area, from what was loaded; no request.
struct FetchingTableByAreaRequested
{
    QString areaKey;
};
// Handheld: reloads the tables and hands out those of `areaKey`.
struct RefreshStateTable
{
    QString areaKey;
    bool showLoading = false;
};
// Desktop: reloads the tables and hands out those of `areaKey`; empty means the current area.
struct RefreshStateTableForDesktop
{
    QString areaKey;
};
// Handheld: keeps one table at once.
struct KeepTableRequested
{
    TableRef table;
};
// Handheld: releases one kept table at once.
struct UnKeepTableRequested
{
    TableRef table;
};
// Desktop: sends the keep and unkeep selections.
struct KeepAndUnkeepRequest
{
    QString openDate; // the open date of the current POS
};
// Hands out the tables marked for merging.
struct MergeTableRequest
{
};
// Marks a ready table for merging.
struct ChangeStatusTableToMerging
{
    TableRef table;
};
// Unmarks every table marked for merging.
struct ClearListTableMerging
{
};
// Frees a table whose order has been paid.
struct CleanTableRequest
{
    TableRef table;
};
// Desktop: a tap on a table whose order has a payment this till posted without learning its
// outcome: what the server recorded of it is finished first (receipts printed with `pos`).
struct FinishPendingSettlement
{
    TableRef table;
    Pos pos;
};
// Desktop: toggles a table between Ready and Keep in the keep selection.
struct AddTableToKeepOrUnkeepRequest
{
    TableRef table;
};
// Desktop: puts back the statuses of the keep selection (the keep mode was left).
struct ResetStatusTableKeepUnKeepRequest
{
};

using TableEvent =
    OneOf<FetchingAllTableRequested, FetchingAllTableRequestedForDesktop, CreateOrder,
          FetchingReadyTableByAreaRequested, FetchingTableByAreaRequested, RefreshStateTable,
          RefreshStateTableForDesktop, KeepTableRequested, UnKeepTableRequested,
          KeepAndUnkeepRequest, MergeTableRequest, ChangeStatusTableToMerging,
          ClearListTableMerging, CleanTableRequest, AddTableToKeepOrUnkeepRequest,
          ResetStatusTableKeepUnKeepRequest, FinishPendingSettlement>;

} // namespace brevane
