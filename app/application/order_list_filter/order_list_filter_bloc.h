#pragma once

#include "app/bloc/hydrated_bloc.h"

#include <QStringList>

#include "app/bloc/one_of.h"

namespace brevane {

// Sets the chosen statuses: the complete new list.
struct EOrderListFilterChange
{
    QStringList conditions;
};
using OrderListFilterEvent = OneOf<EOrderListFilterChange>;

// Nothing chosen yet on this installation.
struct OrderListFilterInitial
{
    QStringList statuses;
    bool operator==(const OrderListFilterInitial &) const = default;
};
struct SOrderListFilterLoaded
{
    QStringList statuses;
    QStringList conditions; // the chosen status texts, in the order given
    bool operator==(const SOrderListFilterLoaded &) const = default;
};
using OrderListFilterState = OneOf<OrderListFilterInitial, SOrderListFilterLoaded>;

// The order statuses chosen for the order list, kept across restarts in the persisted-state
// store under "OrderListFilterBloc" as {"conditons": [...]} (the key is spelt so in the stored
// records, and is read back the same way).
class OrderListFilterBloc : public HydratedBloc<OrderListFilterEvent, OrderListFilterState>
{
public:
    explicit OrderListFilterBloc(QObject *parent = nullptr);

    // The chosen statuses; empty when nothing was chosen.
    QStringList conditions() const;

    static constexpr const char *kStorageName = "OrderListFilterBloc";
    static constexpr const char *kConditionsKey = "conditons";

protected:
    std::optional<OrderListFilterState>
    fromJson(const nlohmann::ordered_json &record) const override;
    std::optional<nlohmann::ordered_json> toJson(const OrderListFilterState &state) const override;
};

} // namespace brevane
