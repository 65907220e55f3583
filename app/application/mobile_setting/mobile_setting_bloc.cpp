/*
 * Holds the display preferences as a state that outlives a restart. The constructor restores the
 * stored snapshot and writes the resulting state back; after that, a change event merges its
 * values into the current record and emits the result as a loaded state.
 */
#include "app/application/mobile_setting/mobile_setting_bloc.h"

#include "app/application/application_log.h"

namespace brevane {

MobileSettingBloc::MobileSettingBloc(QObject *parent)
    : HydratedBloc(QString::fromLatin1(kStorageName), SMobileSettingInitial{}, parent)
{
    // Called here because a virtual call made while the base is being constructed would not reach
    // this class's fromJson.
    hydrate();
    // The box holds the current state at once, the defaults included.
    onStateEmitted(state());
    on<EMobileSettingChange>([this](const EMobileSettingChange &e, Emitter &emit) -> QCoro::Task<> {
        try {
            // The merged record is complete before emit runs, so one bad value refuses the whole
            // change: {"beforeMinus": 15, "afterMinus": "x"} leaves both minutes as they were.
            emit(SMobileSettingLoaded{data().assign(e.data)});
        } catch (const DecodeError &error) {
            qCWarning(lcApplication).noquote()
                << "MobileSettingBloc: change refused:" << error.what();
        }
        co_return;
    });
}

const MobileSettingData &MobileSettingBloc::data() const
{
    // Without the explicit return type the lambda would return a copy of the record, and the
    // reference handed out would dangle.
    return visit([](const auto &s) -> const MobileSettingData & { return s.data; }, state());
}

Json MobileSettingBloc::recordOf(const MobileSettingState &state)
{
    if (const auto *loaded = get_if<SMobileSettingLoaded>(&state))
        return loaded->data.toJson();
    return MobileSettingData{}.toJson();
}

std::optional<MobileSettingState> MobileSettingBloc::fromJson(const Json &record) const
{
    try {
        return SMobileSettingLoaded{MobileSettingData::fromJson(record)};
    } catch (const DecodeError &error) {
        qCWarning(lcApplication).noquote()
            << "MobileSettingBloc: stored snapshot not read:" << error.what();
        return std::nullopt;
    }
}

std::optional<Json> MobileSettingBloc::toJson(const MobileSettingState &state) const
{
    return recordOf(state);
}

} // namespace brevane
