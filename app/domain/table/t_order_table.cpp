#include "app/domain/table/t_order_table.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kTOrderTableFields = [] {
    using namespace record;
    return fields(field(&TOrderTable::orderSequence, "order_sequence", Compared),
                  field(&TOrderTable::openDate, "open_date", Compared),
                  field(&TOrderTable::tableCode, "table_code", Compared),
                  field(&TOrderTable::tableName, "table_name", Compared),
                  field(&TOrderTable::externalTablename, "external_tablename", Compared));
}();

TOrderTable TOrderTable::fromJson(const Json &j)
{
    return record::decode<TOrderTable>(j, kTOrderTableFields);
}

Json TOrderTable::toJson() const
{
    return record::encode(*this, kTOrderTableFields);
}

bool TOrderTable::operator==(const TOrderTable &other) const
{
    return record::equal(*this, other, kTOrderTableFields);
}

size_t qHash(const TOrderTable &r, size_t seed)
{
    return record::hash(r, seed, kTOrderTableFields);
}

} // namespace brevane
