#include "app/domain/reservation/phone.h"

namespace brevane {

Phone Phone::fromJson(const Json &j)
{
    Phone p;
    p.id = json::reqString(j, "id");
    p.tag = json::optString(j, "tag");
    p.number = json::reqString(j, "number");
    p.note = json::optString(j, "note");
    p.phoneNo = json::optString(j, "phone_no");
    p.internationalPhoneNo = json::optString(j, "international_phone_no");
    return p;
}

Json Phone::toJson() const
{
    Json j = Json::object();
    j["id"] = json::str(id);
    j["tag"] = json::str(tag);
    j["number"] = json::str(number);
    j["note"] = json::str(note);
    j["phone_no"] = json::str(phoneNo);
    j["international_phone_no"] = json::str(internationalPhoneNo);
    return j;
}

} // namespace brevane
