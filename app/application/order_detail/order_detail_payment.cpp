#include "app/application/order_detail/order_detail_bloc.h"

#include "app/application/application_log.h"
#include "app/application/payment/receipt_copies.h"
#include "app/application/payment/settling_order.h"
#include "app/core/custom_exception.h"
#include "app/core/platform_split_settings.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/network/api_exception.h"
#include "app/printing/documents/sales_documents.h"
#include "app/printing/printer_availability.h"
#include "app/printing/printer_service.h"
#include "app/printing/printer_util.h"
#include "app/printing/receipt_split_settings.h"
#include "app/repositories/order_repository.h"

#include <QPointer>
#include <QScopeGuard>

namespace brevane {

namespace {

const QString kPaidOrderInCheckBill = QStringLiteral("CheckBill");
const QString kPaymentDone = QStringLiteral("OK");
// The server's refusal of a bill made from an earlier read of the order.
const QString kOrderChanged = QStringLiteral("orderChanged");

// Whether the order read now has the lines and totals of the one the bill was made from: the
// same lines (each with its turn, number and quantity, topping lines too) and the same totals.
bool sameLines(const QList<OrderItem> &a, const QList<OrderItem> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i]) || a[i].quantity != b[i].quantity ||
            a[i].orderTurn != b[i].orderTurn || a[i].orderLine != b[i].orderLine ||
            !sameLines(a[i].toppingItems, b[i].toppingItems))
            return false;
    }
    return true;
}

bool sameBill(const Order &read, const Order &now)
{
    return read == now && sameLines(read.items, now.items) &&
           read.billTotalPrice == now.billTotalPrice && read.totalTaxInclude == now.totalTaxInclude;
}

// What the server answered for the recorded bill: its check number and the text of the receipt's
// QR code. The reply's "data" is the row itself or a list whose first element is; a reply
// without them prints with no check number and no code (the payment itself is recorded).
struct RecordedBill
{
    qint64 checkNumber = 0;
    std::optional<QString> qrString;
};

RecordedBill recordedBill(const Json &reply)
{
    RecordedBill bill;
    const Json *data = reply.is_object() ? json::find(reply, "data") : nullptr;
    const Json *row = data;
    if (data && data->is_array())
        row = data->empty() ? nullptr : &(*data)[0];
    if (!row || !row->is_object())
        return bill;
    const Json number = row->value("check_number", Json());
    if (number.is_number_integer())
        bill.checkNumber = number.get<qint64>();
    const Json qr = row->value("qr_string", Json());
    if (qr.is_string())
        bill.qrString = json::toQString(qr);
    return bill;
}

// The reply of a payment found recorded on the server, as if the request had just answered.
Json replyOfRecordedPayment(qint64 checkNumber)
{
    Json row = Json::object();
    row["check_number"] = checkNumber;
    Json reply = Json::object();
    reply["data"] = std::move(row);
    return reply;
}

// The configured number of copies after the first receipt (never below 0).
qint64 receiptCopies()
{
    return std::max<qint64>(0, numberOfReceiptCopies());
}

} // namespace

void OrderDetailBloc::registerPaymentHandlers()
{
    on<PaymentOrderEvent>([this](const PaymentOrderEvent &e, Emitter &emit) -> QCoro::Task<> {
        // One payment at a time: a second tap while one is on its way posts nothing.
        if (m_paying)
            co_return;
        emit(makeState<order_detail::Loading>());
        if (!e.isCheckBill && m_order.cashReceived < m_order.due) {
            emit(withMessage<order_detail::Error>(
                brevane::tr(QStringLiteral("clientError.notEnoughMoney"))));
            order_detail::Loaded unchanged;
            unchanged.order = m_order;
            emit(std::move(unchanged));
            co_return;
        }
        // Held until the bill is printed: a tap while the slip prints posts nothing either.
        m_paying = true;
        const auto done = qScopeGuard([self = QPointer<OrderDetailBloc>(this)] {
            if (self)
                self->m_paying = false;
        });
        const int digits = decimalPlaces();
        std::optional<Json> reply;
        // The server refused the bill as one of an earlier read of the order.
        bool billStale = false;
        try {
            OrderRepository repository;
            if (m_paymentOutcomeUnknown && !e.isCheckBill) {
                // The last request may have been recorded without the handheld learning it:
                // what the server holds decides, so the order is paid once.
                const OrderRepository::PaidState held = co_await repository.paidState(m_order);
                m_paymentOutcomeUnknown = false;
                if (held.paid)
                    reply = replyOfRecordedPayment(held.checkNumber.value_or(0));
            }
            if (!reply) {
                // The bill goes only for the order the server holds: another terminal may have
                // added or taken back a line since it was read. Then the new bill is shown and
                // staff confirm it again.
                std::optional<Order> held = co_await readHeldOrder();
                if (!held || !sameBill(m_serverOrder, *held)) {
                    m_paying = false;
                    if (isClosed())
                        co_return;
                    if (held) {
                        takeChangedOrder(std::move(*held));
                        emit(withMessage<order_detail::Error>(
                            brevane::tr(QStringLiteral("clientNotification.billChanged"))));
                    }
                    showSelected(emit);
                    co_return;
                }
                const std::optional<qint64> templateId = promotionTemplateIdToSend();
                ApiResponse answer;
                // A checked order is paid through its check; a bill check takes no payment, so
                // checking such an order again records a new check.
                if (m_order.status == kPaidOrderInCheckBill && !e.isCheckBill)
                    answer = co_await repository.checkBill(m_order, digits, templateId);
                else
                    answer = co_await repository.payment(QList<Order>(1, m_order), digits,
                                                         e.isCheckBill, templateId);
                reply = std::move(answer.data);
            }
        } catch (const ApiException &error) {
            // The REST client has shown it; the order stays as it was, ready to be paid again.
            qCWarning(lcApplication).noquote() << "payment not recorded:" << error.what();
            m_paymentOutcomeUnknown = error.outcomeUnknown();
            billStale = error.message() == kOrderChanged;
        } catch (const CustomException &error) {
            // A setting the request needs is wrong (the promotion template number).
            emit(withMessage<order_detail::Error>(error.message()));
        } catch (const std::exception &error) {
            qCWarning(lcApplication).noquote() << "payment not recorded:" << error.what();
            m_paymentOutcomeUnknown = true;
        }
        if (billStale) {
            // Changed at another terminal between the read and the payment: the server's alert
            // has said so; the new bill is shown for staff to confirm again.
            std::optional<Order> held = co_await readHeldOrder();
            if (held && !isClosed()) {
                takeChangedOrder(std::move(*held));
                m_paying = false;
                showSelected(emit);
                co_return;
            }
        }
        if (!reply) {
            // Nothing recorded: ready to be tapped again as soon as this is shown.
            m_paying = false;
            order_detail::Loaded unchanged;
            unchanged.order = m_order;
            unchanged.selectedIndex = m_selectedIndex;
            emit(std::move(unchanged));
            co_return;
        }
        // The server now holds the order as a checked bill: its payment settles that check.
        if (e.isCheckBill)
            m_order.status = kPaidOrderInCheckBill;
        co_await printingStage(e.isCheckBill, std::move(*reply), e.user, emit);
    });
    on<order_detail::PrintCheckRequested>(
        [this](const order_detail::PrintCheckRequested &e, Emitter &emit) -> QCoro::Task<> {
            // One check at a time: a second tap while it prints prints nothing more.
            if (m_printingCheck)
                co_return;
            m_printingCheck = true;
            const auto printed = qScopeGuard([self = QPointer<OrderDetailBloc>(this)] {
                if (self)
                    self->m_printingCheck = false;
            });
            emit(makeState<order_detail::Loading>());
            applyChange();
            emit(makeState<BindingDataToPrintCheck>());
            QString problem;
            try {
                const PrinterSettings printer = PrinterUtil::getPrinterInfo();
                co_await printSettlingOrderCheck(m_order.clone(), m_pos, e.user, {}, printer);
            } catch (const CustomException &error) {
                problem = error.message();
            }
            if (!problem.isEmpty())
                co_await UserNotifier::instance().showAlert(problem);
            showSelected(emit);
        });
}

QCoro::Task<> OrderDetailBloc::printingStage(bool isCheckBill, Json reply, std::optional<User> user,
                                             Emitter &emit)
{
    const RecordedBill bill = recordedBill(reply);
    const int digits = decimalPlaces();
    // Everything the prints need, copied: the screen may leave while they run.
    const Order paid = m_order.clone();
    const Pos pos = m_pos;
    QString problem;
    try {
        const PrinterSettings printer = PrinterUtil::getPrinterInfo();
        if (co_await printerAvailable(printer.type, printer.information)) {
            emit(makeState<order_detail::Loading>());
            if (isCheckBill) {
                emit(makeState<BindingDataToCheckBill>());
                co_await SalesDocuments::printCheckBill(paid, pos, user, bill.checkNumber, printer);
            } else {
                emit(makeState<BindingDataToPrintReceipt>());
                ReceiptCopies receipts;
                receipts.pos = pos;
                receipts.user = user;
                receipts.printer = printer;
                receipts.copies = receiptCopies();
                QList<Order> bills;
                if (isSplitBill()) {
                    // One receipt (and its copies) per tax rate.
                    for (Order part : paid.separateOrderByTax(digits)) {
                        part.estimatePro(digits);
                        bills.append(std::move(part));
                    }
                } else {
                    bills.append(paid);
                }
                for (const Order &each : bills) {
                    if (!co_await receipts.print(each, bill.checkNumber, bill.qrString))
                        break;
                }
            }
            co_await PrinterService::disconnectPrinter(printer.type, printer.information);
        }
    } catch (const CustomException &error) {
        // No printer set up: said once, and the payment is done all the same.
        problem = error.message();
    } catch (const std::exception &error) {
        // Printing is best effort once the server has recorded the bill.
        qCWarning(lcApplication).noquote() << "payment printing stopped:" << error.what();
    }
    if (!problem.isEmpty())
        co_await UserNotifier::instance().showAlert(problem);
    PaymentSuccessState done;
    done.message = kPaymentDone;
    done.order = m_order;
    emit(std::move(done));
}

} // namespace brevane
