#include "app/domain/settlement/table_type.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kTableTypeFields = [] {
    using namespace record;
    return fields(field(&TableType::quantity, "quantity", Compared),
                  field(&TableType::totalAmount, "total_amount", Compared),
                  field(&TableType::tableType, "table_type", Compared),
                  field(&TableType::guest, "guest", Compared),
                  field(&TableType::averageSales, "average_sales", Compared),
                  field(&TableType::tableTypeString, "table_type_string", Compared));
}();

TableType TableType::fromJson(const Json &j)
{
    return record::decode<TableType>(j, kTableTypeFields);
}

Json TableType::toJson() const
{
    return record::encode(*this, kTableTypeFields);
}

bool TableType::operator==(const TableType &other) const
{
    return record::equal(*this, other, kTableTypeFields);
}

size_t qHash(const TableType &r, size_t seed)
{
    return record::hash(r, seed, kTableTypeFields);
}

} // namespace brevane::settle_report
