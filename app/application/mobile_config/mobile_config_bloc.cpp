/*
 * Answers two set-up events: one loads the languages and then the currencies and ends in a loaded
 * or a failed state, the other hands a scanned code's data straight back as a state. The loaded
 * state needs both lists, so when the currencies fail, languages already received are dropped.
 */
#include "app/application/mobile_config/mobile_config_bloc.h"

#include "app/application/application_log.h"
#include "app/network/api_exception.h"

#include <QDebug>

namespace brevane {

MobileConfigBloc::MobileConfigBloc(QObject *parent) : Bloc(MobileConfigInitial{}, parent)
{
    on<EGetMobileConfig>(
        [this](const EGetMobileConfig &, Emitter &emit) { return getMobileConfig(emit); });
    // Nothing here is awaited; the closing co_return is what makes the lambda a coroutine, as its
    // return type needs.
    on<MappingDataQrRequest>([](const MappingDataQrRequest &e, Emitter &emit) -> QCoro::Task<> {
        emit(MappingDataQrRequestSuccess{e.data});
        co_return;
    });
}

QCoro::Task<> MobileConfigBloc::getMobileConfig(Emitter &emit)
{
    emit(MobileConfigInitial{});
    try {
        // The currencies are asked once the languages have come.
        QList<SystemLanguage> languages = co_await m_languages.getLanguageSupported();
        QList<Currency> currencies = co_await m_currencies.getCurrencies();
        emit(GetMobileConfigLoaded{std::move(languages), std::move(currencies)});
    } catch (const ApiException &e) {
        // Already shown by the REST client.
        qCInfo(lcApplication).noquote() << "mobile config: the lists did not load:" << e.message();
        emit(GetMobileConfigFailed{});
    } catch (const DecodeError &e) {
        // The screen gets the same failed state as for a refused request; the log level tells the
        // two apart.
        qCWarning(lcApplication).noquote() << "mobile config: a list was not readable:" << e.what();
        emit(GetMobileConfigFailed{});
    }
}

} // namespace brevane
