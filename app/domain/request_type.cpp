#include "app/domain/request_type.h"

namespace brevane {

RequestType RequestType::fromJson(const Json &j)
{
    if (!j.is_object())
        throw DecodeError("", "expected an object, got " + json::kindName(j));
    RequestType r;
    r.typeRequest = json::optString(j, "type_request");
    r.length = json::optInt(j, "length");
    r.sequence = json::optInt(j, "sequence");
    r.data = json::optString(j, "data");
    return r;
}

Json RequestType::toJson() const
{
    Json j = Json::object();
    j["type_request"] = typeRequest.toStdString();
    j["length"] = length;
    j["sequence"] = sequence;
    j["data"] = data.toStdString();
    return j;
}

size_t qHash(const RequestType &value, size_t seed)
{
    return qHashMulti(seed, value.typeRequest, value.data);
}

} // namespace brevane
