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

size_t qHash(const PrimaryCustomer &record, size_t seed = 0);

} // namespace brevane
