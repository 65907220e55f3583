#pragma once

#include "app/domain/table/table.h"

#include <QList>

#include "app/bloc/one_of.h"

namespace brevane {

struct TableWithoutAreaInitial
{
    bool operator==(const TableWithoutAreaInitial &) const = default;
};
// Every table of the store, in server order; none when the request failed.
struct STableWithoutAreaLoaded
{
    QList<Table> tables;
    bool operator==(const STableWithoutAreaLoaded &) const = default;
};

using TableWithoutAreaState = OneOf<TableWithoutAreaInitial, STableWithoutAreaLoaded>;

} // namespace brevane
