#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/order/promotion.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevane {

// The promotion categories of the given payment types (all of them for none).
struct GetCategoryPromotionMbEvent
{
    QStringList types;
};
// The promotions of one payment type in groups by sub-type; with `withEPromotion` the
// customer's e-promotions of that type first, found by the phone number (absent when the order
// has no customer).
struct GetPromotionByNameMbEvent
{
    QString type;
    std::optional<QString> phone;
    bool withEPromotion = false;
};
// Chooses one promotion of the list last fetched.
struct SelectPromotionItemEvent
{
    Promotion promotion;
};
// The payment-type tabs of the given types, each a group of its promotions.
struct GetCategoryPromotionTabsMbEvent
{
    QStringList types;
};
// The e-promotions found for a keyword.
struct GetPromotionByKeywordEvent
{
    QString keyword;
};
using PromotionMbEvent =
    OneOf<GetCategoryPromotionMbEvent, GetPromotionByNameMbEvent, SelectPromotionItemEvent,
          GetCategoryPromotionTabsMbEvent, GetPromotionByKeywordEvent>;

// Nothing loaded yet.
struct PromotionMbInitial
{
    bool operator==(const PromotionMbInitial &) const = default;
};
// A request is running.
struct LoadingPromotionState
{
    bool operator==(const LoadingPromotionState &) const = default;
};
// The list last fetched (promotions or groups) and the selection, absent unless one was made.
// Emitted after every fetch: groups have no name or code of their own, so two lists of groups
// could not be told apart by comparing them.
struct GetPromotionMbState
{
    static constexpr bool kAlwaysEmit = true;
    QList<Promotion> promotions;
    std::optional<Promotion> selected;
};
// The e-promotions found for a keyword.
struct GetPromotionWithCustomer
{
    static constexpr bool kAlwaysEmit = true;
    QList<Promotion> promotions;
};
using PromotionMbState =
    OneOf<PromotionMbInitial, LoadingPromotionState, GetPromotionMbState, GetPromotionWithCustomer>;

} // namespace brevane
