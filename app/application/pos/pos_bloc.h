#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/cash/cash_in_out.h"
#include "app/domain/pos.h"
#include "app/domain/user.h"
#include "app/repositories/pos_info_repository.h"

#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// Events.
struct OpenPos
{
    Pos pos; // the current record with the chosen open date and the counted opening cash
    QList<CashInOut> lines;
};
struct SettlePos
{
    PosCommand command = PosCommand::Settle; // Settle, or Report for a daily report
    Pos pos;
    QList<CashInOut> lines;
    double openCash = 0.0;           // the opening cash of the next day
    std::optional<QString> timeCode; // "__all__" for a settle; a time slot or none for a report
};
struct OpenCashChanged
{
    QList<CashInOut> lines; // the lines whose amount is above zero
    User user;
};
struct GetPosInfo
{
    // A read a screen makes by itself (on a countdown, at a sign-in, when it comes to the
    // front): no busy overlay and no PosFetching, so the screen stays usable while it runs; and
    // none at all while another read of the POS is on its way.
    bool quiet = false;
};
struct GetPosInfoForMb
{
    QString posCode;
    QString storeCode;
    QString originCurrency;
};
struct RecallSettlePos
{
    Pos pos;
};
struct ClosePos
{
    Pos pos;
};
struct PrintCashInOutRequest
{
    QList<CashInOut> lines;
};
struct PrintOpenPosDataRequest
{
    User user;
    QList<CashInOut> lines;
};
struct OpenCashDrawerRequest
{
};
using PosEvent =
    OneOf<OpenPos, SettlePos, OpenCashChanged, GetPosInfo, GetPosInfoForMb, RecallSettlePos,
          ClosePos, PrintCashInOutRequest, PrintOpenPosDataRequest, OpenCashDrawerRequest>;

// States. Each carries the current POS record. None has value equality: listeners see every
// emission, also two alike in a row.
struct PosInitial
{
    Pos pos;
};
struct PosFetching
{
    Pos pos;
};
struct PosFetchSuccess
{
    Pos pos;
};
struct PosFetchFailure
{
    Pos pos;
    QString error;
    QString toString() const { return error; }
};
struct PosOpenLoading
{
    Pos pos;
};
struct PosOpenSuccess
{
    Pos pos;
    QList<CashInOut> lines; // the opening cash lines as the server saved them
};
struct PosOpenFailure
{
    Pos pos;
};
struct PosSettleLoading
{
    Pos pos;
};
struct PosSettleSuccess
{
    Pos pos;
};
struct PosSettleFailure
{
    Pos pos;
    // The settle screen was closed (with true); a refused token leaves it open.
    bool screenClosed = true;
    // The screen is to close itself (with true) once nothing covers it: the POS was read again
    // after the failure, and the alert that told it may be over the screen by now.
    bool screenToClose = false;
};
struct PosCashInOutLoading
{
    Pos pos;
};
struct PosCashInOutSuccess
{
    Pos pos;
};
struct PosCashInOutFailed
{
    Pos pos;
};
struct PosRecallSettleSuccess
{
    Pos pos;
};
struct PosRecallSettleFailure
{
    Pos pos;
};
struct PosCloseSuccess
{
    Pos pos;
};
struct PosCloseFailure
{
    Pos pos;
};
struct TransferOpenPosImageSuccess
{
    Pos pos;
};
struct TransferImageSuccess
{
    Pos pos;
};
struct TransferImagePosFailed
{
    Pos pos;
};
using PosState =
    OneOf<PosInitial, PosFetching, PosFetchSuccess, PosFetchFailure, PosOpenLoading, PosOpenSuccess,
          PosOpenFailure, PosSettleLoading, PosSettleSuccess, PosSettleFailure, PosCashInOutLoading,
          PosCashInOutSuccess, PosCashInOutFailed, PosRecallSettleSuccess, PosRecallSettleFailure,
          PosCloseSuccess, PosCloseFailure, TransferOpenPosImageSuccess, TransferImageSuccess,
          TransferImagePosFailed>;

// The app-wide holder of the current POS record, which nearly every request and every money
// rounding reads, and the shift commands of the till: open with a counted opening cash, cash in
// and out, settle or report, recall a settle, close. It prints the opening slip, the cash in/out
// slip and the cash count check slip, and opens the cash drawer. Printing follows the success
// state: the printer check and the print run after it has been emitted.
class PosBloc : public Bloc<PosEvent, PosState>
{
public:
    explicit PosBloc(QObject *parent = nullptr);

    // The POS record of the current state.
    const Pos &pos() const;
    // Whether a record has come from the server yet. Until then the record is a placeholder
    // whose shift state is unknown.
    bool hasFetchedPos() const { return m_hasFetchedPos; }

    // The busy texts of the handlers.
    static constexpr const char *kOpening = "Opening pos...";
    static constexpr const char *kProcessing = "Processing...";
    static constexpr const char *kFetching = "Fetching pos information...";
    static constexpr const char *kRecalling = "Recalling...";
    static constexpr const char *kOpeningDrawer = "Opening Cash Drawer...";

private:
    QCoro::Task<> getPosInfo(GetPosInfo event, Emitter &emit);
    QCoro::Task<> getPosInfoForMb(GetPosInfoForMb event, Emitter &emit);
    QCoro::Task<> openPos(OpenPos event, Emitter &emit);
    QCoro::Task<> settlePos(SettlePos event, Emitter &emit);
    QCoro::Task<> openCashChanged(OpenCashChanged event, Emitter &emit);
    QCoro::Task<> recallSettle(RecallSettlePos event, Emitter &emit);
    QCoro::Task<> closePos(ClosePos event, Emitter &emit);
    QCoro::Task<> printCashCount(PrintCashInOutRequest event, Emitter &emit);
    QCoro::Task<> printOpening(PrintOpenPosDataRequest event, Emitter &emit);
    QCoro::Task<> openCashDrawer(Emitter &emit);
    // A POS record came from the server: the first one starts the day's use of the local store.
    void fetchedFirst(const Pos &fetched);

    PosInfoRepository m_repository;
    bool m_hasFetchedPos = false;
    int m_readsRunning = 0;
};

} // namespace brevane
