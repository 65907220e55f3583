#pragma once

#include "app/domain/data_request.h"

class QWidget;

namespace brevane {

// Sends the order shown to the second display for a screen that sends at every change (the
// floor, the order screen). An unreachable display is told over `context` once until it answers
// again, whichever of those screens sends; a context gone by then is left alone.
void mirrorOrderOnSecondDisplay(QWidget *context, DataRequest payload);

} // namespace brevane
