#pragma once

#include <QWidget>

namespace brevane {

// Takes `widget` off the screen, out of its parent and its layout at once, and deletes it once
// control is back in the event loop. For rebuilds that may run inside one of the widget's own
// handlers (its click, through a holder that answers at once), where deleting it there and then
// would pull it from under the code still delivering that event.
inline void retireWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace brevane
