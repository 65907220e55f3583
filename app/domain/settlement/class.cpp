#include "app/domain/settlement/class.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kClassFields = [] {
    using namespace record;
    return fields(field(&Class::quantity, "quantity", Compared),
                  field(&Class::totalAmount, "total_amount", Compared),
                  field(&Class::classCode, "class_code", Compared),
                  field(&Class::className, "class_name", Compared),
                  field(&Class::displayOrder, "display_order", Compared));
}();

Class Class::fromJson(const Json &j)
{
    return record::decode<Class>(j, kClassFields);
}

Json Class::toJson() const
{
    return record::encode(*this, kClassFields);
}

bool Class::operator==(const Class &other) const
{
    return record::equal(*this, other, kClassFields);
}

size_t qHash(const Class &r, size_t seed)
{
    return record::hash(r, seed, kClassFields);
}

} // namespace brevane::settle_report
