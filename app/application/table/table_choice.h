#pragma once

#include "app/application/table/table_event.h"

#include <QList>

#include <optional>

namespace brevane {

using TableList = QList<TableRef>;

// The rules of the table choosers (the desktop order header's and the handheld's): which tables
// an order may be put on, and the tables picked so far, in the order they were picked. The floor
// hands out new records on every load, so a table is the same one by its code.
namespace table_choice {

// Whether a chooser for the order `orderSequence` lists `table`: a free table, or one the order
// already sits at. Without an order (a new order) only free tables are listed.
bool isChoosable(const Table &table, std::optional<qint64> orderSequence);

bool isChosen(const TableList &chosen, const Table &table);
// Takes a chosen table out of the choice, or adds any other at its end.
void toggle(TableList &chosen, const TableRef &table);

} // namespace table_choice

} // namespace brevane
