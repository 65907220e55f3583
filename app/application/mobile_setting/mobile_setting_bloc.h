#pragma once

#include "app/application/mobile_setting/mobile_setting_data.h"
#include "app/bloc/hydrated_bloc.h"

#include "app/bloc/one_of.h"

namespace brevane {

// The state at creation, with the defaults. States carry a record without value comparison, so
// every change is emitted, even one that keeps every value.
struct SMobileSettingInitial
{
    static constexpr bool kAlwaysEmit = true;
    MobileSettingData data;
};
// Any state after a change or after restoring the stored snapshot.
struct SMobileSettingLoaded
{
    static constexpr bool kAlwaysEmit = true;
    MobileSettingData data;
};
using MobileSettingState = OneOf<SMobileSettingInitial, SMobileSettingLoaded>;

// Changes some of the three fields: `data` maps field names to new values; a null value keeps
// the field.
struct EMobileSettingChange
{
    Json data;
};

// The app-wide holder of the handheld's display preferences, persisted under its class name.
// The box holds its current state from construction on: the restored snapshot, or the defaults
// when there is none or it cannot be read.
class MobileSettingBloc : public HydratedBloc<EMobileSettingChange, MobileSettingState>
{
public:
    static constexpr const char *kStorageName = "MobileSettingBloc";

    explicit MobileSettingBloc(QObject *parent = nullptr);

    // The current values.
    const MobileSettingData &data() const;

    // The stored record of a state: a loaded state's values, the defaults for any other.
    static Json recordOf(const MobileSettingState &state);

protected:
    // A snapshot that does not decode is logged and ignored: the defaults stay.
    std::optional<MobileSettingState> fromJson(const Json &record) const override;
    std::optional<Json> toJson(const MobileSettingState &state) const override;
};

} // namespace brevane
