#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/order/order.h"
#include "app/domain/order/order_key.h"
#include "app/repositories/order_repository.h"

#include <optional>

namespace brevane {

// Loads the order of `key`; nothing is done without a key.
struct ETopDetailGet
{
    std::optional<OrderKey> key;
};

struct TopDetailInitial
{
    bool operator==(const TopDetailInitial &) const = default;
};
struct STopDetailLoading
{
    bool operator==(const STopDetailLoading &) const = default;
};
// The loaded order. Every load is announced, also one that finds the order unchanged.
struct STopDetailLoad
{
    static constexpr bool kAlwaysEmit = true;
    Order order;
};

using TopDetailEvent = OneOf<ETopDetailGet>;
using TopDetailState = OneOf<TopDetailInitial, STopDetailLoading, STopDetailLoad>;

// The order shown in the header of the handheld order screens (order detail, order check, check
// bill, payment). A load that fails (the REST client has alerted) puts back the state from
// before it, so the header keeps showing what it showed.
class TopDetailBloc : public Bloc<TopDetailEvent, TopDetailState>
{
public:
    explicit TopDetailBloc(QObject *parent = nullptr);

private:
    QCoro::Task<> load(ETopDetailGet event, Emitter &emit);

    OrderRepository m_orders;
};

} // namespace brevane
