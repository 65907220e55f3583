#pragma once

#include "app/domain/value_objects/text_form_input.h"

namespace brevane {

BREVANE_WIRE_ENUM(PhoneNumberValidationError, empty)

// A customer's phone number in a form. Only the empty text is invalid.
using PhoneNumber = TextFormInput<PhoneNumberValidationError>;

} // namespace brevane
