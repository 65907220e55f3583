#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace brevane::mobile {

// The error dialog of the settlement screens: the title "Error", the message (or
// "clientError.errorOccured" when it is empty) and one "action.ok" that closes it. A tap outside
// leaves it open, so the staff member reads it before going on.
QDialog *showOrderErrorDialog(QWidget *context, const QString &message);

} // namespace brevane::mobile
