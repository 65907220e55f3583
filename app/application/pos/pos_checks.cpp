/*
 * Each check is one awaited call on a repository created for that call, so nothing is shared
 * between them and a refusal reaches the caller as an exception.
 */
#include "app/application/pos/pos_checks.h"

#include "app/repositories/pos_info_repository.h"

namespace brevane {

QCoro::Task<> PosChecks::validateForSettle()
{
    const PosInfoRepository repository;
    co_await repository.validateForSettle();
}

QCoro::Task<QString> PosChecks::validateForClose()
{
    const PosInfoRepository repository;
    co_return co_await repository.validateForClose();
}

QCoro::Task<QList<CashInOut>> PosChecks::recordedCashInOut(std::optional<QString> timeNo)
{
    const PosInfoRepository repository;
    co_return co_await repository.getCashInOut(std::move(timeNo));
}

} // namespace brevane
