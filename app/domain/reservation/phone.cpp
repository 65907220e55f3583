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

BREVANE_RECORD_JSON(Phone, kPhoneFields)

BREVANE_RECORD_EQUALITY(Phone, kPhoneFields)

} // namespace brevane
