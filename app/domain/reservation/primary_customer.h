#pragma once

#include "app/core/json_support.h"
#include "app/domain/reservation/tc_customer.h"

#include <optional>

namespace brevane {

// The wrapper of a reservation's main customer.
struct PrimaryCustomer
{
    std::optional<TCCustomer> customerLiteEmbed;

    static PrimaryCustomer fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const PrimaryCustomer &other) const;
};

} // namespace brevane
