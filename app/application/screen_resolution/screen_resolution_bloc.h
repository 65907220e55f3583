#pragma once

#include "app/application/screen_resolution/screen_resolution_state.h"
#include "app/bloc/hydrated_bloc.h"

namespace brevane {

// The app-wide holder of the window's size and full-screen choice, persisted under its class
// name. Only a change is stored, so the box keeps the last choice made.
class ScreenResolutionBloc : public HydratedBloc<ScreenResolutionEvent, ScreenResolutionState>
{
public:
    static constexpr const char *kStorageName = "ScreenResolutionBloc";

    explicit ScreenResolutionBloc(QObject *parent = nullptr);

    // The state a record restores: the loaded state, or the initial one when the record is
    // damaged.
    static ScreenResolutionState stateFromJson(const Json &record);
    // The record of a state: only a change has one.
    static std::optional<Json> recordOf(const ScreenResolutionState &state);

protected:
    std::optional<ScreenResolutionState> fromJson(const Json &record) const override;
    std::optional<Json> toJson(const ScreenResolutionState &state) const override;
};

} // namespace brevane
