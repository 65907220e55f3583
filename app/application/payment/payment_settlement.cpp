#include "app/application/application_log.h"
#include "app/application/payment/e_payment_steps.h"
#include "app/application/payment/payment_bloc.h"
#include "app/application/payment/settling_order.h"
#include "app/application/settlement/recorded_payment.h"
#include "app/application/settlement/settlement_gate.h"

#include "app/core/clock.h"
#include "app/core/custom_exception.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/domain/money/payment_validation.h"
#include "app/domain/order/order_sequence.h"
#include "app/network/api_exception.h"
#include "app/printing/documents/sales_documents.h"
#include "app/printing/printer_util.h"
#include "app/printing/receipt_split_settings.h"
#include "app/repositories/master_data_repository.h"
#include "app/repositories/order_repository.h"
#include "app/repositories/receipt_repository.h"
#include "app/repositories/table_repository.h"

#include <algorithm>

namespace brevane {

namespace {

constexpr auto kPaymentProcessing = "Processing...";
// A check tap this soon after the last check was printed is the second tap of a double tap.
constexpr qint64 kCheckDoubleTapMs = 400;

// The rows of an accepted payment: an object whose "data" list holds one row per paid order, each
// with its integer "check_number" and a "qr_string" text or null. None for any other shape: the
// till cannot tell what the server recorded.
std::optional<QList<RecordedBill>> settledBillRows(const Json &reply, qsizetype count)
{
    const Json *data = reply.is_object() ? json::find(reply, "data") : nullptr;
    if (!data || !data->is_array() || qsizetype(data->size()) < count)
        return std::nullopt;
    QList<RecordedBill> rows(count);
    for (qsizetype i = 0; i < count; ++i) {
        const Json &row = (*data)[size_t(i)];
        if (!row.is_object())
            return std::nullopt;
        const Json number = row.value("check_number", Json());
        if (!number.is_number_integer())
            return std::nullopt;
        rows[i].checkNumber = number.get<qint64>();
        const Json qr = row.value("qr_string", Json());
        if (qr.is_string())
            rows[i].qrString = QString::fromStdString(qr.get<std::string>());
        else if (!qr.is_null())
            return std::nullopt;
    }
    return rows;
}

// Shows an alert and lets the caller go on without waiting for it to be closed.
QCoro::Task<> settlementAlert(QString text)
{
    co_await UserNotifier::instance().showAlert(text);
}

// Saves the order before its check. A failure ends here: the REST client has shown it.
QCoro::Task<> saveOrderForCheck(Order order)
{
    try {
        TableRepository tables;
        co_await tables.updatePayment(std::move(order));
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "order not saved before its check:" << e.what();
    }
}

// Asks for the check at the order's reservation. It runs beside the payment and holds nothing
// back, however long the reservation service takes; a failure is only logged.
QCoro::Task<> markReservationForCheck(Order order)
{
    try {
        OrderRepository repository;
        co_await repository.updateReservation(std::move(order));
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "reservation not marked for its check:" << e.what();
    }
}

QList<Order> settlementCopies(const QList<Order> &orders)
{
    QList<Order> copies;
    copies.reserve(orders.size());
    for (const Order &order : orders)
        copies.append(order.clone());
    return copies;
}

} // namespace

void PaymentBloc::registerSettlementHandlers()
{
    on<PaymentRequest>([this](const PaymentRequest &, Emitter &emit) -> QCoro::Task<> {
        // One settlement is one request: taps while one is on its way, and taps after the
        // server accepted it, do nothing.
        if (m_settling || m_settled || m_checkSaving || m_openingFailed ||
            holds_alternative<PaymentLoading>(state()))
            co_return;
        m_settling = true;
        emit(makeState<PaymentLoading>());
        emit(makeState<PreparePaymentState>());
        const QString refusal = validatePaymentRequest(m_amounts.due, currentOrder());
        if (!refusal.isEmpty()) {
            m_settling = false;
            PaymentRequestFailure failure = makeState<PaymentRequestFailure>();
            failure.message = brevane::tr(refusal);
            emit(std::move(failure));
            co_return;
        }
        if (e_payment_steps::hasUnpaidEMoney(currentOrder())) {
            m_settling = false;
            emit(makeState<OpenDialogPaymentEmoneyState>());
            co_return;
        }
        co_await settle(emit);
    });
    on<HandlePaymentRequest>([this](const HandlePaymentRequest &e, Emitter &emit) -> QCoro::Task<> {
        if (m_settling || m_settled || m_checkSaving || m_openingFailed)
            co_return;
        m_settling = true;
        if (e.isCheckBill)
            co_await checkBills(emit);
        else
            co_await settle(emit);
    });
    on<InputTipRequest>([this](const InputTipRequest &e, Emitter &emit) -> QCoro::Task<> {
        emit(makeState<PaymentLoading>());
        currentOrder().cashTip = e.tip;
        initDetailBill();
        emit(makeState<CashInSuccess>());
        emit(makeState<FetchPromotionsSuccess>());
        co_return;
    });
    on<SplitBillScreenRequest>(
        [this](const SplitBillScreenRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            m_selectedCategoryType = QStringLiteral("Detail");
            emit(makeState<SplitBillScreenRequestSuccess>());
            co_return;
        });
    on<ConfirmChangeCustomerRequest>(
        [this](const ConfirmChangeCustomerRequest &, Emitter &emit) -> QCoro::Task<> {
            if (!m_customer)
                co_await applyCustomer(emit);
            else if (m_pendingCustomer && !(*m_pendingCustomer == *m_customer))
                emit(makeState<OpenDialogConfirmState>());
            if (!isClosed())
                emit(makeState<FetchPromotionsSuccess>());
        });
    on<ApplyCustomerRequest>(
        [this](const ApplyCustomerRequest &, Emitter &emit) { return applyCustomer(emit); });
    on<PrintCheckRequest>([this](const PrintCheckRequest &, Emitter &emit) -> QCoro::Task<> {
        // One check at a time: a tap while the last one is still being read, saved or printed
        // does nothing, so a double tap is one check and one save.
        if (m_settling || m_checkInFlight || m_openingFailed ||
            holds_alternative<PaymentLoading>(state()))
            co_return;
        // A check printed as fast as staff tap twice leaves the second tap after it: still the
        // same check.
        if (m_lastCheckEnded &&
            m_lastCheckEnded->msecsTo(Clock::instance().now()) < kCheckDoubleTapMs)
            co_return;
        m_checkInFlight = true;
        m_checkSaving = true;
        emit(makeState<PaymentLoading>());
        // The check prints the bill the server holds: a bill another terminal changed since the
        // screen read it is shown first, and the cashier asks for the check again.
        // A post of this order whose outcome was not known is finished first; then the check
        // prints the bill the server holds: a bill another terminal changed since the screen
        // read it is shown first, and the cashier asks for the check again.
        const bool goOn = !co_await resumeSettlement(emit) && co_await billStillHeld(emit);
        if (isClosed())
            co_return;
        if (!goOn) {
            m_checkSaving = false;
            m_checkInFlight = false;
            co_return;
        }
        // Written back as the server holds the order: beside receipts that stand, its guests and
        // their payment rows stay, with this bill's choices added. The check prints this bill.
        QCoro::Task<> saving =
            saveOrderForCheck(m_paidBefore.onTheServer(currentOrder().clone(), decimalPlaces()));
        keep(markReservationForCheck(currentOrder().clone()));
        std::optional<PrinterSettings> printer;
        QString printerProblem;
        try {
            printer = PrinterUtil::getPrinterInfo();
        } catch (const CustomException &e) {
            printerProblem = e.message();
        }
        std::optional<QCoro::Task<>> printing;
        if (printer) {
            printing = printSettlingOrderCheck(currentOrder().clone(), m_posInformation, m_user,
                                               m_features, *printer);
        }
        if (!printerProblem.isEmpty()) {
            keep(settlementAlert(printerProblem));
        }
        // Paying waits for the save: the order must not be saved over once it is paid.
        co_await std::move(saving);
        m_checkSaving = false;
        emit(makeState<PaymentLoaded>());
        if (printing)
            co_await std::move(*printing);
        m_checkInFlight = false;
        m_lastCheckEnded = Clock::instance().now();
    });
    on<LeavePaymentRequest>([this](const LeavePaymentRequest &, Emitter &emit) -> QCoro::Task<> {
        if (m_settling || m_settled)
            co_return;
        // The last post may have been recorded without the till learning it: the cashier leaves
        // only once the server has said, and what it recorded is finished here.
        m_settling = true;
        emit(makeState<PaymentLoading>());
        SettlementHolder holder = settlementHolder(emit);
        holder.refuse = [this, &emit](std::optional<QString> alert) {
            // Said once (by the REST client, else here). The screen closes all the same: the
            // post stays remembered, and the next way back to the order reads it first.
            m_settling = false;
            if (alert)
                keep(settlementAlert(*alert));
            emit(makeState<PaymentLeaveAllowed>());
        };
        const bool finished = co_await holder.resume(m_orders.front());
        if (isClosed())
            co_return;
        if (!finished) {
            m_settling = false;
            emit(makeState<PaymentLeaveAllowed>());
        }
    });
}

QCoro::Task<> PaymentBloc::applyCustomer(Emitter &emit)
{
    if (!m_pendingCustomer || (m_customer && *m_pendingCustomer == *m_customer))
        co_return;
    emit(makeState<PaymentLoading>());
    m_customer = m_pendingCustomer->copyWiths();
    m_pendingCustomer.reset();
    co_await m_customerBloc->initCustomer(m_customer);
    if (isClosed())
        co_return;
    // The customer bloc's own announcement may have set a pending customer again.
    m_pendingCustomer.reset();
    const QString phone = m_customer->phoneNumber.value_or(QString());
    try {
        MasterDataRepository repository;
        const QList<Promotion> found = co_await repository.getEPromotionList(phone);
        if (isClosed())
            co_return;
        m_ePromotions = sharedPromotions(found);
    } catch (const std::exception &e) {
        // The REST client has shown it; the screen goes on without the customer's coupons.
        qCWarning(lcApplication).noquote() << "customer e-promotions not loaded:" << e.what();
    }
    if (isClosed())
        co_return;
    pageEPromotions(m_ePromotions, m_selectedCategoryType, PaymentBloc::kEPromotionPageSize,
                    m_ePromotionsBySubType, m_ePromotionPages);
    emit(makeState<FetchPromotionsSuccess>());
}

SettlementHolder PaymentBloc::settlementHolder(Emitter &emit)
{
    SettlementHolder holder;
    holder.isClosed = [this] { return isClosed(); };
    holder.refuse = [this, &emit](std::optional<QString> alert) {
        m_settling = false;
        PaymentRequestFailure failure = makeState<PaymentRequestFailure>();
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
    holder.showChanged = [this, &emit] { emit(makeState<FetchPromotionsSuccess>()); };
    return holder;
}

QCoro::Task<bool> PaymentBloc::billStillHeld(Emitter &emit)
{
    const SettlementHolder holder = settlementHolder(emit);
    // The lines paid before are the server's too: compared with the order, they go in front.
    co_return co_await holder.stillHeld(m_paidBefore.withPaidLines(m_orders));
}

void PaymentBloc::takeChangedBills(const SettlementGate::Reading &reading)
{
    // The bill that took the change is the one shown, to be paid or checked again. The lines
    // paid before, read in front of the bills, stay as they are.
    const qsizetype paidLines = reading.bills.size() - m_orders.size();
    for (qsizetype i = 0; i < m_orders.size(); ++i)
        m_orders[i].items = reading.bills[i + paidLines].items;
    m_currentIndex = int(std::max<qsizetype>(0, reading.changedBill - paidLines));
    // The order as written back (Print check) holds its lines as read now.
    if (!reading.orders.isEmpty())
        m_paidBefore.heldItems = reading.orders.front().items;
    currentOrder().isPaid = false;
    initDetailBill();
}

QCoro::Task<bool> PaymentBloc::resumeSettlement(Emitter &emit)
{
    const SettlementHolder holder = settlementHolder(emit);
    co_return co_await holder.resume(m_orders.front());
}

bool PaymentBloc::finishRecorded(const SettlementGate::Resumed &resumed, Emitter &emit)
{
    // Recorded: the bills as they were sent are the ones settled, as the server recorded them.
    m_orders.clear();
    for (qsizetype i = 0; i < resumed.bills.size(); ++i)
        m_orders.append(SettlementGate::asRecorded(resumed.bills[i], resumed.rows.value(i)));
    // Finished from here on: the screens that open on what is announced below find nothing
    // left to finish.
    SettlementGate::forget(resumed.bills.front());
    if (resumed.kind == SettlementKind::BillCheck) {
        QList<qint64> numbers;
        for (const RecordedBill &row : resumed.rows)
            numbers.append(row.checkNumber);
        announceChecked(numbers, emit);
        return true;
    }
    for (Order &bill : m_orders)
        bill.isPaid = true;
    m_currentIndex = int(m_orders.size() - 1);
    initDetailBill();
    const Order &last = m_orders.back();
    announceSettled(resumed.rows, emit, last.cashReceived > 0 && last.change > 0);
    return true;
}

void PaymentBloc::finishPaidElsewhere(Emitter &emit)
{
    // Nothing to print and no drawer: the payment is another terminal's. The order is shown as
    // the server holds it, paid, on the floor.
    m_settled = true;
    m_settling = false;
    keep(settlementAlert(SettlementGate::paidElsewhereMessage()));
    PaymentRequestSuccess done = makeState<PaymentRequestSuccess>();
    done.showChange = false;
    emit(std::move(done));
}

QCoro::Task<> PaymentBloc::settle(Emitter &emit)
{
    emit(makeState<PaymentLoading>());
    currentOrder().isPaid = true;
    const auto unpaid = std::find_if(m_orders.cbegin(), m_orders.cend(),
                                     [](const Order &order) { return !order.isPaid; });
    if (unpaid != m_orders.cend()) {
        // The next bill of the split starts afresh; nothing goes to the server yet.
        m_currentIndex = int(unpaid - m_orders.cbegin());
        initDetailBill();
        m_ePromotions.clear();
        m_billPromotions.clear();
        m_amounts.cashReceived = 0;
        m_settling = false;
        emit(makeState<FetchPromotionsSuccess>());
        co_return;
    }

    // A post of this order whose outcome was not known is finished as the server recorded it,
    // so a retry never pays twice; then only the bill the server holds is paid: read again now,
    // it may have changed on another terminal since the screen read it.
    if (co_await resumeSettlement(emit) || isClosed())
        co_return;
    if (!co_await billStillHeld(emit))
        co_return;
    ScopedBusy busy(QString::fromLatin1(kPaymentProcessing));
    // The rest of an order whose other bills' receipts stand goes as a further bill of its split.
    const bool splitBill = m_orders.size() > 1 || !m_paidBefore.isEmpty();
    const SettlementKind kind = splitBill ? SettlementKind::SplitPayment : SettlementKind::Payment;
    ApiResponse reply;
    std::optional<ApiException> failed;
    try {
        OrderRepository repository;
        reply = co_await SettlementGate::post(
            kind, m_orders, m_user,
            repository.payment(m_orders, decimalPlaces(), false, promotionTemplateIdToSend(),
                               SettlementGate::refusalsToldByCaller(), splitBill),
            m_paidBefore.receipts);
    } catch (const ApiException &e) {
        failed = e;
    }
    if (failed) {
        // The REST client has shown the failure (a refused token excepted, which shows nothing).
        // The orders stay paid locally, so the next pay request sends them all again, after the
        // gate has read the server's record when this one's outcome is unknown.
        qCWarning(lcApplication).noquote() << "payment not accepted:" << failed->what();
        busy.dismiss();
        if (isClosed())
            co_return;
        const SettlementHolder holder = settlementHolder(emit);
        const bool finished = co_await holder.afterRefusal(*failed, m_orders.front(), m_orders);
        if (finished)
            co_return;
        const std::optional<int> status = failed->statusCode();
        if (status && *status >= 400 && *status < 500 && *status != 401) {
            // Refused: a bill the server no longer holds (another terminal changed the order)
            // is shown as it holds it now, under the server's own message.
            const SettlementGate::Reading reading =
                co_await SettlementGate::prepare(m_paidBefore.withPaidLines(m_orders));
            if (isClosed())
                co_return;
            if (reading.held == SettlementGate::Held::Changed) {
                takeChangedBills(reading);
                emit(makeState<FetchPromotionsSuccess>());
            }
        }
        m_settling = false;
        emit(makeState<PaymentRequestFailure>());
        co_return;
    }
    const std::optional<QList<RecordedBill>> rows = settledBillRows(reply.data, m_orders.size());
    if (!rows) {
        // Nothing the till can print a receipt for: a failure, and what the server made of it
        // is read before the next try.
        qCWarning(lcApplication) << "payment answered without its receipt rows";
        SettlementGate::unreadable(kind, m_orders, m_user, m_paidBefore.receipts);
        busy.dismiss();
        if (isClosed())
            co_return;
        m_settling = false;
        PaymentRequestFailure failure = makeState<PaymentRequestFailure>();
        failure.message = brevane::tr(QStringLiteral("apiError.common"));
        emit(std::move(failure));
        co_return;
    }
    // The busy sign goes before the change dialog shows.
    busy.dismiss();
    announceSettled(*rows, emit, m_amounts.cashReceived > 0 && m_amounts.change > 0);
}

void PaymentBloc::announceSettled(const QList<RecordedBill> &rows, Emitter &emit, bool showChange)
{
    // Accepted: the receipts print even when the screen has gone meanwhile (what is emitted
    // below then goes nowhere).
    m_settled = true;
    m_settling = false;

    QString printerProblem;
    if (std::optional<RecordedPaymentPrint> job = recordedPaymentPrint(
            settlementCopies(m_orders), rows, m_posInformation, m_user, printerProblem)) {
        // Started here and left to run: the result below does not wait for the paper.
        keep(printRecordedPayment(std::move(*job)));
    }

    PaymentRequestSuccess done = makeState<PaymentRequestSuccess>();
    done.showChange = showChange;
    emit(std::move(done));
    if (!printerProblem.isEmpty()) {
        keep(settlementAlert(printerProblem));
    }
}

} // namespace brevane
