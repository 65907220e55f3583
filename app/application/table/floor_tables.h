#pragma once

#include "app/domain/table/table.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace brevane {

// Every table of the floor as the desktop reads it, for a screen that looks tables up by code
// without keeping the floor's state. A reply that cannot be read throws DecodeError.
QCoro::Task<QList<Table>> fetchFloorTables();

} // namespace brevane
