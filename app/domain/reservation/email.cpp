#include "app/domain/reservation/email.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kEmailFields = [] {
    using namespace record;
    return fields(field(&Email::id, "id", Required | Compared), field(&Email::tag, "tag", Compared),
                  field(&Email::email, "email", Compared), field(&Email::note, "note"));
}();

Email Email::fromJson(const Json &j)
{
    return record::decode<Email>(j, kEmailFields);
}

Json Email::toJson() const
{
    return record::encode(*this, kEmailFields);
}

bool Email::operator==(const Email &other) const
{
    return record::equal(*this, other, kEmailFields);
}

size_t qHash(const Email &r, size_t seed)
{
    return record::hash(r, seed, kEmailFields);
}

} // namespace brevane
