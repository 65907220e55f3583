#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace brevane {

// Whether the configured printer can be used now. Shows the busy overlay "Checking printer..."
// while it checks; a printer that cannot be used is reported once, by the alert
// "clientError.printerNotAvailable", before the answer. A network printer is reached on its raw
// printing port within 5 seconds and the test connection is closed again; an installed printer
// must be listed by the operating system and available. Any other type is never available.
QCoro::Task<bool> printerAvailable(QString printerType, QString printerInfo);

} // namespace brevane
