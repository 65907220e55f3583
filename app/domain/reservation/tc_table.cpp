/*
 * Holds the table's JSON field list and the test for a free POS table, which reads the linked POS
 * object kept as raw JSON.
 */
#include "app/domain/reservation/tc_table.h"

#include "app/core/record_fields.h"

namespace brevane {

// The POS table is not compared, so two readings that differ only in its state are equal.
BREVANE_RECORD(TCTable, field(&TCTable::id, "id", Required | Compared),
               field(&TCTable::startAt, "start_at", Compared),
               field(&TCTable::updatedAt, "updated_at", Compared),
               field(&TCTable::name, "name", Compared), field(&TCTable::seatType, "seat_type"),
               field(&TCTable::sectionId, "section_id"),
               field(&TCTable::sectionName, "section_name"),
               field(&TCTable::nameInPos, "name_in_pos"), field(&TCTable::codeInPos, "code_in_pos"),
               field(&TCTable::size, "size"), field(&TCTable::isOnline, "is_online"),
               field(&TCTable::posTable, "pos_table").readWith(objectValue))

bool TCTable::isPosTableReady() const
{
    // A missing status or one that is not text gives false; the type is checked first because
    // get_ref needs a string.
    const Json *status = json::find(posTable, "table_status");
    return status && status->is_string() && status->get_ref<const std::string &>() == "Ready";
}

} // namespace brevane
