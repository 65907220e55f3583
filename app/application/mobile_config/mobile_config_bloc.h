#pragma once

#include "app/bloc/bloc.h"
#include "app/core/json_support.h"
#include "app/domain/reference/currency.h"
#include "app/domain/reference/system_language.h"
#include "app/repositories/currency_repository.h"
#include "app/repositories/system_language_repository.h"

#include <QList>

#include "app/bloc/one_of.h"

namespace brevane {

// Events.
struct EGetMobileConfig
{
};
struct MappingDataQrRequest
{
    Json data; // the decoded set-up code: a JSON object
};
using MobileConfigEvent = OneOf<EGetMobileConfig, MappingDataQrRequest>;

// States.
struct MobileConfigInitial // also while the lists load
{
    bool operator==(const MobileConfigInitial &) const = default;
};
struct GetMobileConfigLoaded
{
    QList<SystemLanguage> languages;
    QList<Currency> currencies;
    bool operator==(const GetMobileConfigLoaded &) const = default;
};
struct GetMobileConfigFailed
{
    bool operator==(const GetMobileConfigFailed &) const = default;
};
// A set-up code to apply: announced every time, also when the same code is scanned again.
struct MappingDataQrRequestSuccess
{
    static constexpr bool kAlwaysEmit = true;
    Json data;
};
using MobileConfigState = OneOf<MobileConfigInitial, GetMobileConfigLoaded, GetMobileConfigFailed,
                                MappingDataQrRequestSuccess>;

// The handheld set-up screens' own holder: the store server's menu languages and currencies,
// and the set-up code a scanner read, handed back to the screen that fills its inputs from it.
class MobileConfigBloc : public Bloc<MobileConfigEvent, MobileConfigState>
{
public:
    explicit MobileConfigBloc(QObject *parent = nullptr);

private:
    QCoro::Task<> getMobileConfig(Emitter &emit);

    SystemLanguageRepository m_languages;
    CurrencyRepository m_currencies;
};

} // namespace brevane
