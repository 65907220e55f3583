#include "app/application/order_detail/order_detail_bloc.h"

#include "app/application/application_log.h"
#include "app/application/payment/settling_order.h"
#include "app/application/settlement/recorded_payment.h"
#include "app/application/settlement/settlement_gate.h"
#include "app/core/custom_exception.h"
#include "app/core/pipe.h"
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

// What the server answered for the bill: its check number and the text of the receipt's QR
// code. The reply's "data" is the row itself or a list whose first element is; none for a reply
// without an integer check number (the till cannot tell what the server recorded).
std::optional<RecordedBill> recordedBill(const Json &reply)
{
    const Json *data = reply.is_object() ? json::find(reply, "data") : nullptr;
    const Json *row = data;
    if (data && data->is_array())
        row = data->empty() ? nullptr : &(*data)[0];
    if (!row || !row->is_object())
        return std::nullopt;
    const Json number = row->value("check_number", Json());
    if (!number.is_number_integer())
        return std::nullopt;
    RecordedBill bill;
    bill.checkNumber = number.get<qint64>();
    const Json qr = row->value("qr_string", Json());
    if (qr.is_string())
        bill.qrString = json::toQString(qr);
    else if (!qr.is_null() && row->contains("qr_string"))
        return std::nullopt;
    return bill;
}

} // namespace

void OrderDetailBloc::registerPaymentHandlers()
{
    on<PaymentOrderEvent>([this](const PaymentOrderEvent &e, Emitter &emit) -> QCoro::Task<> {
        // One payment at a time: a second tap while one is on its way posts nothing. Nor does
        // one on an order whose read failed: what the holder holds is not the order as read.
        if (m_paying || m_lastReadFailed)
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

        // What a lost post of the order came to is finished first, a paid order is said to be
        // paid, and the bill goes only for the order the server holds.
        if (!co_await throughGate(e.user, emit))
            co_return;
        // A checked order is paid through its check; a bill check takes no payment, so checking
        // such an order again records a new check.
        const bool throughCheck = m_order.status == kPaidOrderInCheckBill && !e.isCheckBill;
        // The rest of an order whose other bills' receipts stand goes as a further bill of its
        // split.
        const bool splitBill = !m_paidBefore.isEmpty();
        const SettlementKind kind = e.isCheckBill  ? SettlementKind::BillCheck
                                    : throughCheck ? SettlementKind::CheckBillPayment
                                    : splitBill    ? SettlementKind::SplitPayment
                                                   : SettlementKind::Payment;
        std::optional<RecordedBill> recorded;
        // The server refused the bill as one of an earlier read of the order.
        bool billStale = false;
        std::optional<ApiException> refusal;
        // The bill carries the working order's lines: on the check-bill screen, and for a checked
        // order, that is its summary, with the lines of one product folded into one. A copy of
        // its own (promotions included), so what is posted and printed is the bill as it left.
        QList<Order> bill;
        bill.append(m_order.clone());
        // The rest of a split carries the guests its standing receipts do not.
        bill.front().guest = m_paidBefore.guestsOfTheRest(m_order);
        try {
            OrderRepository repository;
            const std::optional<qint64> templateId = promotionTemplateIdToSend();
            QCoro::Task<ApiResponse> request =
                throughCheck
                    ? repository.checkBill(bill.front(), digits, templateId,
                                           SettlementGate::refusalsToldByCaller())
                    : repository.payment(bill, digits, e.isCheckBill, templateId,
                                         SettlementGate::refusalsToldByCaller(), splitBill);
            const ApiResponse answer = co_await SettlementGate::post(
                kind, bill, e.user, std::move(request), m_paidBefore.receipts);
            recorded = recordedBill(answer.data);
            if (!recorded) {
                // Nothing the handheld can print for: a failure, and what the server made of it
                // is read before the next try.
                qCWarning(lcApplication) << "payment answered without its check number";
                SettlementGate::unreadable(kind, bill, e.user, m_paidBefore.receipts);
                emit(withMessage<order_detail::Error>(
                    brevane::tr(QStringLiteral("apiError.common"))));
            }
        } catch (const ApiException &error) {
            // The REST client has shown it; the order stays as it was, ready to be paid again.
            qCWarning(lcApplication).noquote() << "payment not recorded:" << error.what();
            billStale = error.message() == kOrderChanged;
            refusal = error;
        } catch (const CustomException &error) {
            // A setting the request needs is wrong (the promotion template number).
            emit(withMessage<order_detail::Error>(error.message()));
        } catch (const std::exception &error) {
            qCWarning(lcApplication).noquote() << "payment not recorded:" << error.what();
            emit(withMessage<order_detail::Error>(brevane::tr(QStringLiteral("apiError.common"))));
        }
        if (refusal && !isClosed()) {
            const bool finished = co_await resumeSettlement(e.user, emit, refusal);
            if (finished)
                co_return;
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
        // Recorded, the server's receipt or check prints also when the screen has gone
        // meanwhile (the states below then go nowhere): nothing else would print it.
        if (isClosed() && !recorded)
            co_return;
        if (!recorded) {
            // Nothing recorded: ready to be tapped again as soon as this is shown.
            m_paying = false;
            order_detail::Loaded unchanged;
            unchanged.order = m_order;
            unchanged.selectedIndex = m_selectedIndex;
            emit(std::move(unchanged));
            co_return;
        }
        // Recorded: the receipt is the bill the server took, whatever was tapped meanwhile.
        m_order = bill.front();
        // The server now holds the order as a checked bill: its payment settles that check.
        if (e.isCheckBill)
            m_order.status = kPaidOrderInCheckBill;
        co_await printingStage(e.isCheckBill, *recorded, e.user, emit);
    });
    on<order_detail::PrintCheckRequested>(
        [this](const order_detail::PrintCheckRequested &e, Emitter &emit) -> QCoro::Task<> {
            // One check at a time: a second tap while it prints prints nothing more; none of an
            // order whose read failed.
            if (m_printingCheck || m_lastReadFailed)
                co_return;
            m_printingCheck = true;
            const auto printed = qScopeGuard([self = QPointer<OrderDetailBloc>(this)] {
                if (self)
                    self->m_printingCheck = false;
            });
            // Receipts of the order may stand that the handheld cannot tell: no check of it, and
            // the check page, which shows no holder errors, says so itself.
            if (m_paidBefore.unknown) {
                co_await UserNotifier::instance().showAlert(m_paidBefore.alert());
                if (!isClosed())
                    showSelected(emit);
                co_return;
            }
            emit(makeState<order_detail::Loading>());
            // The guests' check is of the bill the server holds (see throughGate).
            if (!co_await throughGate(e.user, emit))
                co_return;
            applyChange();
            emit(makeState<BindingDataToPrintCheck>());
            QString problem;
            try {
                const PrinterSettings printer = PrinterUtil::getPrinterInfo();
                // The order here is the rest where receipts of it stand: the check carries the
                // rest's guests, as its payment does.
                Order check = m_order.clone();
                check.guest = m_paidBefore.guestsOfTheRest(m_order);
                co_await printSettlingOrderCheck(std::move(check), m_pos, e.user, {}, printer);
            } catch (const CustomException &error) {
                problem = error.message();
            }
            if (!problem.isEmpty())
                co_await UserNotifier::instance().showAlert(problem);
            showSelected(emit);
        });
}

SettlementHolder OrderDetailBloc::settlementHolder(Emitter &emit,
                                                   std::optional<SettlementGate::Resumed> &recorded)
{
    SettlementHolder holder;
    holder.isClosed = [this] { return isClosed(); };
    holder.refuse = [this, &emit](std::optional<QString> alert) {
        m_paying = false;
        if (alert)
            emit(withMessage<order_detail::Error>(*alert));
        showSelected(emit);
    };
    holder.paidElsewhere = [this, &emit] { finishPaidElsewhere(emit); };
    holder.recorded = [&recorded](const SettlementGate::Resumed &resumed) {
        recorded = resumed;
        return true;
    };
    return holder;
}

QCoro::Task<bool> OrderDetailBloc::resumeSettlement(std::optional<User> user, Emitter &emit,
                                                    std::optional<ApiException> refusal)
{
    std::optional<SettlementGate::Resumed> recorded;
    const SettlementHolder holder = settlementHolder(emit, recorded);
    bool finished = false;
    if (refusal)
        finished = co_await holder.afterRefusal(*refusal, m_order);
    else
        finished = co_await holder.resume(m_order);
    if (recorded && !isClosed())
        co_await finishRecorded(std::move(*recorded), std::move(user), emit);
    co_return finished;
}

QCoro::Task<> OrderDetailBloc::finishRecorded(SettlementGate::Resumed resumed,
                                              std::optional<User> user, Emitter &emit)
{
    // Recorded: the bill as it was sent, as the server recorded it (cash, change, tips, staff).
    const RecordedBill row = resumed.rows.value(0);
    const bool isCheckBill = resumed.kind == SettlementKind::BillCheck;
    m_order = SettlementGate::asRecorded(resumed.bills.front(), row);
    if (isCheckBill)
        m_order.status = kPaidOrderInCheckBill;
    // The staff member the server recorded, else the one who posted.
    std::optional<User> staff = resumed.staff;
    if (!staff)
        staff = user;
    staff = SettlementGate::staffOf(row, staff);
    co_await printingStage(isCheckBill, row, staff, emit);
}

QCoro::Task<bool> OrderDetailBloc::throughGate(std::optional<User> user, Emitter &emit)
{
    // A post of this order whose outcome was not known is finished as the server recorded it,
    // so the order is paid (or checked) once.
    if (co_await resumeSettlement(user, emit) || isClosed())
        co_return false;
    if (isSettled()) {
        finishPaidElsewhere(emit);
        co_return false;
    }
    // Receipts of the order may stand that the handheld cannot tell: nothing is taken until a
    // read tells them.
    if (m_paidBefore.unknown) {
        emit(withMessage<order_detail::Error>(m_paidBefore.alert()));
        showSelected(emit);
        co_return false;
    }
    // Another terminal may have added or taken back a line, or paid the order, since it was
    // read: a changed bill is shown and staff confirm it again.
    QList<Order> held;
    held.append(m_order);
    // The lines paid before are the server's too: compared with the order, they go in front.
    const SettlementGate::Reading reading =
        co_await SettlementGate::prepare(m_paidBefore.withPaidLines(held));
    if (isClosed())
        co_return false;
    if (reading.held == SettlementGate::Held::Same)
        co_return true;
    co_await showHeldBill(reading, emit);
    co_return false;
}

void OrderDetailBloc::finishPaidElsewhere(Emitter &emit)
{
    // Nothing to print and no drawer: the payment is another terminal's. The order is shown
    // paid, and nothing pays it again.
    m_paying = false;
    m_order.isPaid = true;
    m_order.status = QStringLiteral("Paid");
    // The cash this handheld keyed was never taken.
    m_order.promotions.removeIf(
        [](const PromotionPtr &p) { return p && p->isType(PaymentType::Cash); });
    m_order.cashReceived = 0;
    m_order.change = 0;
    emit(withMessage<order_detail::Error>(SettlementGate::paidElsewhereMessage()));
    showSelected(emit);
}

QCoro::Task<> OrderDetailBloc::showHeldBill(SettlementGate::Reading reading, Emitter &emit)
{
    using Held = SettlementGate::Held;
    m_paying = false;
    if (reading.held == Held::Paid) {
        finishPaidElsewhere(emit);
        co_return;
    }
    if (reading.held == Held::Changed || reading.held == Held::Unsplittable) {
        // Taken as this screen reads it, with what staff entered on the bill kept.
        std::optional<Order> held = co_await readHeldOrder();
        if (isClosed())
            co_return;
        if (held) {
            takeChangedOrder(std::move(*held));
            applyChange();
            emit(withMessage<order_detail::Error>(SettlementGate::changedMessage(
                Pipe::currencyFormat(m_order.totalAmount, decimalPlaces()))));
        }
    } else if (reading.held == Held::UnreadSilently) {
        emit(withMessage<order_detail::Error>(brevane::tr(QStringLiteral("apiError.common"))));
    }
    showSelected(emit);
}

QCoro::Task<> OrderDetailBloc::printingStage(bool isCheckBill, RecordedBill bill,
                                             std::optional<User> user, Emitter &emit)
{
    // Everything the prints need, copied: the screen may leave while they run.
    const Order paid = m_order.clone();
    const Pos pos = m_pos;
    QString problem;
    try {
        if (isCheckBill) {
            const PrinterSettings printer = PrinterUtil::getPrinterInfo();
            const bool ready = co_await printerAvailable(printer.type, printer.information);
            if (ready) {
                emit(makeState<order_detail::Loading>());
                emit(makeState<BindingDataToCheckBill>());
                co_await SalesDocuments::printCheckBill(paid, pos, user, bill.checkNumber, printer);
                co_await PrinterService::disconnectPrinter(printer.type, printer.information);
            }
        } else if (std::optional<RecordedPaymentPrint> job =
                       recordedPaymentPrint({paid}, {bill}, pos, user, problem)) {
            // The handheld's printer opens no cash drawer.
            job->cashDrawer = false;
            const bool ready =
                co_await printerAvailable(job->printer.type, job->printer.information);
            if (ready) {
                emit(makeState<order_detail::Loading>());
                emit(makeState<BindingDataToPrintReceipt>());
                co_await printRecordedReceipts(std::move(*job));
            }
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
