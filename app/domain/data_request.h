#pragma once

#include "app/core/json_support.h"

#include <optional>

namespace brevane {

// What the POS shows the customer on the second display: the order on screen, the POS record
// and the running electronic payment, each in its own JSON form, and whether the payment went
// through. The POS only ever sends it.
struct DataRequest
{
    std::optional<Json> order;
    std::optional<Json> pos;
    std::optional<Json> ePaymentInformation;
    bool isProcessPayment = false;

    // Keys "order", "pos", "EPaymentInformation", "isProcessPayment"; absent members as null.
    // Secrets never leave the terminal: every "password" (the customer's CRM password) is left
    // out of what the display receives.
    Json toJson() const;
    QString toJsonText() const;

    // Compares the order, the POS and the e-payment information; an absent e-payment information
    // equals one with empty texts and zeros. Whether the payment went through takes no part.
    bool operator==(const DataRequest &other) const;
};

} // namespace brevane
