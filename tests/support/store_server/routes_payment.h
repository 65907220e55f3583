#pragma once

#include "app/core/json_support.h"

#include <cstdint>
#include <string>

// Steps of the payment routes that the check-bill route takes as well.
namespace brevane::test::payment_routes {

bool orderIsSettled(const Json &order);
// The order the keys name; 404 "orderNotFound" when there is none, 400 "orderClosed" when it is
// paid or deleted.
Json &settleableOrder(Json &documents, const Json &keys);
// The amounts and promotions the terminal computed; the server keeps its own keys and lines.
void takeAmounts(Json &order, const Json &bill);
std::int64_t nextCheckNumber(Json &documents);
// The text of the QR code printed on a paid order's receipt.
std::string receiptQrText(const Json &order, std::int64_t checkNumber);

} // namespace brevane::test::payment_routes
