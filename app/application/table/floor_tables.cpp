/*
 * Reads all tables anew on each call and keeps nothing between calls.
 */
#include "app/application/table/floor_tables.h"

#include "app/repositories/table_repository.h"

namespace brevane {

QCoro::Task<QList<Table>> fetchFloorTables()
{
    TableRepository repository;
    co_return co_await repository.fetchAll(true);
}

} // namespace brevane
