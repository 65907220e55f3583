#include "app/application/application_log.h"
#include "app/application/check_bill/check_bill_bloc.h"

#include "app/application/payment/e_payment_steps.h"
#include "app/application/payment/receipt_copies.h"
#include "app/core/custom_exception.h"
#include "app/core/platform_split_settings.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/domain/money/payment_validation.h"
#include "app/network/api_exception.h"
#include "app/printing/documents/sales_documents.h"
#include "app/printing/printer_availability.h"
#include "app/printing/printer_service.h"
#include "app/printing/printer_util.h"
#include "app/printing/receipt_config.h"
#include "app/printing/receipt_split_settings.h"
#include "app/repositories/order_repository.h"
#include "app/repositories/receipt_repository.h"

#include <algorithm>

namespace brevane {

namespace {

// The printer type whose drawer is never pulsed.
const QString kCheckBillNoDrawerPrinterType = QStringLiteral("3");

// What the check bills leave on paper once every order is accepted. Everything is a copy: the
// screen leaves at once and the printing runs on after the holder is gone.
struct CheckBillPrintJob
{
    QList<Order> orders;
    QList<std::optional<QString>> qrStrings;
    QList<std::optional<qint64>> checkNumbers;
    ReceiptCopies receipts;
    bool splitByTax = false;
    int decimalDigits = 0;
};

QCoro::Task<> printCheckBillReceipts(CheckBillPrintJob job)
{
    try {
        const PrinterSettings printer = job.receipts.printer;
        if (!co_await printerAvailable(printer.type, printer.information))
            co_return;
        const bool drawerAllowed = printer.type != kCheckBillNoDrawerPrinterType;
        if (!job.splitByTax) {
            // Each receipt is its own job, ended by a disconnect; an order that took cash opens
            // the drawer after each of its prints.
            job.receipts.disconnectAfterEach = true;
            for (qsizetype i = 0; i < job.orders.size(); ++i) {
                const Order &order = job.orders[i];
                job.receipts.drawerAfterEach = drawerAllowed && order.cashReceived > 0;
                // The check's number, else (an order paid without a check) the receipt's.
                const qint64 number = order.dpseq.value_or(job.checkNumbers[i].value_or(0));
                co_await job.receipts.print(order, number, job.qrStrings[i]);
            }
            co_return;
        }
        // One receipt per tax rate of every order, then one drawer pulse for all of them.
        bool cashTaken = false;
        for (qsizetype i = 0; i < job.orders.size(); ++i) {
            const Order &order = job.orders[i];
            cashTaken = cashTaken || order.cashReceived > 0;
            for (Order part : order.separateOrderByTax(job.decimalDigits)) {
                part.estimatePro(job.decimalDigits);
                co_await job.receipts.print(part, job.checkNumbers[i].value_or(0),
                                            job.qrStrings[i]);
            }
        }
        if (drawerAllowed && cashTaken)
            co_await PrinterService::openCashDrawer(printer.type, printer.information);
        co_await PrinterService::disconnectPrinter(printer.type, printer.information);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "check-bill receipts not printed:" << e.what();
    }
}

QCoro::Task<> reprintCheckBill(Order order, Pos pos, User user, PrinterSettings printer)
{
    try {
        if (!co_await printerAvailable(printer.type, printer.information))
            co_return;
        const qint64 checkNumber = order.dpseq.value_or(0);
        co_await SalesDocuments::printCheckBill(std::move(order), std::move(pos), std::move(user),
                                                checkNumber, std::move(printer));
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "check bill not reprinted:" << e.what();
    }
}

// Shows an alert without holding up the handler that raised it.
QCoro::Task<> checkBillAlert(QString text)
{
    co_await UserNotifier::instance().showAlert(text);
}

// The accepted bill of a check-bill reply: an object whose "data" object holds the integer
// "check_number" and a "qr_string" text or null. None for any other shape: the till cannot tell
// what the server recorded.
std::optional<std::pair<qint64, std::optional<QString>>> checkBillReplyData(const Json &reply)
{
    const Json *data = reply.is_object() ? json::find(reply, "data") : nullptr;
    if (!data || !data->is_object())
        return std::nullopt;
    const Json number = data->value("check_number", Json());
    if (!number.is_number_integer())
        return std::nullopt;
    const Json qr = data->value("qr_string", Json());
    if (!qr.is_string() && !qr.is_null())
        return std::nullopt;
    std::optional<QString> qrString;
    if (qr.is_string())
        qrString = QString::fromStdString(qr.get<std::string>());
    return std::pair{number.get<qint64>(), qrString};
}

// The configured printer, or the alert to show when none is configured.
std::optional<PrinterSettings> checkBillPrinter(QString &problem)
{
    try {
        return PrinterUtil::getPrinterInfo();
    } catch (const CustomException &e) {
        problem = e.message();
        return std::nullopt;
    }
}

} // namespace

void CheckBillBloc::registerSettlementHandlers()
{
    on<CheckBillPaymentRequest>(
        [this](const CheckBillPaymentRequest &, Emitter &emit) -> QCoro::Task<> {
            // One tap is one settlement: taps while one is on its way, or after every order was
            // accepted, do nothing.
            if (holds_alternative<CheckBillLoading>(state()) || m_submitting || m_submitted) {
                qCInfo(lcApplication) << "loading";
                co_return;
            }
            emit(makeState<CheckBillLoading>());
            emit(makeState<CheckBillPrepareState>());
            const QString refusal = validatePaymentRequest(m_amounts.due, currentOrder());
            if (!refusal.isEmpty()) {
                CheckBillPaymentFailure failure = makeState<CheckBillPaymentFailure>();
                failure.message = brevane::tr(refusal);
                emit(std::move(failure));
                co_return;
            }
            // E-money already confirmed (a submit that failed before) needs no dialog again.
            if (e_payment_steps::hasUnpaidEMoney(currentOrder())) {
                emit(makeState<CheckBillOpenEPaymentDialog>());
                co_return;
            }
            co_await settle(emit);
        });
    on<CheckBillHandlePaymentRequest>(
        [this](const CheckBillHandlePaymentRequest &, Emitter &emit) -> QCoro::Task<> {
            if (m_submitting || m_submitted)
                co_return;
            co_await settle(emit);
        });
    on<CheckBillReprintRequest>(
        [this](const CheckBillReprintRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            QString problem;
            if (const std::optional<PrinterSettings> printer = checkBillPrinter(problem)) {
                // Started here and left to run: Loaded does not wait for the paper.
                keep(reprintCheckBill(currentOrder().clone(), m_pos, m_user, *printer));
            }
            emit(makeState<CheckBillLoaded>());
            if (!problem.isEmpty()) {
                keep(checkBillAlert(problem));
            }
            co_return;
        });
}

QCoro::Task<> CheckBillBloc::settle(Emitter &emit)
{
    m_submitting = true;
    emit(makeState<CheckBillLoading>());
    currentOrder().isPaid = true;
    const auto unpaid = std::find_if(m_orders.cbegin(), m_orders.cend(),
                                     [](const Order &order) { return !order.isPaid; });
    if (unpaid != m_orders.cend()) {
        // The next order starts afresh; nothing goes to the server yet.
        m_currentOrderIndex = int(unpaid - m_orders.cbegin());
        initDetailBill();
        m_ePromotions.clear();
        m_billPromotions.clear();
        m_amounts.cashReceived = 0;
        m_submitting = false;
        emit(makeState<CheckBillPromotionsLoaded>());
        co_return;
    }

    // Every order is sent on its own, in list order; an order the server accepted is never sent
    // again, so pay after a failure sends only the rest.
    {
        ScopedBusy busy(QStringLiteral("Processing..."));
        for (qsizetype i = 0; i < m_orders.size(); ++i) {
            if (m_acceptedOrders[i])
                continue;
            std::optional<AcceptedCheckBill> accepted;
            QString failureText;
            try {
                // The last submit may have been recorded without the till learning it: what the
                // server holds decides, so a retry never takes a bill twice.
                if (m_submitOutcomeUnknown) {
                    accepted = co_await recordedCheckBill(m_orders[i].clone());
                    m_submitOutcomeUnknown = false;
                }
                if (!accepted) {
                    OrderRepository repository;
                    const ApiResponse reply = co_await repository.checkBill(
                        m_orders[i], decimalDigits(), promotionTemplateIdToSend());
                    accepted = acceptedCheckBillOf(reply.data);
                    if (!accepted) {
                        // Nothing the till can print a receipt for: a failure, and what the server
                        // made of it is read before the next try.
                        qCWarning(lcApplication) << "check bill answered without its receipt data";
                        m_submitOutcomeUnknown = true;
                        failureText = brevane::tr(QStringLiteral("apiError.common"));
                    }
                }
            } catch (const std::exception &e) {
                // The REST client has shown its own failures; any other is shown here.
                qCWarning(lcApplication).noquote() << "Exception " << e.what();
                const auto *api = dynamic_cast<const ApiException *>(&e);
                if (api)
                    m_submitOutcomeUnknown = m_submitOutcomeUnknown || api->outcomeUnknown();
                else
                    failureText = brevane::tr(QStringLiteral("apiError.common"));
            }
            if (!accepted) {
                busy.dismiss();
                if (isClosed())
                    co_return;
                m_submitting = false;
                CheckBillPaymentFailure failure = makeState<CheckBillPaymentFailure>();
                if (!failureText.isEmpty())
                    failure.message = failureText;
                emit(std::move(failure));
                co_return;
            }
            m_acceptedOrders[i] = *accepted;
            // The screen has gone: nothing more is sent, but what was accepted is printed.
            if (isClosed()) {
                busy.dismiss();
                const QString problem = startReceiptPrinting();
                if (!problem.isEmpty()) {
                    keep(checkBillAlert(problem));
                }
                co_return;
            }
        }
    }
    m_submitted = true;
    m_submitting = false;
    const QString printerProblem = startReceiptPrinting();
    CheckBillRequestSuccess done = makeState<CheckBillRequestSuccess>();
    done.showChange = m_amounts.cashReceived > 0 && m_amounts.change > 0;
    emit(std::move(done));
    if (!printerProblem.isEmpty()) {
        keep(checkBillAlert(printerProblem));
    }
}

std::optional<CheckBillBloc::AcceptedCheckBill>
CheckBillBloc::acceptedCheckBillOf(const Json &reply)
{
    const auto data = checkBillReplyData(reply);
    if (!data)
        return std::nullopt;
    return AcceptedCheckBill{data->first, data->second};
}

QCoro::Task<std::optional<CheckBillBloc::AcceptedCheckBill>>
CheckBillBloc::recordedCheckBill(Order bill)
{
    OrderRepository orders;
    const OrderRepository::PaidState held = co_await orders.paidState(bill);
    // A bill of several leaves the order waiting until the last check is paid: its own check
    // tells. A single bill is paid when its order is.
    if (!held.paid && (m_orders.size() < 2 || !bill.dpseq))
        co_return std::nullopt;
    const std::optional<qint64> number = bill.dpseq ? bill.dpseq : held.checkNumber;
    if (!number)
        co_return AcceptedCheckBill{};
    // The receipt the server made of the check: its number and QR code are printed.
    ReceiptRepository receipts;
    const QString posCode = bill.posId.isEmpty() ? receipts.getPosNo() : bill.posId;
    try {
        const Receipt check =
            co_await receipts.getReceiptByCheckNo(bill.openDate, *number, posCode);
        if (check.status == ReceiptStatus::CheckBill || check.isDeleted)
            co_return std::nullopt;
        co_return AcceptedCheckBill{check.checkNumber, check.qrString};
    } catch (const ReceiptNotFound &) {
        if (!held.paid)
            throw;
    }
    // Paid, though its receipt is not among this POS's: printed without its QR code.
    co_return AcceptedCheckBill{number, std::nullopt};
}

QString CheckBillBloc::startReceiptPrinting()
{
    QString problem;
    const std::optional<PrinterSettings> printer = checkBillPrinter(problem);
    if (printer) {
        CheckBillPrintJob job;
        for (qsizetype i = 0; i < m_orders.size(); ++i) {
            if (!m_acceptedOrders[i])
                continue;
            job.orders.append(m_orders[i].clone());
            job.qrStrings.append(m_acceptedOrders[i]->qrString);
            job.checkNumbers.append(m_acceptedOrders[i]->checkNumber);
        }
        job.receipts.pos = m_pos;
        job.receipts.user = m_user;
        job.receipts.printer = *printer;
        job.receipts.copies =
            std::max<qint64>(0, ReceiptConfig::settings()->numberOfCopies.value_or(0));
        job.splitByTax = isSplitBill();
        job.decimalDigits = decimalDigits();
        // Started here and left to run: the result does not wait for the paper.
        keep(printCheckBillReceipts(std::move(job)));
    }
    return problem;
}

} // namespace brevane
