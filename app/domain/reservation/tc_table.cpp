#include "app/domain/reservation/tc_table.h"

namespace brevane {

TCTable TCTable::fromJson(const Json &j)
{
    TCTable t;
    t.id = json::reqString(j, "id");
    t.startAt = json::optString(j, "start_at");
    t.updatedAt = json::optString(j, "updated_at");
    t.name = json::optString(j, "name");
    t.seatType = json::optString(j, "seat_type");
    t.sectionId = json::optString(j, "section_id");
    t.sectionName = json::optString(j, "section_name");
    t.nameInPos = json::optString(j, "name_in_pos");
    t.codeInPos = json::optString(j, "code_in_pos");
    t.size = json::optString(j, "size");
    t.isOnline = json::optBool(j, "is_online");
    if (const Json *v = json::find(j, "pos_table"); v && !v->is_null()) {
        if (!v->is_object())
            json::wrongKind("pos_table", "object", *v);
        t.posTable = *v;
    }
    return t;
}

Json TCTable::toJson() const
{
    Json j = Json::object();
    j["id"] = json::str(id);
    j["start_at"] = json::str(startAt);
    j["updated_at"] = json::str(updatedAt);
    j["name"] = json::str(name);
    j["seat_type"] = json::str(seatType);
    j["section_id"] = json::str(sectionId);
    j["section_name"] = json::str(sectionName);
    j["name_in_pos"] = json::str(nameInPos);
    j["code_in_pos"] = json::str(codeInPos);
    j["size"] = json::str(size);
    j["is_online"] = isOnline;
    j["pos_table"] = posTable;
    return j;
}

bool TCTable::isPosTableReady() const
{
    const Json *status = json::find(posTable, "table_status");
    return status && status->is_string() && status->get_ref<const std::string &>() == "Ready";
}

} // namespace brevane
