#include "app/application/application_log.h"
#include "app/application/payment/e_payment_steps.h"
#include "app/application/payment/payment_bloc.h"
#include "app/application/payment/receipt_copies.h"
#include "app/application/payment/settling_order.h"

#include "app/core/custom_exception.h"
#include "app/core/platform_split_settings.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/network/api_exception.h"
#include "app/domain/money/payment_validation.h"
#include "app/printing/documents/sales_documents.h"
#include "app/printing/printer_availability.h"
#include "app/printing/printer_service.h"
#include "app/printing/printer_util.h"
#include "app/printing/receipt_config.h"
#include "app/printing/receipt_split_settings.h"
#include "app/repositories/master_data_repository.h"
#include "app/repositories/order_repository.h"
#include "app/repositories/table_repository.h"

#include <algorithm>

namespace brevane {

namespace {

constexpr auto kPaymentProcessing = "Processing...";

// What the server answered for one submitted bill.
struct SettledBillRow
{
    qint64 checkNumber = 0;
    std::optional<QString> qrString;
};

// The rows of the submission's reply, one per submitted order. A row the server left out or
// sent in another shape prints without check number and QR: the payment itself is done.
// The rows of an accepted payment: an object whose "data" list holds one row per paid order, each
// with its integer "check_number" and a "qr_string" text or null. None for any other shape: the
// till cannot tell what the server recorded.
std::optional<QList<SettledBillRow>> settledBillRows(const Json &reply, qsizetype count)
{
    const Json *data = reply.is_object() ? json::find(reply, "data") : nullptr;
    if (!data || !data->is_array() || qsizetype(data->size()) < count)
        return std::nullopt;
    QList<SettledBillRow> rows(count);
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

struct SettlementPrintJob
{
    QList<Order> orders; // own copies: the screen may leave while they print
    QList<SettledBillRow> rows;
    Pos pos;
    User user;
    PrinterSettings printer;
    qint64 copies = 0;
    bool splitByTax = false;
    int decimalPlaces = 0;
    bool isCheckBill = false;
    int currentIndex = 0;
};

// The receipt of one bill with its copies; with `eachEnded` every receipt is followed by the
// drawer (when `drawer`) and the printer's disconnection.
QCoro::Task<bool> printSettledBill(const SettlementPrintJob &job, const Order &bill,
                                   const SettledBillRow &row, bool eachEnded, bool drawer)
{
    ReceiptCopies receipts;
    receipts.pos = job.pos;
    receipts.user = job.user;
    receipts.printer = job.printer;
    receipts.copies = job.copies;
    receipts.drawerAfterEach = eachEnded && drawer;
    receipts.disconnectAfterEach = eachEnded;
    co_return co_await receipts.print(bill, row.checkNumber, row.qrString);
}

// Checks the printer and prints what a settled payment leaves on paper; runs on after the
// handler that started it, so it holds everything it needs.
QCoro::Task<> printSettlement(SettlementPrintJob job)
{
    try {
        if (!co_await printerAvailable(job.printer.type, job.printer.information))
            co_return;
        if (job.isCheckBill) {
            const qsizetype at = std::clamp<qsizetype>(job.currentIndex, 0, job.orders.size() - 1);
            co_await SalesDocuments::printCheckBill(job.orders[at], job.pos, job.user,
                                                    job.rows.value(0).checkNumber, job.printer);
            co_return;
        }
        if (job.splitByTax) {
            bool cashTaken = false;
            for (qsizetype i = 0; i < job.orders.size(); ++i) {
                const Order &order = job.orders[i];
                cashTaken = cashTaken || order.cashReceived > 0;
                for (const Order &bill : order.separateOrderByTax(job.decimalPlaces))
                    co_await printSettledBill(job, bill, job.rows[i], false, false);
            }
            if (cashTaken)
                co_await PrinterService::openCashDrawer(job.printer.type, job.printer.information);
            co_await PrinterService::disconnectPrinter(job.printer.type, job.printer.information);
        } else {
            for (qsizetype i = 0; i < job.orders.size(); ++i) {
                const Order &order = job.orders[i];
                co_await printSettledBill(job, order, job.rows[i], true, order.cashReceived > 0);
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "receipts not printed:" << e.what();
    }
}

// Saves the order and asks for its check at the reservation. Their failures end here: the save's
// has been shown by the REST client, the reservation's is only logged.
QCoro::Task<> saveOrderForCheck(Order order)
{
    try {
        TableRepository tables;
        co_await tables.updatePayment(order);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "order not saved before its check:" << e.what();
    }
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
        if (m_settling || m_settled || m_checkSaving || holds_alternative<PaymentLoading>(state()))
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
        co_await settle(false, emit);
    });
    on<HandlePaymentRequest>([this](const HandlePaymentRequest &e, Emitter &emit) -> QCoro::Task<> {
        if (m_settling || m_settled || m_checkSaving)
            co_return;
        m_settling = true;
        if (e.isCheckBill)
            co_await checkBills(emit);
        else
            co_await settle(false, emit);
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
        // One check at a time: a tap while the last one is still being saved or printed does
        // nothing, so a double tap is one check and one save.
        if (m_settling || m_checkInFlight || holds_alternative<PaymentLoading>(state()))
            co_return;
        m_checkInFlight = true;
        m_checkSaving = true;
        emit(makeState<PaymentLoading>());
        QCoro::Task<> saving = saveOrderForCheck(currentOrder().clone());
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

QCoro::Task<> PaymentBloc::settle(bool isCheckBill, Emitter &emit)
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

    std::optional<QList<SettledBillRow>> rows;
    {
        ScopedBusy busy(QString::fromLatin1(kPaymentProcessing));
        // The last request may have been recorded without the till learning it: what the server
        // holds decides, so a retry never pays twice.
        if (m_paymentOutcomeUnknown) {
            try {
                OrderRepository repository;
                const OrderRepository::PaidState held =
                    co_await repository.paidState(m_orders.front());
                if (held.paid) {
                    rows = QList<SettledBillRow>(m_orders.size());
                    if (m_orders.size() == 1)
                        rows->front().checkNumber = held.checkNumber.value_or(0);
                    else
                        qCWarning(lcApplication) << "split payment found recorded; its receipts "
                                                    "print from the receipt list";
                }
                m_paymentOutcomeUnknown = false;
            } catch (const std::exception &e) {
                qCWarning(lcApplication).noquote() << "payment state not read:" << e.what();
                busy.dismiss();
                if (isClosed())
                    co_return;
                m_settling = false;
                PaymentRequestFailure failure = makeState<PaymentRequestFailure>();
                if (!dynamic_cast<const ApiException *>(&e))
                    failure.message = brevane::tr(QStringLiteral("apiError.common"));
                emit(std::move(failure));
                co_return;
            }
        }
        if (!rows) {
            ApiResponse reply;
            try {
                OrderRepository repository;
                reply = co_await repository.payment(m_orders, decimalPlaces(), isCheckBill,
                                                    promotionTemplateIdToSend());
            } catch (const ApiException &e) {
                // The REST client has shown the failure (a refused token excepted, which shows
                // nothing). The orders stay paid locally, so the next pay request sends them all
                // again, after reading the server's record when this one's outcome is unknown.
                qCWarning(lcApplication).noquote() << "payment not accepted:" << e.what();
                busy.dismiss();
                if (isClosed())
                    co_return;
                m_paymentOutcomeUnknown = e.outcomeUnknown();
                m_settling = false;
                emit(makeState<PaymentRequestFailure>());
                co_return;
            }
            rows = settledBillRows(reply.data, m_orders.size());
            if (!rows) {
                // Nothing the till can print a receipt for: a failure, and what the server made
                // of it is read before the next try.
                qCWarning(lcApplication) << "payment answered without its receipt rows";
                busy.dismiss();
                if (isClosed())
                    co_return;
                m_paymentOutcomeUnknown = true;
                m_settling = false;
                PaymentRequestFailure failure = makeState<PaymentRequestFailure>();
                failure.message = brevane::tr(QStringLiteral("apiError.common"));
                emit(std::move(failure));
                co_return;
            }
        }
    }
    // Accepted: the receipts print even when the screen has gone meanwhile (what is emitted
    // below then goes nowhere).
    m_settled = true;
    m_settling = false;

    SettlementPrintJob job;
    job.orders = settlementCopies(m_orders);
    job.rows = *rows;
    job.pos = m_posInformation;
    job.user = m_user;
    job.copies = std::max<qint64>(0, ReceiptConfig::settings()->numberOfCopies.value_or(0));
    job.splitByTax = isSplitBill();
    job.decimalPlaces = decimalPlaces();
    job.isCheckBill = isCheckBill;
    job.currentIndex = m_currentIndex;
    QString printerProblem;
    try {
        job.printer = PrinterUtil::getPrinterInfo();
    } catch (const CustomException &e) {
        printerProblem = e.message();
    }
    if (printerProblem.isEmpty()) {
        // Started here and left to run: the result below does not wait for the paper.
        keep(printSettlement(std::move(job)));
    }

    if (isCheckBill) {
        TransferImageToCheckBillSuccess done = makeState<TransferImageToCheckBillSuccess>();
        done.table = m_table;
        // A bill check takes no payment: the bills go to the check-bill screen unpaid, each
        // named by the number of its printed check, and are paid there one by one.
        done.orders = settlementCopies(m_orders);
        for (qsizetype i = 0; i < done.orders.size(); ++i) {
            done.orders[i].isPaid = false;
            if ((*rows)[i].checkNumber > 0)
                done.orders[i].dpseq = (*rows)[i].checkNumber;
        }
        emit(std::move(done));
    } else {
        PaymentRequestSuccess done = makeState<PaymentRequestSuccess>();
        done.showChange = m_amounts.cashReceived > 0 && m_amounts.change > 0;
        emit(std::move(done));
    }
    if (!printerProblem.isEmpty()) {
        keep(settlementAlert(printerProblem));
    }
}

} // namespace brevane
