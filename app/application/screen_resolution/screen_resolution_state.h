#pragma once

#include "app/bloc/one_of.h"
#include "app/core/screen_resolution.h"

#include <optional>

namespace brevane {

// The window's size choice. No resolution compares as 0 by 0.
struct ScreenResolutionFields
{
    std::optional<ScreenResolution> screenResolution;
    bool isFullScreen = true;

    bool operator==(const ScreenResolutionFields &other) const
    {
        return screenResolution.value_or(ScreenResolution{}) ==
                   other.screenResolution.value_or(ScreenResolution{}) &&
               isFullScreen == other.isFullScreen;
    }
};

// Before any choice: full screen, no size.
struct ScreenResolutionInitial : ScreenResolutionFields
{
    bool operator==(const ScreenResolutionInitial &) const = default;
};
// Restored from the persisted record.
struct ScreenResolutionLoadedState : ScreenResolutionFields
{
    bool operator==(const ScreenResolutionLoadedState &) const = default;
};
// The result of a change; the one state the window follows and the one that is stored.
struct ScreenResolutionChangedState : ScreenResolutionFields
{
    bool operator==(const ScreenResolutionChangedState &) const = default;
};

using ScreenResolutionState =
    OneOf<ScreenResolutionInitial, ScreenResolutionLoadedState, ScreenResolutionChangedState>;

// The fields of any of the states.
inline const ScreenResolutionFields &fieldsOf(const ScreenResolutionState &state)
{
    return visit([](const auto &s) -> const ScreenResolutionFields & { return s; }, state);
}

struct ScreenResolutionChangedEvent
{
    ScreenResolution screenResolution;
};
struct ScreenResolutionFullScreenChangedEvent
{
    bool isFullScreen = true;
};
using ScreenResolutionEvent =
    OneOf<ScreenResolutionChangedEvent, ScreenResolutionFullScreenChangedEvent>;

} // namespace brevane
