#include "app/domain/reservation/email.h"

namespace brevane {

Email Email::fromJson(const Json &j)
{
    Email e;
    e.id = json::reqString(j, "id");
    e.tag = json::optString(j, "tag");
    e.email = json::optString(j, "email");
    e.note = json::optString(j, "note");
    return e;
}

Json Email::toJson() const
{
    Json j = Json::object();
    j["id"] = json::str(id);
    j["tag"] = json::str(tag);
    j["email"] = json::str(email);
    j["note"] = json::str(note);
    return j;
}

} // namespace brevane
