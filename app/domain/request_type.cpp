#include "app/domain/request_type.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kRequestTypeFields = [] {
    using namespace record;
    return fields(field(&RequestType::typeRequest, "type_request", Compared),
                  field(&RequestType::length, "length"), field(&RequestType::sequence, "sequence"),
                  field(&RequestType::data, "data", Compared));
}();

RequestType RequestType::fromJson(const Json &j)
{
    if (!j.is_object())
        throw DecodeError("", "expected an object, got " + json::kindName(j));
    return record::decode<RequestType>(j, kRequestTypeFields);
}

Json RequestType::toJson() const
{
    return record::encode(*this, kRequestTypeFields);
}

bool RequestType::operator==(const RequestType &other) const
{
    return record::equal(*this, other, kRequestTypeFields);
}

size_t qHash(const RequestType &r, size_t seed)
{
    return record::hash(r, seed, kRequestTypeFields);
}

} // namespace brevane
