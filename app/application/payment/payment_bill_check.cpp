#include "app/application/application_log.h"
#include "app/application/payment/payment_bloc.h"
#include "app/application/settlement/settlement_gate.h"

#include "app/core/custom_exception.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/network/api_exception.h"
#include "app/printing/documents/sales_documents.h"
#include "app/printing/printer_availability.h"
#include "app/printing/printer_util.h"
#include "app/printing/receipt_split_settings.h"
#include "app/repositories/order_repository.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace brevane {

namespace {

// The check numbers of an accepted bill check: an object whose "data" list holds one row per
// bill, each with its integer "check_number". None for any other shape: the till cannot tell
// what the server recorded.
std::optional<QList<qint64>> billCheckNumbers(const Json &reply, qsizetype count)
{
    const Json *data = reply.is_object() ? json::find(reply, "data") : nullptr;
    if (!data || !data->is_array() || qsizetype(data->size()) < count)
        return std::nullopt;
    QList<qint64> numbers;
    for (qsizetype i = 0; i < count; ++i) {
        const Json &row = (*data)[size_t(i)];
        const Json number = row.is_object() ? row.value("check_number", Json()) : Json();
        if (!number.is_number_integer() || number.get<qint64>() <= 0)
            return std::nullopt;
        numbers.append(number.get<qint64>());
    }
    return numbers;
}

// The bill checks the bills printed for one order. Every check runs on after the handler that
// started it, so it holds its own copies.
QCoro::Task<> printBillChecks(QList<Order> bills, QList<qint64> checkNumbers, Pos pos, User user,
                              PrinterSettings printer)
{
    try {
        if (!co_await printerAvailable(printer.type, printer.information))
            co_return;
        for (qsizetype i = 0; i < bills.size(); ++i)
            co_await SalesDocuments::printCheckBill(bills[i], pos, user, checkNumbers[i], printer);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "bill checks not printed:" << e.what();
    }
}

QCoro::Task<> billCheckAlert(QString text)
{
    co_await UserNotifier::instance().showAlert(text);
}

} // namespace

QCoro::Task<> PaymentBloc::checkBills(Emitter &emit)
{
    emit(makeState<PaymentLoading>());
    // A post of this order whose outcome was not known is finished as the server recorded it
    // (a bill check's checks printed, a payment's receipts), so a retry never makes a second
    // check; then the bill is checked as the server holds it: lines another terminal added or
    // removed meanwhile are shown first and staff check again.
    if (co_await resumeSettlement(emit) || isClosed())
        co_return;
    if (!co_await billStillHeld(emit))
        co_return;
    std::optional<QList<qint64>> checkNumbers;
    QString failureText;
    std::optional<ApiException> refused;
    {
        ScopedBusy busy(QStringLiteral("Processing..."));
        try {
            // Each bill is checked with its own amounts, also those not shown yet.
            for (Order &bill : m_orders)
                bill.estimatePro(decimalPlaces());
            // The rest of an order whose other bills' receipts stand is checked as a further
            // bill of its split, with its own guests.
            const bool splitBill = !m_paidBefore.isEmpty();
            OrderRepository repository;
            const ApiResponse reply = co_await SettlementGate::post(
                SettlementKind::BillCheck, m_orders, m_user,
                repository.payment(m_orders, decimalPlaces(), true, promotionTemplateIdToSend(),
                                   SettlementGate::refusalsToldByCaller(), splitBill));
            checkNumbers = billCheckNumbers(reply.data, m_orders.size());
            if (!checkNumbers) {
                // Nothing the till can print a check for: a failure, and what the server made
                // of it is read before the next try.
                qCWarning(lcApplication) << "bill check answered without its check numbers";
                SettlementGate::unreadable(SettlementKind::BillCheck, m_orders, m_user);
                failureText = brevane::tr(QStringLiteral("apiError.common"));
            }
        } catch (const ApiException &e) {
            // The REST client has shown the failure (a refused token excepted, which shows
            // nothing).
            qCWarning(lcApplication).noquote() << "bill check not accepted:" << e.what();
            refused = e;
        } catch (const std::exception &e) {
            qCWarning(lcApplication).noquote() << "bill check not accepted:" << e.what();
            failureText = brevane::tr(QStringLiteral("apiError.common"));
        }
    }
    if (isClosed())
        co_return;
    if (refused) {
        const SettlementHolder holder = settlementHolder(emit);
        const bool finished = co_await holder.afterRefusal(*refused, m_orders.front(), m_orders);
        if (finished)
            co_return;
    }
    if (!checkNumbers) {
        m_settling = false;
        PaymentRequestFailure failure = makeState<PaymentRequestFailure>();
        if (!failureText.isEmpty())
            failure.message = failureText;
        emit(std::move(failure));
        co_return;
    }
    announceChecked(*checkNumbers, emit);
}

void PaymentBloc::announceChecked(const QList<qint64> &checkNumbers, Emitter &emit)
{
    // Checked: every bill under the number of its own check, handed to the check-bill screen
    // unpaid, each check printed even when the screen has gone meanwhile.
    m_settled = true;
    m_settling = false;
    QList<Order> bills;
    for (qsizetype i = 0; i < m_orders.size(); ++i) {
        Order bill = m_orders[i].clone();
        bill.isPaid = false;
        bill.dpseq = checkNumbers.value(i);
        bills.append(std::move(bill));
    }
    QString printerProblem;
    try {
        const PrinterSettings printer = PrinterUtil::getPrinterInfo();
        keep(printBillChecks(bills, checkNumbers, m_posInformation, m_user, printer));
    } catch (const CustomException &e) {
        printerProblem = e.message();
    }
    TransferImageToCheckBillSuccess done = makeState<TransferImageToCheckBillSuccess>();
    done.table = m_table;
    done.orders = std::move(bills);
    emit(std::move(done));
    if (!printerProblem.isEmpty()) {
        keep(billCheckAlert(printerProblem));
    }
}

} // namespace brevane
