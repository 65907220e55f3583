#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/reservation/tc_shop.h"

#include <QList>
#include <QString>

#include <optional>

namespace brevane {

struct SShopTablecheckInitial
{
    bool operator==(const SShopTablecheckInitial &) const = default;
};
struct STCShopLoading
{
    bool operator==(const STCShopLoading &) const = default;
};
// The shops, the one registered for the store (none when none is) and the gateway ("" when the
// server named none).
struct STCShopLoaded
{
    QList<TCShop> shops;
    std::optional<TCShop> myShop;
    QString gateway;
    bool operator==(const STCShopLoaded &) const = default;
};

using ShopTablecheckState = OneOf<SShopTablecheckInitial, STCShopLoading, STCShopLoaded>;

} // namespace brevane
