/*
 * Converts one piece of a second-display message to and from JSON, and compares pieces by type tag
 * and text only, leaving out the piece count as well as the position.
 */
#include "app/domain/request_type.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD_FIELDS(kRequestTypeFields,
                      field(&RequestType::typeRequest, "type_request", Compared),
                      field(&RequestType::length, "length"),
                      field(&RequestType::sequence, "sequence"),
                      field(&RequestType::data, "data", Compared))

RequestType RequestType::fromJson(const Json &j)
{
    // Checked before the fields are decoded, so that an array or a bare number is refused with an
    // error naming the kind received.
    if (!j.is_object())
        throw DecodeError("", "expected an object, got " + json::kindName(j));
    return record::decode<RequestType>(j, kRequestTypeFields);
}

Json RequestType::toJson() const
{
    return record::encode(*this, kRequestTypeFields);
}

BREVANE_RECORD_EQUALITY(RequestType, kRequestTypeFields)

} // namespace brevane
