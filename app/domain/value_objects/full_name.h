#pragma once

#include "app/domain/value_objects/text_form_input.h"

namespace brevane {

BREVANE_WIRE_ENUM(FullNameValidationError, empty)

// A customer's full name in a form. Only the empty text is invalid.
using FullName = TextFormInput<FullNameValidationError>;

} // namespace brevane
