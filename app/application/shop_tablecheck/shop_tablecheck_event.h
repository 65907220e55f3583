#pragma once

#include "app/domain/reservation/tc_shop.h"

#include "app/bloc/one_of.h"

namespace brevane {

// Reads the reservation-service shops and the one registered for the store.
struct EGetAllTCShop
{
    bool operator==(const EGetAllTCShop &) const = default;
};
// Registers the store's webhook for `shop`.
struct ERegisterWebhook
{
    TCShop shop;
    bool operator==(const ERegisterWebhook &) const = default;
};

using ShopTablecheckEvent = OneOf<EGetAllTCShop, ERegisterWebhook>;

} // namespace brevane
