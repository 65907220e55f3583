#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>

namespace brevane {

// A window size in logical pixels (config.json "SCREEN_RESOLUTION" entries and the persisted
// window-size state).
struct ScreenResolution
{
    int width = 0;
    int height = 0;

    static ScreenResolution fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const ScreenResolution &other) const;
};

size_t qHash(const ScreenResolution &r, size_t seed = 0);

} // namespace brevane
