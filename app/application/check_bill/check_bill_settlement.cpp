#include "app/application/application_log.h"
#include "app/application/check_bill/check_bill_bloc.h"

#include "app/application/payment/e_payment_steps.h"
#include "app/application/settlement/recorded_payment.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/core/custom_exception.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/domain/money/payment_validation.h"
#include "app/domain/order/order_sequence.h"
#include "app/network/api_exception.h"
#include "app/printing/documents/sales_documents.h"
#include "app/printing/printer_availability.h"
#include "app/printing/printer_util.h"
#include "app/printing/receipt_split_settings.h"
#include "app/repositories/order_repository.h"

#include <QSet>

#include <algorithm>

namespace brevane {

namespace {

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
std::optional<RecordedBill> checkBillReplyData(const Json &reply)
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
    RecordedBill row;
    row.checkNumber = number.get<qint64>();
    if (qr.is_string())
        row.qrString = QString::fromStdString(qr.get<std::string>());
    return row;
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
            if (holds_alternative<CheckBillLoading>(state()) || m_submitting || m_submitted ||
                m_openingFailed) {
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
            if (m_submitting || m_submitted || m_openingFailed)
                co_return;
            co_await settle(emit);
        });
    on<CheckBillLeaveRequest>([this](const CheckBillLeaveRequest &,
                                     Emitter &emit) -> QCoro::Task<> {
        if (m_submitting || m_submitted)
            co_return;
        // The last posts may have been recorded without the till learning it: the screen closes
        // only once the server has said, and what it recorded of each order of the check is
        // finished here; the bills it accepted are printed, also when others still wait.
        m_submitting = true;
        emit(makeState<CheckBillLoading>());
        SettlementHolder holder = settlementHolder(emit);
        bool unread = false;
        holder.refuse = [this, &unread](std::optional<QString> alert) {
            // Said once (by the REST client, else here); the screen closes all the same and
            // the next way back to the order reads it first.
            unread = true;
            if (alert)
                keep(checkBillAlert(*alert));
        };
        QSet<QString> read;
        for (qsizetype i = 0; i < m_orders.size(); ++i) {
            const QString key =
                m_orders[i].openDate + QLatin1Char('/') + orderSequenceText(m_orders[i].orderCode);
            if (read.contains(key))
                continue;
            read.insert(key);
            const bool finished = co_await holder.resume(m_orders[i]);
            if (isClosed())
                co_return;
            if (finished && !unread)
                co_return; // paid: every accepted bill printed with it
        }
        m_submitting = false;
        if (std::any_of(m_acceptedOrders.cbegin(), m_acceptedOrders.cend(),
                        [](const std::optional<RecordedBill> &accepted) { return accepted; })) {
            const QString problem = startReceiptPrinting();
            if (!problem.isEmpty())
                keep(checkBillAlert(problem));
        }
        emit(makeState<CheckBillLeaveAllowed>());
    });
    on<CheckBillReprintRequest>(
        [this](const CheckBillReprintRequest &, Emitter &emit) -> QCoro::Task<> {
            if (m_openingFailed)
                co_return;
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

    // A post of this order whose outcome was not known is finished as the server recorded it,
    // so a retry never takes a bill twice; then only the bill the server holds is paid: another
    // terminal may have changed it since the screen read it.
    if (co_await resumeSettlement(emit) || isClosed())
        co_return;
    if (!co_await billStillHeld(emit))
        co_return;

    // Every order is sent on its own, in list order; an order the server accepted is never sent
    // again, so pay after a failure sends only the rest.
    {
        ScopedBusy busy(QStringLiteral("Processing..."));
        for (qsizetype i = 0; i < m_orders.size(); ++i) {
            if (m_acceptedOrders[i])
                continue;
            std::optional<RecordedBill> accepted;
            QString failureText;
            bool refused = false;
            std::optional<ApiException> refusal;
            try {
                OrderRepository repository;
                QList<Order> bill;
                bill.append(m_orders[i]);
                QCoro::Task<ApiResponse> request =
                    repository.checkBill(m_orders[i], decimalDigits(), promotionTemplateIdToSend(),
                                         SettlementGate::refusalsToldByCaller());
                const ApiResponse reply =
                    co_await SettlementGate::post(SettlementKind::CheckBillPayment, bill, m_user,
                                                  std::move(request), m_paidBefore.receipts);
                accepted = acceptedCheckBillOf(reply.data);
                if (!accepted) {
                    // Nothing the till can print a receipt for: a failure, and what the server
                    // made of it is read before the next try.
                    qCWarning(lcApplication) << "check bill answered without its receipt data";
                    SettlementGate::unreadable(SettlementKind::CheckBillPayment, bill, m_user,
                                               m_paidBefore.receipts);
                    failureText = brevane::tr(QStringLiteral("apiError.common"));
                }
            } catch (const ApiException &e) {
                // The REST client has shown it.
                qCWarning(lcApplication).noquote() << "check bill not accepted:" << e.what();
                refused = e.message() == QLatin1String("orderChanged");
                refusal = e;
            } catch (const std::exception &e) {
                qCWarning(lcApplication).noquote() << "check bill not accepted:" << e.what();
                failureText = brevane::tr(QStringLiteral("apiError.common"));
            }
            if (!accepted) {
                busy.dismiss();
                if (isClosed())
                    co_return;
                if (refusal) {
                    const SettlementHolder holder = settlementHolder(emit);
                    const bool finished =
                        co_await holder.afterRefusal(*refusal, m_orders[i], m_orders);
                    if (finished)
                        co_return;
                }
                m_submitting = false;
                CheckBillPaymentFailure failure = makeState<CheckBillPaymentFailure>();
                if (!failureText.isEmpty())
                    failure.message = failureText;
                emit(std::move(failure));
                if (refused) {
                    // Refused (another terminal changed the order, say): the bill the server
                    // holds now is shown under the server's own message.
                    const SettlementGate::Reading reading =
                        co_await SettlementGate::prepare(m_paidBefore.withPaidLines(m_orders));
                    if (!isClosed() && reading.held == SettlementGate::Held::Changed) {
                        takeChangedBills(reading);
                        emit(makeState<CheckBillPromotionsLoaded>());
                    }
                }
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
    announceSubmitted(m_amounts.cashReceived > 0 && m_amounts.change > 0, emit);
}

void CheckBillBloc::announceSubmitted(bool showChange, Emitter &emit)
{
    m_submitted = true;
    m_submitting = false;
    const QString printerProblem = startReceiptPrinting();
    CheckBillRequestSuccess done = makeState<CheckBillRequestSuccess>();
    done.showChange = showChange;
    emit(std::move(done));
    if (!printerProblem.isEmpty()) {
        keep(checkBillAlert(printerProblem));
    }
}

std::optional<RecordedBill> CheckBillBloc::acceptedCheckBillOf(const Json &reply)
{
    return checkBillReplyData(reply);
}

void CheckBillBloc::takeChangedBills(const SettlementGate::Reading &reading)
{
    // The bill that took the change is the one shown, to be paid again. The lines paid before,
    // read in front of the bills, stay as they are.
    const qsizetype paidLines = reading.bills.size() - m_orders.size();
    for (qsizetype i = 0; i < m_orders.size(); ++i)
        m_orders[i].items = reading.bills[i + paidLines].items;
    m_currentOrderIndex = int(std::max<qsizetype>(0, reading.changedBill - paidLines));
    currentOrder().isPaid = false;
    initDetailBill();
}

SettlementHolder CheckBillBloc::settlementHolder(Emitter &emit)
{
    SettlementHolder holder;
    holder.isClosed = [this] { return isClosed(); };
    holder.refuse = [this, &emit](std::optional<QString> alert) {
        m_submitting = false;
        CheckBillPaymentFailure failure = makeState<CheckBillPaymentFailure>();
        failure.message = std::move(alert);
        emit(std::move(failure));
    };
    holder.paidElsewhere = [this, &emit] { finishPaidElsewhere(emit); };
    holder.recorded = [this, &emit](const SettlementGate::Resumed &resumed) {
        return finishRecorded(resumed, emit);
    };
    holder.takeChanged = [this](const SettlementGate::Reading &reading) {
        takeChangedBills(reading);
    };
    holder.total = [this] { return strTotal(); };
    holder.showChanged = [this, &emit] { emit(makeState<CheckBillPromotionsLoaded>()); };
    return holder;
}

QCoro::Task<bool> CheckBillBloc::billStillHeld(Emitter &emit)
{
    const SettlementHolder holder = settlementHolder(emit);
    // The lines paid before are the server's too: compared with the order, they go in front.
    co_return co_await holder.stillHeld(m_paidBefore.withPaidLines(m_orders));
}

QCoro::Task<bool> CheckBillBloc::resumeSettlement(Emitter &emit)
{
    const SettlementHolder holder = settlementHolder(emit);
    co_return co_await holder.resume(m_orders.front());
}

bool CheckBillBloc::finishRecorded(const SettlementGate::Resumed &resumed, Emitter &emit)
{
    if (resumed.kind == SettlementKind::BillCheck) {
        // The bill check the payment screen posted was recorded: its checks print now, under
        // the server's numbers, and the bills are paid here as usual.
        QString problem;
        if (const std::optional<PrinterSettings> printer = checkBillPrinter(problem)) {
            for (qsizetype i = 0; i < resumed.bills.size(); ++i) {
                Order bill = resumed.bills[i].clone();
                bill.dpseq = resumed.rows.value(i).checkNumber;
                keep(reprintCheckBill(std::move(bill), m_pos, m_user, *printer));
            }
        }
        if (!problem.isEmpty())
            keep(checkBillAlert(problem));
        // Finished here: the checks are on their way; the bills are paid here as usual.
        SettlementGate::forget(resumed.bills.front());
        return false;
    }
    // A payment recorded: each bill as sent, as the server recorded it, accepted under its
    // receipt; the others of the check stay to be paid.
    for (qsizetype k = 0; k < resumed.bills.size(); ++k) {
        const Order &sent = resumed.bills[k];
        const RecordedBill row = resumed.rows.value(k);
        qsizetype at = -1;
        for (qsizetype i = 0; i < m_orders.size() && at < 0; ++i) {
            if (m_acceptedOrders[i])
                continue;
            if (m_orders.size() == 1 || !sent.dpseq || m_orders[i].dpseq == sent.dpseq)
                at = i;
        }
        if (at < 0)
            continue;
        m_orders[at] = SettlementGate::asRecorded(sent, row);
        m_acceptedOrders[at] = row;
    }
    // Bills of the check not accepted yet are sent (or paid) as usual.
    if (std::any_of(m_acceptedOrders.cbegin(), m_acceptedOrders.cend(),
                    [](const std::optional<RecordedBill> &accepted) { return !accepted; }))
        return false;
    m_currentOrderIndex = int(m_orders.size() - 1);
    initDetailBill();
    const Order &last = currentOrder();
    announceSubmitted(last.cashReceived > 0 && last.change > 0, emit);
    return true;
}

void CheckBillBloc::finishPaidElsewhere(Emitter &emit)
{
    // Nothing to print and no drawer: the payment is another terminal's. The screen goes back
    // to the floor, where the order shows paid.
    m_submitted = true;
    m_submitting = false;
    // Bills of the check the server took from this till before are printed all the same.
    if (std::any_of(m_acceptedOrders.cbegin(), m_acceptedOrders.cend(),
                    [](const std::optional<RecordedBill> &accepted) { return accepted; })) {
        const QString problem = startReceiptPrinting();
        if (!problem.isEmpty())
            keep(checkBillAlert(problem));
    }
    keep(checkBillAlert(SettlementGate::paidElsewhereMessage()));
    CheckBillRequestSuccess done = makeState<CheckBillRequestSuccess>();
    done.showChange = false;
    emit(std::move(done));
}

QString CheckBillBloc::startReceiptPrinting()
{
    // What the server recorded of a post not known is finished with these receipts, once every
    // bill of its order is accepted (a bill still waiting may have a post on its way).
    for (qsizetype i = 0; i < m_orders.size(); ++i) {
        const auto waitingOfSameOrder = [&](qsizetype k) {
            return !m_acceptedOrders[k] && m_orders[k].openDate == m_orders[i].openDate &&
                   orderSequenceText(m_orders[k].orderCode) ==
                       orderSequenceText(m_orders[i].orderCode);
        };
        bool waiting = false;
        for (qsizetype k = 0; k < m_orders.size() && !waiting; ++k)
            waiting = waitingOfSameOrder(k);
        if (m_acceptedOrders[i] && !waiting)
            SettlementGate::forget(m_orders[i]);
    }
    // The bills the server accepted, each under its own receipt, in the order of the check.
    QList<Order> bills;
    QList<RecordedBill> rows;
    for (qsizetype i = 0; i < m_orders.size(); ++i) {
        if (!m_acceptedOrders[i])
            continue;
        bills.append(m_orders[i].clone());
        rows.append(*m_acceptedOrders[i]);
    }
    QString problem;
    if (std::optional<RecordedPaymentPrint> job =
            recordedPaymentPrint(std::move(bills), std::move(rows), m_pos, m_user, problem)) {
        job->checkNumberOfBill = true;
        // Started here and left to run: the result does not wait for the paper.
        keep(printRecordedPayment(std::move(*job)));
    }
    return problem;
}

} // namespace brevane
