#include "app/application/pos/pos_bloc.h"
#include "app/application/application_log.h"
#include "app/application/payment/order_receipts.h"

#include "app/core/custom_exception.h"
#include "app/core/navigation.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/printing/document_printer.h"
#include "app/printing/documents/cash_in_out_content.h"
#include "app/printing/documents/cash_in_out_print_check_content.h"
#include "app/printing/documents/open_pos_content.h"
#include "app/printing/printer_availability.h"
#include "app/printing/printer_util.h"

#include <QDebug>
#include <QScopeGuard>

#include <functional>

#include <optional>
#include <utility>

namespace brevane {

namespace {

// The configured printer; none, with the problem to tell, when no printer is set up.
std::optional<PrinterSettings> configuredPrinter(QString &problem)
{
    try {
        return PrinterUtil::getPrinterInfo();
    } catch (const CustomException &e) {
        problem = e.message();
        return std::nullopt;
    }
}

// Checks the printer and, when it can be used, prints the document built at that moment.
// A printer that cannot be used has been reported by the check; a failed print by its alert.
QCoro::Task<> printWhenAvailable(PrinterSettings printer,
                                 std::function<std::unique_ptr<QWidget>()> build)
{
    const bool available = co_await printerAvailable(printer.type, printer.information);
    if (!available)
        co_return;
    std::unique_ptr<QWidget> document = build();
    co_await DocumentPrinter::print(std::move(document), printer);
}

} // namespace

PosBloc::PosBloc(QObject *parent) : Bloc(PosInitial{Pos{}}, parent)
{
    on<OpenPos>([this](const OpenPos &e, Emitter &emit) { return openPos(e, emit); });
    on<SettlePos>([this](const SettlePos &e, Emitter &emit) { return settlePos(e, emit); });
    on<OpenCashChanged>(
        [this](const OpenCashChanged &e, Emitter &emit) { return openCashChanged(e, emit); });
    on<GetPosInfo>([this](const GetPosInfo &e, Emitter &emit) { return getPosInfo(e, emit); });
    on<GetPosInfoForMb>(
        [this](const GetPosInfoForMb &e, Emitter &emit) { return getPosInfoForMb(e, emit); });
    on<RecallSettlePos>(
        [this](const RecallSettlePos &e, Emitter &emit) { return recallSettle(e, emit); });
    on<ClosePos>([this](const ClosePos &e, Emitter &emit) { return closePos(e, emit); });
    on<PrintCashInOutRequest>(
        [this](const PrintCashInOutRequest &e, Emitter &emit) { return printCashCount(e, emit); });
    on<PrintOpenPosDataRequest>(
        [this](const PrintOpenPosDataRequest &e, Emitter &emit) { return printOpening(e, emit); });
    on<OpenCashDrawerRequest>(
        [this](const OpenCashDrawerRequest &, Emitter &emit) { return openCashDrawer(emit); });
}

const Pos &PosBloc::pos() const
{
    return visit([](const auto &s) -> const Pos & { return s.pos; }, state());
}

void PosBloc::fetchedFirst(const Pos &fetched)
{
    // The first record the program reads names the current open date: what the local store
    // keeps of earlier days' orders' receipts goes.
    if (!std::exchange(m_hasFetchedPos, true))
        OrderReceipts::prune(fetched.currentOpenDate);
}

QCoro::Task<> PosBloc::getPosInfo(GetPosInfo event, Emitter &emit)
{
    // A read a screen makes by itself is not needed while another read is on its way: that one
    // brings the record as it stands now.
    if (event.quiet && m_readsRunning > 0)
        co_return;
    ++m_readsRunning;
    const auto readEnded = qScopeGuard([this] { --m_readsRunning; });
    std::optional<ScopedBusy> busy;
    if (!event.quiet) {
        busy.emplace(QString::fromLatin1(kFetching));
        emit(PosFetching{pos()});
    }
    try {
        const Pos fetched = co_await m_repository.getPosInfo();
        busy.reset();
        BasePosRepository::changeSettings(
            [&](BasePosRepository::Settings &s) { s.currentBrandId = fetched.brandId; });
        fetchedFirst(fetched);
        emit(PosFetchSuccess{fetched});
    } catch (const std::exception &e) {
        busy.reset();
        // The request's failure has been shown to the user once already.
        qCWarning(lcApplication).noquote()
            << "pos: fetching the POS information failed:" << e.what();
        emit(PosFetchFailure{pos(), QString::fromUtf8(e.what())});
    }
}

QCoro::Task<> PosBloc::getPosInfoForMb(GetPosInfoForMb event, Emitter &emit)
{
    emit(PosFetching{pos()});
    try {
        const Pos fetched = co_await m_repository.getPosInfoForMb(event.posCode, event.storeCode,
                                                                  event.originCurrency);
        fetchedFirst(fetched);
        emit(PosFetchSuccess{fetched});
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote()
            << "pos: fetching the POS information failed:" << e.what();
        emit(PosFetchFailure{pos(), QString::fromUtf8(e.what())});
    }
}

QCoro::Task<> PosBloc::openPos(OpenPos event, Emitter &emit)
{
    emit(PosOpenLoading{pos()});
    ScopedBusy busy(QString::fromLatin1(kOpening));
    QList<CashInOut> lines;
    try {
        lines = co_await m_repository.open(event.pos, event.lines);
    } catch (const std::exception &e) {
        // The refusal has been shown once. The open-POS screen closes with true so the top
        // screen refreshes the POS; no opening slip follows a refused opening.
        qCWarning(lcApplication).noquote()
            << "pos: the server refused to open the POS:" << e.what();
        busy.dismiss();
        Navigation::instance().pop(true);
        emit(PosOpenFailure{pos()});
        co_return;
    }
    busy.dismiss();
    emit(PosOpenSuccess{pos(), lines});
}

QCoro::Task<> PosBloc::settlePos(SettlePos event, Emitter &emit)
{
    emit(PosSettleLoading{pos()});
    ScopedBusy busy(QString::fromLatin1(kProcessing));
    bool failed = false;
    bool told = false;
    std::optional<int> status;
    try {
        co_await m_repository.settle(event.command, event.pos, event.lines, event.openCash,
                                     event.timeCode);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "pos: the settle failed:" << e.what();
        failed = true;
        if (const auto *refused = dynamic_cast<const PosInfoError *>(&e)) {
            status = refused->statusCode();
            told = refused->told();
        }
    }
    // Without a readable answer the settle may have been done all the same: the POS record
    // tells. A settle the server holds is a settle done, with its report.
    const bool outcomeUnknown = !status || (*status >= 200 && *status < 300);
    bool readAgain = false;
    if (failed && outcomeUnknown && event.command == PosCommand::Settle && !event.pos.isSettle) {
        readAgain = true;
        try {
            const Pos now = co_await m_repository.getPosInfo(false);
            failed = !now.isSettle;
        } catch (const std::exception &e) {
            qCWarning(lcApplication).noquote()
                << "pos: the POS was not read after the settle:" << e.what();
        }
    }
    if (failed) {
        // As for the opening: the screen closes with true, and no report is printed for a
        // settle the server refused.
        busy.dismiss();
        // A reply the REST client took but that is no answer to the command has been told to
        // nobody: this is its one alert.
        if (!told)
            keep(
                UserNotifier::instance().showAlert(brevane::tr(QStringLiteral("apiError.common"))));
        // A refused token is no answer to the settle: the settle screen stays with its count,
        // and the staff can sign in again from it. After the POS was read again the failure's
        // alert is up already: the screen goes once it is closed, not the alert.
        if (readAgain) {
            emit(PosSettleFailure{pos(), false, true});
            co_return;
        }
        const bool close = status != 401;
        if (close)
            Navigation::instance().pop(true);
        emit(PosSettleFailure{pos(), close});
        co_return;
    }
    busy.dismiss();
    emit(PosSettleSuccess{pos()});
}

QCoro::Task<> PosBloc::openCashChanged(OpenCashChanged event, Emitter &emit)
{
    emit(PosCashInOutLoading{pos()});
    QList<CashInOut> saved;
    try {
        saved = co_await m_repository.cashInOut(event.lines);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "pos: the cash in/out was not saved:" << e.what();
        emit(PosCashInOutFailed{pos()});
        co_return;
    }
    QString printerProblem;
    const std::optional<PrinterSettings> printer = configuredPrinter(printerProblem);
    emit(PosCashInOutSuccess{pos()});
    if (!printer) {
        // The movement is recorded: it succeeded, so nobody posts the same cash twice; the
        // printer problem is told on its own.
        co_await UserNotifier::instance().showAlert(printerProblem);
        co_return;
    }
    const User user = event.user;
    // Made apart from the co_await: a capturing lambda as a temporary of a co_await
    // expression is destroyed twice by this compiler.
    QCoro::Task<> printing = printWhenAvailable(*printer, [this, user, saved] {
        return std::make_unique<CashInOutContent>(pos(), user, saved);
    });
    co_await std::move(printing);
}

QCoro::Task<> PosBloc::recallSettle(RecallSettlePos event, Emitter &emit)
{
    emit(PosFetching{pos()});
    ScopedBusy busy(QString::fromLatin1(kRecalling));
    try {
        co_await m_repository.recallSettle(event.pos);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "pos: recalling the settle failed:" << e.what();
        busy.dismiss();
        emit(PosRecallSettleFailure{pos()});
        co_return;
    }
    busy.dismiss();
    emit(PosRecallSettleSuccess{pos()});
}

QCoro::Task<> PosBloc::closePos(ClosePos event, Emitter &emit)
{
    emit(PosFetching{pos()});
    try {
        co_await m_repository.closePos(event.pos);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "pos: closing the POS failed:" << e.what();
        emit(PosCloseFailure{pos()});
        co_return;
    }
    emit(PosCloseSuccess{pos()});
}

QCoro::Task<> PosBloc::printCashCount(PrintCashInOutRequest event, Emitter &emit)
{
    QString problem;
    const std::optional<PrinterSettings> printer = configuredPrinter(problem);
    if (!printer) {
        qCWarning(lcApplication).noquote() << "pos: cannot print the cash count:" << problem;
        emit(TransferImagePosFailed{pos()});
        co_return;
    }
    emit(TransferImageSuccess{pos()});
    const QList<CashInOut> lines = event.lines;
    // Made apart from the co_await: a capturing lambda as a temporary of a co_await
    // expression is destroyed twice by this compiler.
    QCoro::Task<> printing = printWhenAvailable(*printer, [this, lines] {
        return std::make_unique<CashInOutPrintCheckContent>(pos(), lines);
    });
    co_await std::move(printing);
}

QCoro::Task<> PosBloc::printOpening(PrintOpenPosDataRequest event, Emitter &emit)
{
    QString problem;
    const std::optional<PrinterSettings> printer = configuredPrinter(problem);
    if (!printer) {
        qCWarning(lcApplication).noquote() << "pos: cannot print the opening slip:" << problem;
        emit(TransferImagePosFailed{pos()});
        co_return;
    }
    emit(TransferOpenPosImageSuccess{pos()});
    const User user = event.user;
    const QList<CashInOut> lines = event.lines;
    // Made apart from the co_await: a capturing lambda as a temporary of a co_await
    // expression is destroyed twice by this compiler.
    QCoro::Task<> printing = printWhenAvailable(*printer, [this, user, lines] {
        return std::make_unique<OpenPosContent>(pos(), user, lines);
    });
    co_await std::move(printing);
}

QCoro::Task<> PosBloc::openCashDrawer(Emitter &)
{
    ScopedBusy busy(QString::fromLatin1(kOpeningDrawer));
    QString problem;
    const std::optional<PrinterSettings> printer = configuredPrinter(problem);
    if (!printer) {
        busy.dismiss();
        // Without a printer there is no drawer to open; say so rather than do nothing.
        co_await UserNotifier::instance().showAlert(problem);
        co_return;
    }
    bool available = false;
    try {
        available = co_await printerAvailable(printer->type, printer->information);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "pos: checking the printer failed:" << e.what();
    }
    if (!available)
        co_return;
    bool pulsed = false;
    try {
        pulsed = co_await DocumentPrinter::openCashDrawer(*printer);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "pos: opening the cash drawer failed:" << e.what();
    }
    if (!pulsed)
        qCWarning(lcApplication) << "pos: the printer did not take the drawer pulse";
}

} // namespace brevane
