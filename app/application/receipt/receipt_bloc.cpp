#include "app/application/receipt/receipt_bloc.h"

#include "app/application/application_log.h"
#include "app/application/payment/order_receipts.h"
#include "app/application/payment/paid_before.h"
#include "app/core/custom_exception.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/network/api_exception.h"
#include "app/printing/documents/sales_documents.h"
#include "app/printing/printer_availability.h"
#include "app/printing/printer_util.h"
#include "app/repositories/master_data_repository.h"
#include "app/repositories/order_repository.h"
#include "app/repositories/receipt_repository.h"
#include "app/repositories/table_repository.h"

#include <QScopeGuard>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

QString requestFailureText()
{
    return brevane::tr(QStringLiteral("clientNotification.requestFailure"));
}

// A reply the REST client accepted but that is not of the expected shape: nobody has told the
// staff yet, so this is the one alert.
QCoro::Task<> alertReceiptReplyUnreadable(DecodeError error)
{
    qCWarning(lcApplication).noquote() << "receipt reply not readable:" << error.what();
    co_await UserNotifier::instance().showAlert(brevane::tr(QStringLiteral("apiError.common")));
}

QCoro::Task<> alertReceiptProblem(QString text)
{
    co_await UserNotifier::instance().showAlert(text);
}

// The slip of a deleted or recalled receipt. It runs on after the handler (and the screen) that
// started it, so it holds its own copies; its failures end here, the deletion stands.
QCoro::Task<> printDeletedReceiptSlip(Pos pos, Receipt receipt)
{
    try {
        const PrinterSettings printer = PrinterUtil::getPrinterInfo();
        const bool ready = co_await printerAvailable(printer.type, printer.information);
        if (!ready)
            co_return;
        co_await SalesDocuments::printDeletedReceipt(std::move(pos), std::move(receipt), printer);
    } catch (const CustomException &e) {
        qCInfo(lcApplication).noquote() << "deletion slip not printed:" << e.message();
    }
}

QCoro::Task<> printReceiptAgain(Receipt receipt, Pos pos, PrinterSettings printer)
{
    const bool ready = co_await printerAvailable(printer.type, printer.information);
    if (!ready)
        co_return;
    co_await SalesDocuments::printReprint(std::move(receipt), std::move(pos), std::move(printer));
}

} // namespace

ReceiptBloc::ReceiptBloc(Pos pos, QObject *parent)
    : Bloc(ReceiptInitial{}, parent), m_pos(std::move(pos))
{
    on<FetchReceiptList>(
        [this](const FetchReceiptList &e, Emitter &emit) { return fetchReceiptList(e, emit); });
    on<FetchReceiptDetail>(
        [this](const FetchReceiptDetail &e, Emitter &emit) { return fetchReceiptDetail(e, emit); });
    on<SelectReceiptRequest>([this](const SelectReceiptRequest &e, Emitter &emit) -> QCoro::Task<> {
        emit(ReceiptLoading{});
        m_selectedReceipt = e.receipt;
        emit(makeState<ReceiptLoaded>(m_selectedReceipt));
        co_return;
    });
    on<DeleteReceiptRequest>(
        [this](const DeleteReceiptRequest &e, Emitter &emit) { return deleteReceipt(e, emit); });
    on<RecallReceiptRequest>(
        [this](const RecallReceiptRequest &e, Emitter &emit) { return recallReceipt(e, emit); });
    on<PrepareDeleteReceiptRequest>([this](const PrepareDeleteReceiptRequest &, Emitter &emit) {
        return prepare(false, emit);
    });
    on<PrepareRecallReceiptRequest>(
        [this](const PrepareRecallReceiptRequest &, Emitter &emit) { return prepare(true, emit); });
    on<RePrintReceiptRequest>(
        [this](const RePrintReceiptRequest &, Emitter &emit) { return rePrint(emit); });
    on<ReceiptSelectReasonRequest>(
        [this](const ReceiptSelectReasonRequest &e, Emitter &emit) -> QCoro::Task<> {
            if (!m_selectedReceipt)
                co_return;
            emit(ReceiptLoading{});
            m_reasonMessage = e.reasonMessage;
            emit(makeState<ReceiptLoaded>(m_selectedReceipt));
        });
    on<ReceiptClearReasonRequest>(
        [this](const ReceiptClearReasonRequest &, Emitter &emit) -> QCoro::Task<> {
            if (!m_selectedReceipt)
                co_return;
            emit(ReceiptLoading{});
            m_reasonMessage.reset();
            emit(makeState<ReceiptLoaded>(m_selectedReceipt));
        });
    on<UpdateTipRequest>(
        [this](const UpdateTipRequest &e, Emitter &emit) { return updateTip(e, emit); });
    on<ReceiptCheckBillRequest>([this](const ReceiptCheckBillRequest &, Emitter &emit) {
        return navigateToCheckBill(emit);
    });
}

int ReceiptBloc::decimalDigits() const
{
    const auto &currency = m_pos.currency;
    return currency && currency->origin ? currency->origin->decimalDigit : 0;
}

template <class S> S ReceiptBloc::makeState(std::optional<Receipt> receipt) const
{
    S state;
    state.receipts = m_receipts;
    state.total = m_total;
    state.receipt = std::move(receipt);
    return state;
}

void ReceiptBloc::followSelection()
{
    if (!m_selectedReceipt)
        return;
    const qint64 checkNumber = m_selectedReceipt->checkNumber;
    m_selectedReceipt.reset();
    for (const Receipt &receipt : std::as_const(m_receipts)) {
        if (receipt.checkNumber == checkNumber) {
            m_selectedReceipt = receipt;
            break;
        }
    }
}

QCoro::Task<bool> ReceiptBloc::loadList(Emitter &emit, bool emptyOnFailure)
{
    ReceiptRepository repository;
    ReceiptResponse response;
    try {
        response = co_await repository.getReceiptList(m_openDate);
    } catch (const ApiException &e) {
        qCInfo(lcApplication).noquote() << "receipt list not loaded:" << e.message();
        if (emptyOnFailure)
            emit(FetchReceiptListFailed{});
        co_return false;
    } catch (const DecodeError &e) {
        keep(alertReceiptReplyUnreadable(e));
        if (emptyOnFailure)
            emit(FetchReceiptListFailed{});
        co_return false;
    }
    m_receipts = std::move(response.items);
    m_total = response.netSales;
    followSelection();
    co_return true;
}

QCoro::Task<> ReceiptBloc::fetchReceiptList(FetchReceiptList event, Emitter &emit)
{
    emit(ReceiptLoading{});
    m_openDate = event.openDate;
    const bool loaded = co_await loadList(emit);
    if (loaded)
        emit(makeState<ReceiptLoaded>());
}

QCoro::Task<> ReceiptBloc::fetchReceiptDetail(FetchReceiptDetail event, Emitter &emit)
{
    emit(FetchingReceiptDetail{});
    // A detail holder shows one receipt, never a list.
    m_receipts.clear();
    m_total = 0;
    ReceiptRepository repository;
    try {
        Receipt receipt = co_await repository.getReceiptByCheckNo(event.openDate, event.checkNumber,
                                                                  event.posCode);
        FetchReceiptDetailSuccess success;
        success.receipt = std::move(receipt);
        emit(std::move(success));
    } catch (const ReceiptNotFound &e) {
        qCInfo(lcApplication).noquote() << "receipt" << event.checkNumber << e.what();
        emit(FetchReceiptDetailFailed{});
    } catch (const ApiException &e) {
        qCInfo(lcApplication).noquote() << "receipt detail not loaded:" << e.message();
        emit(FetchReceiptDetailFailed{});
    } catch (const DecodeError &e) {
        keep(alertReceiptReplyUnreadable(e));
        emit(FetchReceiptDetailFailed{});
    }
}

QCoro::Task<> ReceiptBloc::deleteReceipt(DeleteReceiptRequest event, Emitter &emit)
{
    if (!m_selectedReceipt || !m_reasonMessage)
        co_return;
    emit(ReceiptLoading{});
    ScopedBusy busy(QString::fromLatin1(kDeleting));
    const Receipt receipt = *m_selectedReceipt;
    bool reported = false;
    ReceiptRepository repository;
    try {
        const bool answered =
            co_await repository.deleteReceipt(receipt, *m_reasonMessage, m_openDate);
        if (!answered)
            qCInfo(lcApplication) << "receipt deletion answered with another status";
    } catch (const ApiException &e) {
        qCInfo(lcApplication).noquote() << "receipt not deleted:" << e.message();
        const std::optional<int> status = e.statusCode();
        if (status && (*status < 200 || *status >= 300)) {
            // Refused, and shown by the REST client (a refused token shows nothing): the list
            // stays as it was, its receipt still selected.
            busy.dismiss();
            emit(makeState<ReceiptLoaded>(m_selectedReceipt));
            co_return;
        }
        // No readable answer: the list read below tells whether the server deleted it.
        reported = true;
    }
    m_openDate = event.openDate;
    const bool loaded = co_await loadList(emit, false);
    busy.dismiss();
    // The slip follows only a deletion the server holds, whatever the reply looked like.
    const auto kept = std::find_if(m_receipts.cbegin(), m_receipts.cend(), [&](const Receipt &r) {
        return r.checkNumber == receipt.checkNumber;
    });
    const bool deleted = loaded && kept != m_receipts.cend() && kept->isDeleted;
    if (deleted) {
        keep(printDeletedReceiptSlip(m_pos, receipt));
    } else if (!reported && loaded) {
        ReceiptRequestFailure failure;
        failure.message = requestFailureText();
        emit(std::move(failure));
    }
    emit(makeState<ReceiptLoaded>(m_selectedReceipt));
}

QCoro::Task<> ReceiptBloc::recallReceipt(RecallReceiptRequest event, Emitter &emit)
{
    if (!m_selectedReceipt || !m_reasonMessage)
        co_return;
    emit(ReceiptLoading{});
    ScopedBusy busy(QString::fromLatin1(kRecalling));
    const Receipt receipt = *m_selectedReceipt;
    OrderHeader header;
    ReceiptRepository repository;
    try {
        header = co_await repository.recallReceipt(receipt, *m_reasonMessage, event.openDate);
    } catch (const ApiException &e) {
        // The REST client has shown the failure; the list goes on as it was.
        qCInfo(lcApplication).noquote() << "receipt not recalled:" << e.message();
        busy.dismiss();
        emit(makeState<ReceiptLoaded>(m_selectedReceipt));
        co_return;
    } catch (const DecodeError &e) {
        busy.dismiss();
        keep(alertReceiptReplyUnreadable(e));
        emit(makeState<ReceiptLoaded>(m_selectedReceipt));
        co_return;
    }
    if (!header.orderCode) {
        busy.dismiss();
        ReceiptRequestFailure failure;
        failure.message = requestFailureText();
        emit(std::move(failure));
        emit(makeState<ReceiptLoaded>(m_selectedReceipt));
        co_return;
    }
    m_selectedReceipt.reset();
    m_reasonMessage.reset();
    keep(printDeletedReceiptSlip(m_pos, receipt));
    // Still "Recalling...": the order screen opens on the order as it is to be paid.
    co_await dropVoidedPayments(receipt, *header.orderCode, header.openDate);
    busy.dismiss();
    if (isClosed())
        co_return;
    RecallRequestSuccess success;
    success.openDate = header.openDate;
    success.table = header.table.value_or(Table{});
    success.orderCode = *header.orderCode;
    emit(std::move(success));
}

namespace {

// The payment rows the `live` receipts hold, one for each row.
QList<ReceiptItemDiscount> paymentRowsOf(const QList<Receipt> &live)
{
    QList<ReceiptItemDiscount> rows;
    for (const Receipt &r : live) {
        for (const ReceiptItemDiscount &row : r.promotions) {
            if (PaidBefore::isPayment(row))
                rows.append(row);
        }
    }
    return rows;
}

// Takes out of `rows` one row of the payment's kind, name and amount; false when none is there.
bool takeRowOf(QList<ReceiptItemDiscount> &rows, const Promotion &payment, double half)
{
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const ReceiptItemDiscount &r) {
        return PaidBefore::sameRow(r, payment, half);
    });
    if (row == rows.end())
        return false;
    rows.erase(row);
    return true;
}

// The order's promotion for a payment row a live receipt holds that the order lost: the store's
// payment of that kind and name (its code and how it is shown), else the row as it stands, with
// the row's amount.
PromotionPtr paymentFromRow(const ReceiptItemDiscount &row, const QList<Promotion> &masters)
{
    auto payment = std::make_shared<Promotion>();
    const auto master = std::find_if(masters.cbegin(), masters.cend(), [&](const Promotion &p) {
        return p.type == row.paymentType && p.name == row.paymentName;
    });
    if (master != masters.cend()) {
        *payment = *master;
    } else {
        payment->type = row.paymentType;
        payment->name = row.paymentName;
        payment->valueType = row.valueType;
        payment->parentType = row.paymentType;
    }
    payment->value = row.paymentValue;
    payment->quantity = row.quantity > 0 ? row.quantity : 1;
    payment->applyValueInclude = row.monetaryValue;
    payment->applyValueExclude = row.monetaryValue;
    if (row.paymentType != toWire(PaymentType::Voucher))
        payment->customizeValue = row.monetaryValue;
    payment->isPaid = row.paymentType == toWire(PaymentType::EMoney);
    return payment;
}

// Gives `order` the payments the `live` receipts hold and no other; reductions stay. A payment
// row of the order stays while a live receipt holds a row of its kind, name and amount (one for
// one); the others are the voided receipt's and go. `restored` are the live rows the order lost
// (a server that took every payment off), put back. Each amount (card, e-money, vouchers,
// unpaid, tips) becomes what the live receipts hold together, the cash as a server keeps it on
// an order (handed over, the change beside it), so the bill due is the voided receipt's. Without
// live receipts every payment goes. True when the order changed.
bool keepOnlyLivePayments(Order &order, const QList<Receipt> &live,
                          const QList<PromotionPtr> &restored, int decimalDigits)
{
    const double half = 0.5 / std::pow(10.0, decimalDigits);
    QList<ReceiptItemDiscount> rows = paymentRowsOf(live);
    const PaidBefore::Taken held = PaidBefore::Taken::heldBy(live);
    bool changed = !restored.isEmpty();
    order.promotions.removeIf([&](const PromotionPtr &p) {
        if (!PaidBefore::isPayment(p))
            return false;
        if (takeRowOf(rows, *p, half))
            return false;
        changed = true;
        return true;
    });
    order.promotions.append(restored);
    const auto set = [&](double &amount, double liveAmount) {
        const double kept = std::max(0.0, liveAmount);
        if (std::abs(amount - kept) >= half) {
            amount = kept;
            changed = true;
        }
    };
    set(order.cashReceived, held.cashReceived);
    set(order.change, held.change);
    set(order.cashAmount, held.cash);
    set(order.cashTip, held.cashTip);
    set(order.creditTip, held.creditTip);
    set(order.credit, held.credit);
    set(order.emoney, held.eMoney);
    set(order.coupon, held.coupon);
    set(order.accountReceivable, held.unpaid);
    return changed;
}

// The live rows of `live` that `order` does not hold (one order row for one receipt row), cash
// aside: the cash the live receipts kept goes back by the cash amounts.
QList<ReceiptItemDiscount> rowsTheOrderLost(const Order &order, const QList<Receipt> &live,
                                            int decimalDigits)
{
    const double half = 0.5 / std::pow(10.0, decimalDigits);
    QList<ReceiptItemDiscount> rows = paymentRowsOf(live);
    rows.removeIf([](const ReceiptItemDiscount &row) {
        return row.paymentType == toWire(PaymentType::Cash);
    });
    for (const PromotionPtr &p : order.promotions) {
        if (!PaidBefore::isPayment(p))
            continue;
        takeRowOf(rows, *p, half);
    }
    return rows;
}

// The receipts of `order`, as the one reader of an order's receipts reads them (the voided
// receipt's POS list too), `voided` among them as deleted; the POS codes whose lists cannot be
// read go to `unread`. The reads tell nothing themselves: the caller says what a failure means.
QCoro::Task<QList<Receipt>> receiptsOf(Order order, Receipt voided, QStringList *unread)
{
    OrderReceipts::seen(order, voided);
    QList<Receipt> all = co_await OrderReceipts::read(order, false, unread);
    all.removeIf([&](const Receipt &r) { return ReceiptRepository::sameReceipt(r, voided); });
    voided.isDeleted = true;
    all.append(voided);
    co_return all;
}

} // namespace

QCoro::Task<> ReceiptBloc::dropVoidedPayments(Receipt voided, qint64 orderCode, QString openDate)
{
    // The reopened order is paid afresh, as far as the voided receipt paid it. A store server
    // may keep that receipt's payments on it (its bill would show as paid on every terminal that
    // opens it), take them off, or take every payment off, the order's other live receipts'
    // (an order paid in a split) too. The order is posted back (the payment choices a printed
    // check keeps) with the payments of its other live receipts and no other; reductions stay,
    // and the bill due is the voided receipt's.
    const QVariantMap keys{{QStringLiteral("store_code"), voided.storeCode},
                           {QStringLiteral("order_sequence"), orderCode},
                           {QStringLiteral("open_date"), openDate}};
    Order order;
    OrderReceipts::Recall recall;
    recall.voided = voided;
    try {
        OrderRepository orders;
        order = co_await orders.loadOrderItems(keys);
    } catch (const std::exception &e) {
        // Told by the REST client. The rule of the standing receipts reads them when the order
        // is paid: the voided receipt's payments are no money received there.
        qCWarning(lcApplication).noquote() << "recalled order not read:" << e.what();
        Order keyOnly;
        keyOnly.openDate = openDate;
        keyOnly.orderCode = orderCode;
        OrderReceipts::recalled(keyOnly, recall);
        co_return;
    }
    if (order.openDate.isEmpty())
        order.openDate = openDate;
    recall.orderRead = true;
    recall.lines = order.items;
    QList<Receipt> others;
    // A bill for part of the order is one of several: the others still pay the rest, and they
    // are read wherever the server may have filed them. What the recall read is kept, and the
    // rule of the standing receipts tells from it what is left: where it can, the order is
    // written back with the standing receipts' payments alone; where it cannot (a list not
    // read, units on no receipt read, a payment no voided receipt explains), the payments stay
    // as the server holds them and staff are told: a guess would have the guest pay a bill
    // twice, or not at all. The lines are compared, not the order's total, which a server may
    // grow as the rest of a split is paid.
    if (!PaidBefore::payExactly(order, {voided}, decimalDigits())) {
        QStringList unread;
        recall.read = co_await receiptsOf(order, voided, &unread);
        recall.unreadPos = unread;
        OrderReceipts::recalled(order, recall);
        Order rest = order;
        const PaidBefore told =
            PaidBefore::decide(rest, recall.read, OrderReceipts::recallsOf(order), decimalDigits());
        // A payment left on the rest is a choice the write-back would drop.
        if (told.unknown || PaidBefore::showsPayment(rest)) {
            qCWarning(lcApplication).noquote()
                << "recalled order" << orderCode << "keeps its payments: its receipts read"
                << (unread.isEmpty() ? "do not tell its bill" : "miss a list");
            keep(alertReceiptProblem(
                brevane::tr(QStringLiteral("clientNotification.recallPaymentsLeft"))));
            co_return;
        }
        for (const Receipt &r : std::as_const(recall.read)) {
            if (!r.isDeleted && r.status == ReceiptStatus::Normal)
                others.append(r);
        }
    } else {
        recall.read = {voided};
        recall.read.front().isDeleted = true;
        OrderReceipts::seen(order, voided);
        OrderReceipts::recalled(order, recall);
    }
    try {
        QList<PromotionPtr> restored;
        const QList<ReceiptItemDiscount> lost = rowsTheOrderLost(order, others, decimalDigits());
        if (!lost.isEmpty()) {
            QList<Promotion> masters;
            QStringList types;
            for (const ReceiptItemDiscount &row : lost) {
                if (!types.contains(row.paymentType))
                    types.append(row.paymentType);
            }
            MasterDataRepository masterData;
            for (const QString &type : std::as_const(types))
                masters.append(co_await masterData.getPromotions(type));
            for (const ReceiptItemDiscount &row : lost)
                restored.append(paymentFromRow(row, masters));
        }
        if (!keepOnlyLivePayments(order, others, restored, decimalDigits()))
            co_return;
        TableRepository tables;
        co_await tables.updatePayment(std::move(order));
    } catch (const std::exception &e) {
        // Told by the REST client; the payment screen then shows the payments the server holds.
        qCWarning(lcApplication).noquote() << "recalled order's payments not set:" << e.what();
    }
}

QCoro::Task<> ReceiptBloc::prepare(bool forRecall, Emitter &emit)
{
    if (!m_selectedReceipt)
        co_return;
    emit(ReceiptLoading{});
    if (m_selectedReceipt->isDeleted) {
        ReceiptRequestFailure failure;
        failure.message = brevane::tr(QStringLiteral("title.noReceiptToDelete"));
        emit(std::move(failure));
    } else if (forRecall) {
        emit(ReceiptConfirmRecall{});
    } else {
        emit(ReceiptConfirmDelete{});
    }
    emit(makeState<ReceiptLoaded>(m_selectedReceipt));
}

QCoro::Task<> ReceiptBloc::rePrint(Emitter &emit)
{
    // One reprint at a time: a double tap prints once.
    if (!m_selectedReceipt || m_reprinting)
        co_return;
    emit(ReceiptLoading{});
    PrinterSettings printer;
    try {
        printer = PrinterUtil::getPrinterInfo();
    } catch (const CustomException &e) {
        // No printer set up: say so, and keep the list as it is.
        keep(alertReceiptProblem(e.message()));
        emit(makeState<ReceiptLoaded>(m_selectedReceipt));
        co_return;
    }
    m_reprinting = true;
    const auto reprinted = qScopeGuard([this] { m_reprinting = false; });
    QCoro::Task<> printing = printReceiptAgain(*m_selectedReceipt, m_pos, printer);
    // The list does not wait for the paper; the guard does.
    emit(makeState<ReceiptLoaded>(m_selectedReceipt));
    co_await std::move(printing);
}

void ReceiptBloc::recomputeCashForTip(Receipt &receipt)
{
    const double total = receipt.totalAmount;
    const double tip = receipt.cashtip;
    // A tip beside a card or other payment: the cash received must cover the tip and whatever
    // the card did not (coupons counting as paid).
    const auto besidePayment = [&receipt, total, tip](double paid) {
        if (tip <= 0)
            return;
        if (paid >= total) {
            receipt.cashReceived = tip;
            receipt.cashChange = 0;
            return;
        }
        const double due = total - paid - receipt.coupon;
        if (receipt.cashReceived < tip + due) {
            receipt.cashReceived = tip + due;
            receipt.cashChange = 0;
        } else {
            receipt.cashChange = receipt.cashReceived - tip - due;
        }
    };
    if (receipt.credit > 0) {
        besidePayment(receipt.credit);
    } else if (receipt.other > 0) {
        besidePayment(receipt.other);
    } else {
        const double vouchers = receipt.getTotalVoucherValue();
        if (total + tip >= receipt.cashReceived + vouchers) {
            receipt.cashReceived = tip + total - vouchers;
            receipt.cashChange = 0;
        } else {
            receipt.cashChange = receipt.cashReceived + vouchers - tip - total;
        }
    }
}

QCoro::Task<> ReceiptBloc::updateTip(UpdateTipRequest event, Emitter &emit)
{
    emit(ReceiptLoading{});
    Receipt receipt = event.receipt;
    recomputeCashForTip(receipt);
    bool saved = false;
    bool failed = false;
    ReceiptRepository repository;
    try {
        saved = co_await repository.inputTip(receipt, m_openDate);
    } catch (const ApiException &e) {
        // Already shown by the REST client.
        qCInfo(lcApplication).noquote() << "tips not saved:" << e.message();
        failed = true;
    }
    if (!saved && !failed) {
        ReceiptRequestFailure failure;
        failure.message = requestFailureText();
        emit(std::move(failure));
    }
    // Whatever the answer, the list shows the tips the server holds now.
    emit(ReceiptLoading{});
    co_await loadList(emit);
    emit(makeState<ReceiptLoaded>());
}

QCoro::Task<> ReceiptBloc::navigateToCheckBill(Emitter &emit)
{
    // One load at a time: a second tap while the order loads would open the screen twice.
    if (!m_selectedReceipt || m_loadingOrder)
        co_return;
    m_loadingOrder = true;
    const auto loadEnded = qScopeGuard([this] { m_loadingOrder = false; });
    const Receipt receipt = *m_selectedReceipt;
    const QVariantMap keys{{QStringLiteral("store_code"), receipt.storeCode},
                           {QStringLiteral("order_sequence"), receipt.orderSequence},
                           {QStringLiteral("open_date"), m_openDate}};
    Order order;
    {
        ScopedBusy busy(QString::fromLatin1(kLoadingOrder));
        OrderRepository repository;
        try {
            order = co_await repository.loadOrderItems(keys);
        } catch (const ApiException &e) {
            qCInfo(lcApplication).noquote() << "order of the receipt not loaded:" << e.message();
            co_return;
        } catch (const DecodeError &e) {
            busy.dismiss();
            keep(alertReceiptReplyUnreadable(e));
            co_return;
        }
    }
    order.estimatePro(decimalDigits());
    auto navigation = makeState<ReceiptCheckBillNavigation>(receipt);
    navigation.order = std::move(order);
    emit(std::move(navigation));
}

} // namespace brevane
