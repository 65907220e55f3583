#include "app/application/shop_tablecheck/shop_tablecheck_bloc.h"

#include "app/application/application_log.h"

#include <QDebug>

namespace brevane {

ShopTablecheckBloc::ShopTablecheckBloc(QObject *parent) : Bloc(SShopTablecheckInitial{}, parent)
{
    on<EGetAllTCShop>([this](const EGetAllTCShop &, Emitter &emit) { return fetch(emit); });
    on<ERegisterWebhook>([this](const ERegisterWebhook &event, Emitter &emit) {
        return registerShop(event.shop, emit);
    });
}

STCShopLoaded ShopTablecheckBloc::loadedState() const
{
    if (!m_responseShop)
        return STCShopLoaded{};
    return STCShopLoaded{m_responseShop->shops, m_responseShop->myshop,
                         m_responseShop->gateway.value_or(QString())};
}

QCoro::Task<> ShopTablecheckBloc::fetch(Emitter &emit)
{
    emit(STCShopLoading{});
    std::optional<ResponseShop> reply;
    try {
        reply = co_await m_repository.fetchAllTCShop();
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "Reservation shop reply not readable:" << e.what();
    }
    m_responseShop = std::move(reply);
    emit(loadedState());
}

QCoro::Task<> ShopTablecheckBloc::registerShop(const TCShop &shop, Emitter &emit)
{
    emit(STCShopLoading{});
    // Copied now: the event may be gone by the time the server answers.
    const TCShop registered = shop;
    try {
        std::optional<TCWebhook> webhook = co_await m_repository.registerWebhook(registered);
        if (m_responseShop) {
            m_responseShop->myshop = registered;
            m_responseShop->webhook = std::move(webhook);
        }
    } catch (const std::exception &e) {
        // The REST client has shown the failure; the screen leaves its loading indicator with
        // the shops as they were.
        qCWarning(lcApplication).noquote() << "Webhook not registered:" << e.what();
    }
    emit(loadedState());
}

} // namespace brevane
