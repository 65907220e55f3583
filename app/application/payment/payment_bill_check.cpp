#include "app/application/application_log.h"
#include "app/application/payment/payment_bloc.h"
#include "app/application/payment/settling_order.h"

#include "app/core/custom_exception.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/network/api_exception.h"
#include "app/printing/documents/sales_documents.h"
#include "app/printing/printer_availability.h"
#include "app/printing/printer_util.h"
#include "app/printing/receipt_split_settings.h"
#include "app/repositories/order_repository.h"
#include "app/repositories/receipt_repository.h"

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

// What a bill's lines amount to, line by line: the product, its price and how many.
using LineCount = std::map<std::tuple<QString, QString, qint64>, qint64>;

LineCount countLines(const QList<Order> &bills)
{
    LineCount counts;
    for (const Order &bill : bills) {
        for (const OrderItem &line : bill.items) {
            // Prices in the smallest unit the server keeps; a line of nothing counts for nothing.
            const auto key = std::make_tuple(line.menuCode, line.productParentId,
                                             qint64(std::llround(line.price * 1000)));
            counts[key] += line.quantity;
        }
    }
    for (auto it = counts.begin(); it != counts.end();) {
        if (it->second == 0)
            it = counts.erase(it);
        else
            ++it;
    }
    return counts;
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

QCoro::Task<std::optional<QList<qint64>>> PaymentBloc::recordedBillChecks()
{
    OrderRepository orders;
    const OrderRepository::PaidState held = co_await orders.paidState(m_orders.front());
    // Checked by the request whose reply was lost: the order waits under a check it did not have.
    if (!held.checked || !held.dpseq || held.dpseq == m_orders.front().dpseq)
        co_return std::nullopt;
    if (m_orders.size() == 1) {
        QList<qint64> numbers;
        numbers.append(*held.dpseq);
        co_return numbers;
    }
    // Several bills: each has a check of its own, the order's checks among the day's receipts in
    // the order they were made.
    ReceiptRepository receipts;
    // The checks are kept under the POS the order belongs to.
    std::optional<QString> posCode;
    if (!m_orders.front().posId.isEmpty())
        posCode = m_orders.front().posId;
    const ReceiptResponse day =
        co_await receipts.getReceiptList(m_orders.front().openDate, posCode);
    const qint64 sequence = m_orders.front().orderCode.is_number_integer()
                                ? m_orders.front().orderCode.get<qint64>()
                            : m_orders.front().orderCode.is_string()
                                ? json::toQString(m_orders.front().orderCode).toLongLong()
                                : 0;
    QList<qint64> numbers;
    for (const Receipt &receipt : day.items) {
        if (receipt.orderSequence == sequence && receipt.status == ReceiptStatus::CheckBill &&
            !receipt.isDeleted && receipt.checkNumber >= *held.dpseq)
            numbers.append(receipt.checkNumber);
    }
    std::sort(numbers.begin(), numbers.end());
    if (numbers.size() != m_orders.size())
        throw CustomException(QStringLiteral("apiError.common"));
    co_return numbers;
}

QCoro::Task<bool> PaymentBloc::billsStillHeld(Emitter &emit)
{
    Order loaded = co_await reloadSettlingOrder(m_orders.front());
    QList<Order> server;
    server.append(std::move(loaded));
    if (isClosed())
        co_return false;
    if (countLines(server) == countLines(m_orders))
        co_return true;
    const Order &held = server.front();
    qCInfo(lcApplication) << "order changed on the server before its bill check";
    if (m_orders.size() == 1) {
        // The bill becomes the server's: its lines, with the reductions the cashier put on the
        // lines that are still there.
        Order &bill = m_orders.front();
        QList<OrderItem> lines = held.items;
        for (OrderItem &line : lines) {
            for (const OrderItem &mine : std::as_const(bill.items)) {
                if (mine.orderTurn == line.orderTurn && mine.orderLine == line.orderLine &&
                    mine.menuCode == line.menuCode)
                    line.promotions = mine.promotions;
            }
        }
        bill.items = lines;
        initDetailBill();
        emit(makeState<FetchPromotionsSuccess>());
    }
    co_return false;
}

QCoro::Task<> PaymentBloc::checkBills(Emitter &emit)
{
    emit(makeState<PaymentLoading>());
    std::optional<QList<qint64>> checkNumbers;
    QString failureText;
    bool failed = false;
    {
        ScopedBusy busy(QStringLiteral("Processing..."));
        try {
            // The last bill check may have been recorded without the till learning it: what the
            // server holds decides, so a retry never makes a second check.
            if (m_paymentOutcomeUnknown) {
                checkNumbers = co_await recordedBillChecks();
                m_paymentOutcomeUnknown = false;
            }
            // The bill is checked as the server holds it: lines another terminal added or
            // removed meanwhile are shown first and staff check again.
            bool stillHeld = true;
            if (!checkNumbers)
                stillHeld = co_await billsStillHeld(emit);
            if (!stillHeld) {
                failed = true;
                failureText = brevane::tr(m_orders.size() == 1
                                              ? QStringLiteral("payment.orderChangedCheckAgain")
                                              : QStringLiteral("payment.orderChangedSplitAgain"));
            }
            if (!checkNumbers && !failed) {
                // Each bill is checked with its own amounts, also those not shown yet.
                for (Order &bill : m_orders)
                    bill.estimatePro(decimalPlaces());
                OrderRepository repository;
                const ApiResponse reply = co_await repository.payment(
                    m_orders, decimalPlaces(), true, promotionTemplateIdToSend());
                checkNumbers = billCheckNumbers(reply.data, m_orders.size());
                if (!checkNumbers) {
                    // Nothing the till can print a check for: a failure, and what the server made
                    // of it is read before the next try.
                    qCWarning(lcApplication) << "bill check answered without its check numbers";
                    m_paymentOutcomeUnknown = true;
                    failed = true;
                    failureText = brevane::tr(QStringLiteral("apiError.common"));
                }
            }
        } catch (const ApiException &e) {
            // The REST client has shown the failure (a refused token excepted, which shows
            // nothing).
            qCWarning(lcApplication).noquote() << "bill check not accepted:" << e.what();
            m_paymentOutcomeUnknown = m_paymentOutcomeUnknown || e.outcomeUnknown();
            failed = true;
        } catch (const std::exception &e) {
            qCWarning(lcApplication).noquote() << "bill check not accepted:" << e.what();
            failed = true;
            failureText = brevane::tr(QStringLiteral("apiError.common"));
        }
    }
    if (isClosed())
        co_return;
    if (failed) {
        m_settling = false;
        PaymentRequestFailure failure = makeState<PaymentRequestFailure>();
        if (!failureText.isEmpty())
            failure.message = failureText;
        emit(std::move(failure));
        co_return;
    }

    // Checked: every bill under the number of its own check, handed to the check-bill screen
    // unpaid, each check printed even when the screen has gone meanwhile.
    m_settled = true;
    m_settling = false;
    QList<Order> bills;
    for (qsizetype i = 0; i < m_orders.size(); ++i) {
        Order bill = m_orders[i].clone();
        bill.isPaid = false;
        bill.dpseq = (*checkNumbers)[i];
        bills.append(std::move(bill));
    }
    QString printerProblem;
    try {
        const PrinterSettings printer = PrinterUtil::getPrinterInfo();
        keep(printBillChecks(bills, *checkNumbers, m_posInformation, m_user, printer));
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
