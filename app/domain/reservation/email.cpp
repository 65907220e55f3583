/*
 * Maps a customer's e-mail row to JSON; only id is required, and the note is not compared.
 */
#include "app/domain/reservation/email.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(Email, field(&Email::id, "id", Required | Compared),
               field(&Email::tag, "tag", Compared), field(&Email::email, "email", Compared),
               field(&Email::note, "note"))

} // namespace brevane
