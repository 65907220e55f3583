#pragma once

#include "app/domain/cash/cash_in_out.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// One-off questions a screen asks the store server about the POS, with no state to keep: the
// checks before a settle or a close, and the cash movements recorded so far. Failures are thrown
// as the repository throws them (already reported on the error stream).
namespace PosChecks {
// Passes when the POS may be settled; throws the server's refusal otherwise.
QCoro::Task<> validateForSettle();
// The warning to confirm before closing (empty when there is none); throws a refusal.
QCoro::Task<QString> validateForClose();
// The cash movements of the open day, of one time slot when `timeNo` is given.
QCoro::Task<QList<CashInOut>> recordedCashInOut(std::optional<QString> timeNo = std::nullopt);
} // namespace PosChecks

} // namespace brevane
