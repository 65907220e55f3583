#pragma once

// Coroutines a screen, dialog or control starts and does not await (a server read, a dialog left
// open, a message to the second display). A widget cannot outlive its parent the way a holder
// outlives its release, so the rule for such a coroutine is: after every co_await it reaches its
// owner only through a QPointer it checked, never through `this`. keepWhileAlive() is where the
// started task goes: it is counted until it ends, and a failure escaping it is logged under the
// owner's name instead of vanishing with the task.

#include <QObject>

#include <qcoro/qcorotask.h>

namespace brevane {

void keepWhileAlive(QObject *owner, QCoro::Task<> task);

// Tasks handed to keepWhileAlive() that have not ended yet, whatever their owner (a closed
// screen's last reply still counts until it has arrived).
int ownedTasksRunning();

} // namespace brevane
