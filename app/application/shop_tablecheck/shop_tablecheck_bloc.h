#pragma once

#include "app/application/shop_tablecheck/shop_tablecheck_event.h"
#include "app/application/shop_tablecheck/shop_tablecheck_state.h"
#include "app/bloc/bloc.h"
#include "app/domain/reservation/response_shop.h"
#include "app/repositories/tablecheck_repository.h"

#include <optional>

namespace brevane {

// The reservation-service shops of the registration screen and the registration of the store's
// webhook. Both requests show loading first and always end loaded from the last shop reply kept:
// after a registration the registered shop shows as the store's, and a registration that failed
// (already shown by the REST client) shows the kept reply unchanged. Without a kept reply the
// loaded state has no shops, no shop and an empty gateway.
class ShopTablecheckBloc : public Bloc<ShopTablecheckEvent, ShopTablecheckState>
{
public:
    explicit ShopTablecheckBloc(QObject *parent = nullptr);

    const std::optional<ResponseShop> &responseShop() const { return m_responseShop; }

private:
    QCoro::Task<> fetch(Emitter &emit);
    QCoro::Task<> registerShop(const TCShop &shop, Emitter &emit);
    STCShopLoaded loadedState() const;

    TablecheckRepository m_repository;
    std::optional<ResponseShop> m_responseShop;
};

} // namespace brevane
