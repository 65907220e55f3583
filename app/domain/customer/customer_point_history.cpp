#include "app/domain/customer/customer_point_history.h"

#include <QHashFunctions>

namespace brevane {

CustomerPointHistory CustomerPointHistory::fromJson(const Json &j)
{
    CustomerPointHistory h;
    if (const Json *v = json::find(j, "id"))
        h.id = *v;
    if (json::isAbsent(j, "detail"))
        json::missing("detail");
    h.detail = json::reqString(j, "detail");
    if (const auto type = json::nullableString(j, "type")) {
        h.type = fromWire<PointType>(*type);
        if (!h.type)
            throw DecodeError("type", "unknown value \"" + type->toStdString() + "\"");
    }
    if (json::isAbsent(j, "point"))
        json::missing("point");
    h.point = json::reqInt(j, "point");
    if (json::isAbsent(j, "created_at"))
        json::missing("created_at");
    h.createdAt = json::reqString(j, "created_at");
    return h;
}

Json CustomerPointHistory::toJson() const
{
    Json j = Json::object();
    j["id"] = id;
    j["detail"] = json::str(detail);
    j["type"] = type ? json::str(toWire(*type)) : Json(nullptr);
    j["point"] = point;
    j["created_at"] = json::str(createdAt);
    return j;
}

size_t qHash(const CustomerPointHistory &h, size_t seed)
{
    return qHashMulti(seed, QString::fromStdString(h.id.dump()));
}

} // namespace brevane
