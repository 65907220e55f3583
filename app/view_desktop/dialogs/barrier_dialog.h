#pragma once

#include "app/widgets/overlay_dialog.h"

namespace brevane {

// A dialog of the dialog service: a modal overlay over the main window of `context` (the
// navigator's window when none is given) that counts as a route of that window's navigator
// while it is open.
class BarrierDialog : public OverlayDialog
{
    Q_OBJECT
public:
    explicit BarrierDialog(QWidget *context, bool barrierDismissible);
};

} // namespace brevane
