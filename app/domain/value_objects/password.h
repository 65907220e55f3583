#pragma once

#include "app/domain/value_objects/text_form_input.h"

namespace brevane {

BREVANE_WIRE_ENUM(PasswordValidationError, empty)

// The sign-in form's password. Only the empty text is invalid.
using Password = TextFormInput<PasswordValidationError>;

} // namespace brevane
