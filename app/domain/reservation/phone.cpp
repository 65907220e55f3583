/*
 * Maps a customer's phone row to JSON. Only id and number are compared, and they are also the two
 * required keys.
 */
#include "app/domain/reservation/phone.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(Phone, field(&Phone::id, "id", Required | Compared), field(&Phone::tag, "tag"),
               field(&Phone::number, "number", Required | Compared), field(&Phone::note, "note"),
               field(&Phone::phoneNo, "phone_no"),
               field(&Phone::internationalPhoneNo, "international_phone_no"))

} // namespace brevane
