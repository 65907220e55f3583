#include "app/domain/reservation/phone.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kPhoneFields = [] {
    using namespace record;
    return fields(field(&Phone::id, "id", Required | Compared), field(&Phone::tag, "tag"),
                  field(&Phone::number, "number", Required | Compared), field(&Phone::note, "note"),
                  field(&Phone::phoneNo, "phone_no"),
                  field(&Phone::internationalPhoneNo, "international_phone_no"));
}();

Phone Phone::fromJson(const Json &j)
{
    return record::decode<Phone>(j, kPhoneFields);
}

Json Phone::toJson() const
{
    return record::encode(*this, kPhoneFields);
}

bool Phone::operator==(const Phone &other) const
{
    return record::equal(*this, other, kPhoneFields);
}

size_t qHash(const Phone &r, size_t seed)
{
    return record::hash(r, seed, kPhoneFields);
}

} // namespace brevane
