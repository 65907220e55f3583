#pragma once

#include "app/core/shared_enums.h"

#include <QColor>
#include <QList>

namespace brevane {

// The waves of a wave background: one colour, duration (ms) and height percentage (a fraction of
// the height) per wave, the first drawn first and so lowest.
struct CustomConfig
{
    QList<QColor> colors;
    QList<int> durations;
    QList<double> heightPercentages;
    ColorMode colorMode = ColorMode::custom;
};

} // namespace brevane
