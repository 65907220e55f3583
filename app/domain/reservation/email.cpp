#include "app/domain/reservation/email.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kEmailFields = [] {
    using namespace record;
    return fields(field(&Email::id, "id", Required | Compared), field(&Email::tag, "tag", Compared),
                  field(&Email::email, "email", Compared), field(&Email::note, "note"));
}();

BREVANE_RECORD_JSON(Email, kEmailFields)

BREVANE_RECORD_EQUALITY(Email, kEmailFields)

} // namespace brevane
