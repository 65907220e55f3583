#pragma once

#include "app/core/json_support.h"

#include <QString>

#include <optional>

namespace brevane {

// An order's sequence ("order_sequence") is kept as the server sent it, a number or a text;
// these read it the two ways the client needs it.

// The sequence as a number: a whole number, or a text holding one; nothing otherwise.
std::optional<qint64> orderSequenceNumber(const Json &sequence);

// The sequence as the requests naming an order carry it: a text as it is, a number in decimal,
// empty when there is none.
QString orderSequenceText(const Json &sequence);

} // namespace brevane
