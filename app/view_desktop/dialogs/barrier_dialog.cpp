/*
 * Opens a dialog over a whole window rather than over the widget that asked for it, and attaches
 * it to that window's navigator if it has one.
 */
#include "app/view_desktop/dialogs/barrier_dialog.h"

#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"

namespace brevane {

namespace {

// A given context decides the window; the fallbacks serve callers without one, and null remains
// when neither exists.
QWidget *mainWindowFor(QWidget *context)
{
    if (context)
        return context->window();
    if (QWidget *window = WindowHelper::window())
        return window;
    if (Navigator *navigator = Navigator::instance())
        return navigator->window();
    return nullptr;
}

} // namespace

BarrierDialog::BarrierDialog(QWidget *context, bool barrierDismissible)
    : OverlayDialog(mainWindowFor(context), barrierDismissible)
{
    if (Navigator *navigator = Navigator::of(coveredWindow()))
        navigator->attachDialog(this);
}

} // namespace brevane
