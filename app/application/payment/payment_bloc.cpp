/*
 * Drives the payment screen of a table as a state machine: each request event has a handler that
 * changes the current order and the payments held beside it, recomputes the amounts and emits a
 * new state. Opening comes first: it settles an unfinished post, reloads the order, then takes
 * over the payments already on it. After that, category pages are read on demand, and bill
 * promotions, item discounts and cash are edited in place. The handlers share m_orders,
 * m_billPromotions and m_amounts, so a change to the order has to be followed by initDetailBill()
 * before the amounts are shown or used.
 */
#include "app/application/payment/payment_bloc.h"
#include "app/application/application_log.h"
#include "app/application/payment/settling_order.h"

#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/printing/receipt_config.h"
#include "app/repositories/master_data_repository.h"

#include <algorithm>
#include <memory>

namespace brevane {

namespace {

constexpr auto kLoadingPromotionAndPayment = "Loading Promotion and Payment...";
constexpr auto kLoadingEPromotion = "Loading E-Promotion...";
// Customer coupons are read in loadOpening only when this feature is on.
const QString kCrmFeature = QStringLiteral("CUSTOMER_CRM_BUTTON");

// An absent sub-type and an empty one count as the same here: the promotion has none.
bool paymentHasSubType(const Promotion &promotion)
{
    return !promotion.subType.value_or(QString()).isEmpty();
}

// A line's discount is the first entry of its list. AddPromotionToOrderItemRequest replaces the
// whole list with a single entry, so a line it has changed has no second one. The result is null
// for a line without a discount, and callers test for that.
PromotionPtr paymentLineDiscount(const OrderItem &line)
{
    return line.promotions.isEmpty() ? PromotionPtr() : line.promotions.first();
}

} // namespace

// Takes over the order data, starts the cash mode from the settings and registers the handlers.
// Nothing is read from the server here: that waits for FetchCategoryPromotionsRequest, so until
// then the amounts have not been computed.
PaymentBloc::PaymentBloc(std::optional<Table> table, User user, QList<Order> orders,
                         Pos posInformation, QList<AppFeature> features, QObject *parent)
    : Bloc(PaymentInitial{}, parent), m_table(std::move(table)), m_user(std::move(user)),
      m_orders(std::move(orders)), m_posInformation(std::move(posInformation)),
      m_features(std::move(features)), m_customerBloc(makeBloc<CustomerBloc>())
{
    m_billPromotions.useCashType = FileReader::settings()->useCashType;
    // Follows the customer bloc's choice in m_pendingCustomer only; m_customer stays as the
    // opening set it. States other than selected and unselected, such as those in the middle of a
    // search, leave the pending customer as it was. With this as the context object, Qt drops the
    // connection when the payment bloc is destroyed.
    QObject::connect(m_customerBloc.get(), &BlocBase::stateChanged, this, [this] {
        const CustomerState &state = m_customerBloc->state();
        if (const auto *selected = get_if<CustomerSelected>(&state))
            m_pendingCustomer = selected->customer;
        else if (holds_alternative<CustomerUnSelected>(state))
            m_pendingCustomer.reset();
    });

    // Both openers are coroutines that suspend on network reads, so they take their event by
    // value: the reference the handler receives need not outlive the first suspension.
    on<FetchCategoryPromotionsRequest>([this](const FetchCategoryPromotionsRequest &e,
                                              Emitter &emit) { return openScreen(e, emit); });
    on<FetchPromotionsRequest>(
        [this](const FetchPromotionsRequest &e, Emitter &emit) { return openCategory(e, emit); });
    on<SelectSubPromotionTypeRequest>(
        [this](const SelectSubPromotionTypeRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            // Remembered per category, so that fetchPromotion shows the same sub-type when the
            // category is opened again.
            m_selectedSubTypes.insert(m_selectedCategoryType, e.subType);
            // A sub-type without pages in the open category leaves the pages on show unchanged.
            if (m_promotionsBySubType.contains(e.subType))
                m_promotionPages = m_promotionsBySubType.value(e.subType);
            emit(makeState<FetchPromotionsSuccess>());
            co_return;
        });
    registerBillHandlers();
    registerItemDiscountHandlers();
    registerCashHandlers();
    registerSettlementHandlers();
    registerEPaymentHandlers();
}

PaymentBloc::~PaymentBloc() = default;

// Falls back to 0 decimals when the point of sale has no currency or the currency has no origin
// record, so amounts are then computed and shown as whole units.
int PaymentBloc::decimalPlaces() const
{
    const auto &currency = m_posInformation.currency;
    return currency && currency->origin ? currency->origin->decimalDigit : 0;
}

QString PaymentBloc::formatCurrency(double amount) const
{
    return Pipe::currencyFormat(amount, decimalPlaces());
}

// Recomputes m_amounts from the current order. Handlers call it after changing the order and
// before emitting the state that shows the result; a handler that skips it leaves the old amount
// due in place, which the e-money check also reads. Without orders there is no current order to
// read, so it does nothing.
void PaymentBloc::initDetailBill()
{
    if (m_orders.isEmpty())
        return;
    m_amounts.recompute(currentOrder(), decimalPlaces());
}

// Finds the first line whose discount is marked for editing, or null when none is. The pointer
// leads into the current order's own list, so use it at once and do not keep it over a change to
// the lines.
const OrderItem *PaymentBloc::orderItemSelectedWithPromotion() const
{
    if (m_orders.isEmpty())
        return nullptr;
    for (const OrderItem &line : currentOrder().items) {
        if (line.selectedHasPromotion)
            return &line;
    }
    return nullptr;
}

// The unit value of the first voucher entry being edited: a keyed value above 0 wins over the
// promotion's own. With an own value of 50 and a keyed value of 80 the result is 80; with a keyed
// value of 0 it is 50. Without such an entry there is no value.
std::optional<double> PaymentBloc::editingVoucherUnitValue() const
{
    for (const PromotionDTO &entry : m_billPromotions.vouchers) {
        if (entry.selected && entry.promotion)
            return entry.promotion->customizeValue > 0 ? entry.promotion->customizeValue
                                                       : entry.promotion->value;
    }
    return std::nullopt;
}

// ---- Opening ----

QCoro::Task<> PaymentBloc::openScreen(FetchCategoryPromotionsRequest event, Emitter &emit)
{
    // The loading state goes out without categories, so nothing can be picked from an earlier
    // opening while this one runs. Only the state's copy is emptied; m_categoryPromotions stays
    // until the new list has arrived.
    PaymentLoading loading = makeState<PaymentLoading>();
    loading.categoryPromotions.clear();
    emit(loading);
    if (m_orders.isEmpty())
        co_return;
    // A post of this order whose reply was lost is settled with the server before anything.
    SettlementHolder holder = settlementHolder(emit);
    // A refusal during opening has to end in the opening's own failure state, so the holder's
    // default reaction is replaced. The callback captures emit by reference, which holds because
    // the holder lives and is awaited inside this coroutine.
    holder.refuse = [this, &emit](std::optional<QString> alert) {
        if (alert)
            keep(UserNotifier::instance().showAlert(*alert));
        emit(makeState<FetchCategoryPromotionsFailure>());
    };
    // A true result means the earlier post has been dealt with, and the order must not be opened
    // for payment again.
    if (co_await holder.resume(m_orders.front()) || isClosed())
        co_return;
    // The closed check comes before the result is read: loadOpening also returns false when the
    // bloc closed meanwhile, and no failure may be emitted then.
    const bool loaded = co_await loadOpening(event.decimalPlaces);
    if (isClosed())
        co_return;
    if (!loaded) {
        emit(makeState<FetchCategoryPromotionsFailure>());
        co_return;
    }
    // Paid at another terminal since the order was read: nothing is left to pay here.
    if (m_orders.size() == 1 && currentOrder().isPaid) {
        // Tested for a single bill only, because only that one was replaced by the reloaded order.
        // The bills of a split still carry the flag they were handed over with, which tells
        // nothing about the server.
        finishPaidElsewhere(emit);
        co_return;
    }
    // The amounts are computed before the state is made, so the first state of the opened screen
    // already goes with them.
    initDetailBill();
    emit(makeState<FetchCategoryPromotionsSuccess>());
}

// Reads what the screen needs, in a fixed order: categories, the order as the server holds it,
// what was paid before, the payments on the order, service charge, customer, coupons. It returns
// false on a failed read, on an unknown earlier payment and when the bloc closed during an await.
// The first two also set m_openingFailed; closing leaves that flag alone. Only a complete run
// clears it.
QCoro::Task<bool> PaymentBloc::loadOpening(int openingDecimalPlaces)
{
    // What an earlier opening read is not this one's.
    m_paidBefore = PaidBefore{};
    try {
        {
            // The inner braces end this busy indicator with the category read; the later coupon
            // read opens one with its own text.
            ScopedBusy busy(QString::fromLatin1(kLoadingPromotionAndPayment));
            MasterDataRepository repository;
            const QList<Promotion> categories = co_await repository.getCategoryPromotions();
            // Emptied only after the read succeeded, so a failed one leaves the earlier list
            // whole.
            m_categoryPromotions.clear();
            for (const Promotion &category : categories) {
                // Cash-in and cash-out are not ways to pay a bill, so they are not offered as
                // categories.
                if (!category.isType(PaymentType::CashIn) && !category.isType(PaymentType::CashOut))
                    m_categoryPromotions.append(category);
            }
        }
        // The order as the server holds it now. Receipts of it that stand (the other bills of a
        // split, one recalled) keep what they paid: a single bill here is the rest, and the
        // bills of a split split that rest (they are kept as they were handed over).
        Order held = co_await reloadSettlingOrder(m_orders.front());
        // Each await may outlast the screen, so the closed check is repeated before members are
        // written.
        if (isClosed())
            co_return false;
        m_paidBefore = co_await PaidBefore::applyTo(held, openingDecimalPlaces);
        if (isClosed())
            co_return false;
        // When it is not known what was paid before, the rest to pay is not known either. The
        // opening stops here, before the reloaded order replaces the one held.
        if (m_paidBefore.unknown) {
            // Nothing is shown or taken as the order's bill.
            m_openingFailed = true;
            keep(UserNotifier::instance().showAlert(m_paidBefore.alert()));
            co_return false;
        }
        // The guests are worked out from currentOrder() and not from held, which has been moved
        // from by then. A split keeps its bills, since replacing one of them with the whole order
        // would charge lines of the other bills again.
        if (m_orders.size() == 1) {
            m_orders.front() = std::move(held);
            currentOrder().guest = m_paidBefore.guestsOfTheRest(currentOrder());
        }
        // Must come after the order is replaced, since it reads the payments from it, and before
        // the service charge below, since it resets the held one.
        takeOverOrderPayments();

        // A service charge already on the order is only taken into the holder; adding it again
        // would charge it twice. Otherwise the first service promotion is added, but only when the
        // receipt settings ask for it, the order is subject to it and the service category is
        // among those on offer.
        if (PromotionPtr service = currentOrder().serviceChargePromotion()) {
            m_billPromotions.serviceCharge = service;
        } else if (ReceiptConfig::settings()->appendServiceCharge &&
                   currentOrder().isContainsServiceCharge() &&
                   std::any_of(m_categoryPromotions.cbegin(), m_categoryPromotions.cend(),
                               [](const Promotion &category) {
                                   return category.isType(PaymentType::Service);
                               })) {
            MasterDataRepository repository;
            const QString serviceGroup = toWire(PaymentType::Service);
            const QList<Promotion> services = co_await repository.getPromotions(serviceGroup);
            if (isClosed())
                co_return false;
            if (!services.isEmpty()) {
                // The holder and addPromotion are given the same object, so the two start from one
                // record of the charge.
                m_billPromotions.serviceCharge = std::make_shared<Promotion>(services.first());
                currentOrder().addPromotion(m_billPromotions.serviceCharge);
            }
        }
        // Estimated only now, so that the service charge added above is part of the bill's
        // amounts.
        currentOrder().estimatePro(openingDecimalPlaces);

        // The pending and the current customer start out equal. Later choices in the customer bloc
        // move only the pending one, as connected in the constructor.
        if (const std::shared_ptr<Customer> &onOrder = currentOrder().customer) {
            m_pendingCustomer = onOrder->copyWiths();
            m_customer = onOrder->copyWiths();
            co_await m_customerBloc->initCustomer(m_customer);
            if (isClosed())
                co_return false;
        }

        if (AppFeature::isOn(m_features, kCrmFeature)) {
            ScopedBusy busy(QString::fromLatin1(kLoadingEPromotion));
            MasterDataRepository repository;
            // Built before the await: a conditional temporary inside an awaited call is destroyed
            // twice by the compiler.
            const QString searchText =
                m_customer ? m_customer->phoneNumber.value_or(QString()) : QString();
            // The search uses the customer's phone number; without a customer or a number the
            // search text is empty.
            const QList<Promotion> found = co_await repository.getEPromotionList(searchText);
            m_ePromotions = sharedPromotions(found);
        }
        // The flag is cleared as the very last step, so an opening that stops halfway cannot pass
        // for a complete one.
        m_openingFailed = false;
        co_return true;
    } catch (const std::exception &e) {
        // The exception ends here and becomes a false result, which openScreen turns into the
        // failure state. Members written before the throw keep their new values, hence the flag
        // below.
        qCWarning(lcApplication).noquote() << "Payment opening failed:" << e.what();
        // What the holder holds is not the bill as read: nothing goes out from it.
        m_openingFailed = true;
        co_return false;
    }
}

void PaymentBloc::takeOverOrderPayments()
{
    // A retried opening starts again from what the reloaded order carries.
    const Order &order = currentOrder();
    // The general take-over runs first. The credit and e-money lists are then replaced only when
    // the order carries such payments; with none on it, they stay as takeOver left them.
    m_billPromotions.takeOver(order);
    if (const QList<PromotionPtr> credit = order.creditPromotions(); !credit.isEmpty())
        m_billPromotions.credits = credit;
    if (const QList<PromotionPtr> eMoney = order.emoneyPromotions(); !eMoney.isEmpty())
        m_billPromotions.eMoneys = eMoney;
    // Left empty on purpose for loadOpening, which settles the service charge right after this
    // call. A call from elsewhere would lose the held charge while the order might still carry it.
    m_billPromotions.serviceCharge.reset();
}

// ---- Category pages ----

QCoro::Task<> PaymentBloc::openCategory(FetchPromotionsRequest event, Emitter &emit)
{
    emit(makeState<PaymentLoading>());
    // Set before the read, so a failed category is still the selected one and the coupons below
    // are paged for it.
    m_selectedCategoryType = event.type;
    PromotionPageMap pages;
    try {
        pages = co_await fetchPromotion(event.type);
    } catch (const std::exception &e) {
        // The REST client has shown the failure; the category is shown as an empty one.
        qCWarning(lcApplication).noquote()
            << "Promotions of" << event.type << "failed:" << e.what();
        // A throwing read never reached the clearing inside fetchPromotion, so it is done here.
        // Otherwise the sub-types of the category shown before would be offered under this one;
        // the local pages are still empty at this point.
        m_promotionsBySubType.clear();
    }
    if (isClosed())
        co_return;
    m_promotionPages = pages;
    // The coupons were read at opening; here they are only paged anew for the category now
    // selected, without asking the server.
    pageEPromotions(m_ePromotions, m_selectedCategoryType, kEPromotionPageSize,
                    m_ePromotionsBySubType, m_ePromotionPages);
    // Two states in this order: first the change of category, then the pages to show in it.
    emit(makeState<ChangeCategoryPromotionSuccess>());
    emit(makeState<FetchPromotionsSuccess>());
}

// Reads the promotions of one payment type, groups them by sub-type into m_promotionsBySubType and
// returns the pages of the sub-type to show. The members change only after the read has succeeded;
// an exception is left to openCategory.
QCoro::Task<PromotionPageMap> PaymentBloc::fetchPromotion(QString type)
{
    MasterDataRepository repository;
    const QList<Promotion> fetched = co_await repository.getPromotions(type);
    // Starts as true and turns false at the first promotion without a sub-type, so it is also true
    // for an empty category.
    m_isAllHaveSubType = true;
    std::optional<QString> firstSubType;
    if (fetched.isEmpty()) {
        // Nothing to pick from: the sub-type groups of the category shown before must not be
        // offered under this one.
        m_promotionsBySubType.clear();
        co_return PromotionPageMap{};
    }
    m_promotionsBySubType.clear();
    m_promotionPages.clear();
    // Only the list of the opened type is rebuilt: the other still mirrors what the order holds,
    // so pressing an applied payment of that type takes it off instead of adding it twice.
    if (type == toWire(PaymentType::Credit))
        m_billPromotions.credits.clear();
    if (type == toWire(PaymentType::EMoney))
        m_billPromotions.eMoneys.clear();
    // Taken after the await on purpose: a reference into the order list is not held over a
    // suspension, during which the list could change.
    Order &order = currentOrder();
    for (const Promotion &value : fetched) {
        auto promotion = std::make_shared<Promotion>(value);
        if (promotion->isType(PaymentType::Cash)) {
            // Works on the fresh copy made above, which is also the one placed on the pages, so a
            // count taken from the order shows on the note itself.
            takeOverNoteCount(order, promotion);
        } else if (promotion->isType(PaymentType::Credit) ||
                   promotion->isType(PaymentType::EMoney)) {
            // The list holds the order's record, whose keyed amount the money engine reads.
            if (order.isContainsPromotion(*promotion)) {
                QList<PromotionPtr> &list = promotion->isType(PaymentType::Credit)
                                                ? m_billPromotions.credits
                                                : m_billPromotions.eMoneys;
                // The record already on the order is listed, not the fresh copy. With the copy in
                // the list, an amount keyed there would never reach the order.
                list.append(orderRecordOf(order, promotion));
            }
        }
        if (!paymentHasSubType(*promotion))
            m_isAllHaveSubType = false;
        pagePromotionBySubType(m_promotionsBySubType, promotion, kPromotionPageSize, firstSubType);
    }
    // The sub-type last chosen in this category wins; otherwise it is the one the paging call
    // reported as first. If the remembered one is no longer among the groups, value() yields an
    // empty page map.
    const QString subType = m_selectedSubTypes.value(type, firstSubType.value_or(QString()));
    co_return m_promotionsBySubType.value(subType);
}

// ---- Bill promotions and non-cash payments ----

template <class UnSelected>
void PaymentBloc::toggleKeyedPromotion(PromotionPtr &selected, const PromotionPtr &promotion,
                                       Emitter &emit)
{
    // Chooses the payment whose amount is keyed next. No amount changes yet, so nothing is
    // recomputed; that waits for finishKeyedPromotion. The UnSelected state goes out only when
    // selectKeyed returns true.
    emit(makeState<PaymentLoading>());
    if (BillPromotions::selectKeyed(selected, currentOrder(), promotion))
        emit(makeState<UnSelected>());
    emit(makeState<FetchPromotionsSuccess>());
}

template <class UnSelected>
void PaymentBloc::finishKeyedPromotion(PromotionPtr &selected, qint64 value, Emitter &emit)
{
    // Completes what toggleKeyedPromotion began: the value goes to the selected payment, and the
    // bill is recomputed only if enterKeyed accepted it. The UnSelected state is emitted in either
    // case, so the screen leaves keying even when nothing was entered.
    emit(makeState<PaymentLoading>());
    if (BillPromotions::enterKeyed(selected, value))
        initDetailBill();
    emit(makeState<UnSelected>());
    emit(makeState<FetchPromotionsSuccess>());
}

void PaymentBloc::registerBillHandlers()
{
    // Every step here changes the current order and has the money engine recompute it.
    const auto changeBill = [this](Emitter &emit, const auto &step) {
        // The step runs to its end before this lambda returns, so the handlers' steps may capture
        // their event by reference. The amounts are recomputed after the step and before the
        // success state; swapping the two would show the old total.
        emit(makeState<PaymentLoading>());
        step(currentOrder());
        initDetailBill();
        emit(makeState<FetchPromotionsSuccess>());
    };
    on<SelectServiceChargePromotionRequest>(
        [this, changeBill](const SelectServiceChargePromotionRequest &e,
                           Emitter &emit) -> QCoro::Task<> {
            changeBill(emit, [&](Order &order) {
                // Works as a switch. A charge not on the order is cloned with quantity 1, held and
                // added; one that is on the order and held is taken off both. If the order carries
                // it but the holder is empty, nothing changes.
                PromotionPtr &held = m_billPromotions.serviceCharge;
                if (!order.isContainsPromotion(*e.promotion)) {
                    held = std::make_shared<Promotion>(e.promotion->clone(1));
                    order.addPromotion(held);
                } else if (held) {
                    order.removePromotion(*e.promotion);
                    held.reset();
                }
            });
            co_return;
        });
    on<ClearServiceChargePromotionRequest>(
        [this, changeBill](const ClearServiceChargePromotionRequest &,
                           Emitter &emit) -> QCoro::Task<> {
            changeBill(emit, [&](Order &order) {
                order.removeServiceChargePromotion();
                m_billPromotions.serviceCharge.reset();
            });
            co_return;
        });
    on<AddDiscPromotionRequest>([this, changeBill](const AddDiscPromotionRequest &e,
                                                   Emitter &emit) -> QCoro::Task<> {
        changeBill(emit, [&](Order &order) {
            // One bill discount at a time: a new one replaces those on the order.
            if (!order.isContainsPromotion(*e.promotion))
                order.removeBillDiscountPromotion();
            // The older discounts were removed above only when the pressed one was not among them.
            // Pressing the applied discount therefore reaches the toggle with it still on the
            // order.
            BillPromotions::toggleBillPromotion(order, e.promotion, m_billPromotions.billDiscount);
        });
        co_return;
    });
    on<RemoveDiscPromotionRequest>(
        [this, changeBill](const RemoveDiscPromotionRequest &, Emitter &emit) -> QCoro::Task<> {
            changeBill(emit, [&](Order &order) {
                PromotionPtr &held = m_billPromotions.billDiscount;
                // Both conditions are needed: without a held discount, or with one the order no
                // longer carries, the order stays as it is and is merely recomputed.
                if (held && order.isContainsPromotion(*held)) {
                    order.removePromotion(*held);
                    held.reset();
                }
            });
            co_return;
        });

    on<AddVoucherPromotionRequest>(
        [this, changeBill](const AddVoucherPromotionRequest &e, Emitter &emit) -> QCoro::Task<> {
            changeBill(emit, [&](Order &order) {
                m_billPromotions.addVoucher(order, e.promotion, decimalPlaces());
            });
            co_return;
        });
    on<IncreaQuantityVoucherRequest>(
        [this, changeBill](const IncreaQuantityVoucherRequest &e, Emitter &emit) -> QCoro::Task<> {
            changeBill(emit, [&](Order &) {
                m_billPromotions.increaseVoucher(e.promotionDTO, decimalPlaces());
            });
            co_return;
        });
    on<DecreaQuantityVoucherRequest>(
        [this, changeBill](const DecreaQuantityVoucherRequest &e, Emitter &emit) -> QCoro::Task<> {
            changeBill(emit, [&](Order &order) {
                m_billPromotions.decreaseVoucher(order, e.promotionDTO, decimalPlaces());
            });
            co_return;
        });
    on<RemoveVoucherPromotionRequest>([this, changeBill](const RemoveVoucherPromotionRequest &e,
                                                         Emitter &emit) -> QCoro::Task<> {
        changeBill(emit,
                   [&](Order &order) { m_billPromotions.removeVoucher(order, e.promotionDTO); });
        co_return;
    });
    on<ClearVoucherPromotionRequest>(
        [this, changeBill](const ClearVoucherPromotionRequest &, Emitter &emit) -> QCoro::Task<> {
            changeBill(emit, [&](Order &order) { m_billPromotions.clearVouchers(order); });
            co_return;
        });
    // Only opens an entry for editing, so the amounts are not recomputed. They follow when
    // UnSelectVoucherPromotionRequest brings the value.
    on<EditVoucherRequest>([this](const EditVoucherRequest &e, Emitter &emit) -> QCoro::Task<> {
        emit(makeState<PaymentLoading>());
        m_billPromotions.editVoucher(e.promotionDTO);
        emit(makeState<FetchPromotionsSuccess>());
        co_return;
    });
    on<UnSelectVoucherPromotionRequest>(
        [this](const UnSelectVoucherPromotionRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            // Read before the loop, because the loop overwrites the keyed value it is derived
            // from.
            const std::optional<double> unitValue = editingVoucherUnitValue();
            for (PromotionDTO &entry : m_billPromotions.vouchers) {
                if (!entry.selected)
                    continue;
                const double value = e.value;
                // The keypad offers the unit value; taking it unchanged leaves the entry as it was.
                if (entry.promotion && unitValue != value) {
                    // The entry holds the total of its vouchers, the promotion the value of one.
                    // Keying 50 for an entry of 3 stores 150 in the entry and 50 in
                    // customizeValue.
                    entry.value = value * static_cast<double>(entry.quantity);
                    entry.promotion->customizeValue = value;
                }
                entry.selected = false;
                initDetailBill();
                // Only the first selected entry is finished; the unit value above was read from
                // the same selection.
                break;
            }
            emit(makeState<UnSelectVoucherPromotionSuccess>());
            emit(makeState<FetchPromotionsSuccess>());
            co_return;
        });

    on<AddCreditPromotionRequest>([this, changeBill](const AddCreditPromotionRequest &e,
                                                     Emitter &emit) -> QCoro::Task<> {
        changeBill(emit, [&](Order &order) { m_billPromotions.toggleCredit(order, e.promotion); });
        co_return;
    });
    on<SelectCreditPromotionRequest>(
        [this](const SelectCreditPromotionRequest &e, Emitter &emit) -> QCoro::Task<> {
            toggleKeyedPromotion<UnSelectCreditPromotionSuccess>(m_billPromotions.selectedCredit,
                                                                 e.promotion, emit);
            co_return;
        });
    on<UnSelectCreditPromotionRequest>(
        [this](const UnSelectCreditPromotionRequest &e, Emitter &emit) -> QCoro::Task<> {
            finishKeyedPromotion<UnSelectCreditPromotionSuccess>(m_billPromotions.selectedCredit,
                                                                 e.value, emit);
            co_return;
        });
    on<RemoveCreditPromotionRequest>(
        [this](const RemoveCreditPromotionRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            // The bill is recomputed only when a credit was really removed, while the keyboard is
            // cleared either way, so a half-typed amount cannot end up in the next payment.
            if (m_billPromotions.removeCredit(currentOrder(), e.promotion))
                initDetailBill();
            emit(makeState<NeedClearValueKeyboardState>());
            emit(makeState<FetchPromotionsSuccess>());
            co_return;
        });

    on<AddEMoneyPromotionRequest>(
        [this](const AddEMoneyPromotionRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            // The amount due is the one left by the last recompute, and the toggle decides with it
            // whether e-money may be added. A refusal ends with the failure state: no recompute
            // and no success state follow it.
            if (m_billPromotions.toggleEMoney(currentOrder(), e.promotion, m_amounts.due) ==
                BillPromotions::EMoneyToggle::Refused) {
                PaymentRequestFailure refused = makeState<PaymentRequestFailure>();
                refused.message = brevane::tr(QStringLiteral("clientError.enoughAmount"));
                emit(refused);
                co_return;
            }
            initDetailBill();
            emit(makeState<FetchPromotionsSuccessAndHideIndicator>());
            co_return;
        });
    on<SelectEMoneyPromotionRequest>(
        [this](const SelectEMoneyPromotionRequest &e, Emitter &emit) -> QCoro::Task<> {
            toggleKeyedPromotion<UnSelectEMoneyPromotionSuccess>(m_billPromotions.selectedEMoney,
                                                                 e.promotion, emit);
            co_return;
        });
    on<UnSelectEMoneyPromotionRequest>(
        [this](const UnSelectEMoneyPromotionRequest &e, Emitter &emit) -> QCoro::Task<> {
            finishKeyedPromotion<UnSelectEMoneyPromotionSuccess>(m_billPromotions.selectedEMoney,
                                                                 e.value, emit);
            co_return;
        });
    on<RemoveEMoneyPromotionRequest>(
        [this](const RemoveEMoneyPromotionRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            m_billPromotions.removeEMoney(currentOrder(), e.promotion);
            initDetailBill();
            emit(makeState<NeedClearValueKeyboardState>());
            emit(makeState<FetchPromotionsSuccess>());
            co_return;
        });

    on<AddUnpaidPromotionRequest>([this, changeBill](const AddUnpaidPromotionRequest &e,
                                                     Emitter &emit) -> QCoro::Task<> {
        changeBill(emit, [&](Order &order) { m_billPromotions.toggleUnpaid(order, e.promotion); });
        co_return;
    });
}

// ---- Item discounts ----

void PaymentBloc::clearSelectedHasPromotionOfOrderItem()
{
    // Clears the edit mark on lines that have a discount. Lines without one are skipped, so
    // callers that empty a line's discounts reset its mark themselves.
    for (OrderItem &line : currentOrder().items) {
        if (!line.promotions.isEmpty())
            line.selectedHasPromotion = false;
    }
}

// Returns one coupon to the customer's count, whatever the quantity of the line's discount,
// because only one was taken when it was put on the line. From 3 coupons, adding one to a line
// leaves 2; raising that discount to quantity 2 still leaves 2; removing it gives 3 again.
// Discounts that are not coupons, and coupons no longer listed, change nothing.
void PaymentBloc::giveCouponBack(const PromotionPtr &lineDiscount)
{
    if (!lineDiscount || !lineDiscount->crmSource)
        return;
    for (const PromotionPtr &coupon : m_ePromotions) {
        if (coupon && coupon->id == lineDiscount->id) {
            coupon->increaseQuantity();
            return;
        }
    }
}

void PaymentBloc::registerItemDiscountHandlers()
{
    on<PaymentSelectOrderItemRequest>(
        [this](const PaymentSelectOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            // At most one line stays selected: the pressed one is switched and the others are
            // cleared. A press on a line with quantity 0 or less leaves the selection as it is.
            if (e.orderItem.quantity > 0) {
                for (OrderItem &line : currentOrder().items) {
                    if (line == e.orderItem)
                        line.selected = !line.selected;
                    else
                        line.selected = false;
                }
            }
            emit(makeState<FetchPromotionsSuccess>());
            co_return;
        });
    on<AddPromotionToOrderItemRequest>(
        [this](const AddPromotionToOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            // A coupon's count is the one on the customer's e-promotion, wherever it is shown.
            PromotionPtr coupon;
            if (e.promotion->crmSource) {
                coupon = e.promotion;
                // Matched by id, because the promotion in the event may be a different object from
                // the listed one. If the list does not have it, the count on the event's own
                // object is used.
                for (const PromotionPtr &listed : m_ePromotions) {
                    if (listed && listed->id == e.promotion->id) {
                        coupon = listed;
                        break;
                    }
                }
            }
            QList<OrderItem> &lines = currentOrder().items;
            for (OrderItem &line : lines) {
                if (!line.selected)
                    continue;
                const PromotionPtr current = paymentLineDiscount(line);
                if (current && *current == *e.promotion) {
                    // Pressing the same discount again raises its quantity up to that of the line.
                    // On a line of 2 the discount goes from 1 to 2, and a third press does nothing
                    // since 3 is more than 2. No further coupon is taken for this.
                    if (current->quantity + 1 <= line.quantity)
                        current->increaseQuantity();
                } else {
                    if (coupon && coupon->quantity <= 0)
                        continue; // no coupon of this kind is left
                    // The coupon check above comes first, so a line keeps its present discount
                    // when the new one is used up. The replaced coupon has to be given back before
                    // the list is overwritten, as its record is gone afterwards.
                    for (const PromotionPtr &replaced : line.promotions)
                        giveCouponBack(replaced);
                    // The line gets its own clone with quantity 1. Sharing the listed object would
                    // mix the units discounted on this line with the coupons the customer has
                    // left.
                    line.promotions = {std::make_shared<Promotion>(e.promotion->clone(1))};
                    if (coupon)
                        coupon->decreaseQuantity();
                }
                // Clear first, then mark: the line has a discount by now, so clearing afterwards
                // would also remove its own mark.
                clearSelectedHasPromotionOfOrderItem();
                line.selectedHasPromotion = true;
            }
            initDetailBill();
            emit(makeState<FetchPromotionsSuccess>());
            co_return;
        });
    on<RemovePromotionToOrderItemRequest>(
        [this](const RemovePromotionToOrderItemRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            for (OrderItem &line : currentOrder().items) {
                if (line.promotions.isEmpty() || !(line == e.orderItem))
                    continue;
                // Coupons go back before the list is emptied; in the other order there would be
                // nothing left to give back.
                for (const PromotionPtr &removed : line.promotions)
                    giveCouponBack(removed);
                line.promotions.clear();
                line.selectedHasPromotion = false;
            }
            initDetailBill();
            emit(makeState<FetchPromotionsSuccess>());
            co_return;
        });
    on<ClearPromotionOfOrderItemsRequest>(
        [this](const ClearPromotionOfOrderItemsRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            for (OrderItem &line : currentOrder().items) {
                for (const PromotionPtr &removed : line.promotions)
                    giveCouponBack(removed);
                line.promotions.clear();
                line.selectedHasPromotion = false;
            }
            initDetailBill();
            emit(makeState<FetchPromotionsSuccess>());
            co_return;
        });
    on<SelectOrderItemHasPromotionRequest>([this](const SelectOrderItemHasPromotionRequest &e,
                                                  Emitter &emit) -> QCoro::Task<> {
        emit(makeState<PaymentLoading>());
        for (OrderItem &line : currentOrder().items) {
            if (line.promotions.isEmpty())
                continue;
            // Switches the mark of the pressed line and clears it on the other discounted lines,
            // so at most one distinct line is open for editing.
            line.selectedHasPromotion = line == e.orderItem ? !line.selectedHasPromotion : false;
        }
        emit(makeState<FetchPromotionsSuccess>());
        co_return;
    });
    on<IncrePromotionOfOrderItemRequest>([this](const IncrePromotionOfOrderItemRequest &,
                                                Emitter &emit) -> QCoro::Task<> {
        emit(makeState<PaymentLoading>());
        for (OrderItem &line : currentOrder().items) {
            const PromotionPtr discount = paymentLineDiscount(line);
            // The discount may not cover more units than the line has: with 3 of 3 discounted the
            // quantity stays at 3.
            if (discount && line.selectedHasPromotion && discount->quantity + 1 <= line.quantity)
                discount->increaseQuantity();
        }
        initDetailBill();
        emit(makeState<FetchPromotionsSuccess>());
        co_return;
    });
    on<DecrePromotionOfOrderItemRequest>(
        [this](const DecrePromotionOfOrderItemRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            for (OrderItem &line : currentOrder().items) {
                const PromotionPtr discount = paymentLineDiscount(line);
                if (!discount || !line.selectedHasPromotion)
                    continue;
                // From 2 upwards one unit is taken off. At 1 the discount itself goes: its coupon
                // is returned and the line is cleared, so no discount of quantity 0 stays on the
                // order.
                if (discount->quantity >= 2) {
                    discount->decreaseQuantity();
                } else if (discount->quantity == 1) {
                    giveCouponBack(discount);
                    line.promotions.clear();
                    line.selectedHasPromotion = false;
                }
            }
            initDetailBill();
            emit(makeState<FetchPromotionsSuccess>());
            co_return;
        });
    on<SetQuantityPromotionRequest>(
        [this](const SetQuantityPromotionRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            if (e.quantity >= 1) {
                for (OrderItem &line : currentOrder().items) {
                    const PromotionPtr discount = paymentLineDiscount(line);
                    // A typed quantity has to fit the line: 3 on a line of 2 is passed over, as is
                    // anything below 1. The first marked line that fits takes it and the search
                    // ends.
                    if (discount && line.selectedHasPromotion && line.quantity >= e.quantity) {
                        discount->quantity = e.quantity;
                        emit(makeState<SetQuantityPromotionItemDiscSuccess>());
                        break;
                    }
                }
            }
            initDetailBill();
            emit(makeState<FetchPromotionsSuccess>());
            co_return;
        });
}

// ---- Cash ----

void PaymentBloc::registerCashHandlers()
{
    on<CashInRequest>([this](const CashInRequest &e, Emitter &emit) -> QCoro::Task<> {
        // The same event has two meanings. While notes are counted the value is the number of the
        // selected note; otherwise it is the cash amount received. A rejected count returns before
        // the loading state, so the screen is not left loading.
        if (m_billPromotions.useCashType) {
            const PromotionPtr selected = checkIsSelectedCashPromotion(m_promotionPages);
            // A direct count stays below 99; larger counts come from the number typed first.
            if (!selected || e.value < 0 || e.value > 98)
                co_return;
            emit(makeState<PaymentLoading>());
            BillPromotions::countNote(currentOrder(), selected, e.value);
            initDetailBill();
            selected->select();
            emit(makeState<IncreQuantityCashSuccess>());
            co_return;
        }
        emit(makeState<PaymentLoading>());
        // The keyed amount replaces the one received before, it is not added to it. The typed
        // count and the counts on the pages are reset as well, so notes counted earlier do not
        // stand beside a keyed amount.
        currentOrder().cashReceived = static_cast<double>(e.value);
        m_billPromotions.cashCount = 0;
        initDetailBill();
        BillPromotions::clearNoteCounts(m_promotionPages);
        emit(makeState<CashInSuccess>());
    });
    on<PressUseCashTypeRequest>(
        [this](const PressUseCashTypeRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            // The switch gets the order because cash already entered on it belongs to one mode or
            // the other; the bill is therefore recomputed at once.
            m_billPromotions.toggleCashType(currentOrder());
            initDetailBill();
            emit(makeState<PressUseCashTypeSuccess>());
            emit(makeState<FetchPromotionsSuccess>());
            co_return;
        });
    // The denomination handlers are silent while cash is keyed as an amount.
    const auto counting = [this](Emitter &emit) {
        // Each handler that uses this must return at once on false. No state has been emitted
        // then, so the screen stays as it was; on true the loading state is out and the handler
        // has to follow it with a success state.
        if (!m_billPromotions.useCashType)
            return false;
        emit(makeState<PaymentLoading>());
        return true;
    };
    on<SelectCashRequest>(
        [this, counting](const SelectCashRequest &e, Emitter &emit) -> QCoro::Task<> {
            if (!counting(emit))
                co_return;
            BillPromotions::selectNote(m_promotionPages, e.promotion);
            emit(makeState<FetchPromotionsSuccess>());
        });
    on<SetQuantityCashRequest>(
        [this, counting](const SetQuantityCashRequest &e, Emitter &emit) -> QCoro::Task<> {
            if (!counting(emit))
                co_return;
            // Only records the typed number, so nothing is recomputed. It takes effect when
            // MultipleQuantityCashRequest passes cashCount on with the pressed note.
            m_billPromotions.typeCashCount(e.quantity);
            emit(makeState<FetchPromotionsSuccess>());
        });
    on<MultipleQuantityCashRequest>(
        [this, counting](const MultipleQuantityCashRequest &e, Emitter &emit) -> QCoro::Task<> {
            if (!counting(emit))
                co_return;
            // The typed count is read here, before endNotePress finishes the press. The recompute
            // stands between the two, so endNotePress sees an order whose amounts already include
            // the note.
            pressDenomination(currentOrder(), e.promotion, m_billPromotions.cashCount);
            initDetailBill();
            if (m_billPromotions.endNotePress(currentOrder(), m_promotionPages))
                emit(makeState<IncreQuantityCashSuccess>());
            emit(makeState<FetchPromotionsSuccess>());
        });
    on<IncreQuantityCashRequest>(
        [this, counting](const IncreQuantityCashRequest &, Emitter &emit) -> QCoro::Task<> {
            if (!counting(emit))
                co_return;
            // The helper reports whether it changed the order, and only then is the bill
            // recomputed. The success state is sent regardless, because the loading state is
            // already out.
            if (increaseSelectedCash(currentOrder(), m_promotionPages))
                initDetailBill();
            emit(makeState<FetchPromotionsSuccess>());
        });
    on<DecreQuantityCashRequest>(
        [this, counting](const DecreQuantityCashRequest &, Emitter &emit) -> QCoro::Task<> {
            if (!counting(emit))
                co_return;
            if (decreaseSelectedCash(currentOrder(), m_promotionPages))
                initDetailBill();
            emit(makeState<FetchPromotionsSuccess>());
        });
    on<DeleteQuantityCashRequest>(
        [this, counting](const DeleteQuantityCashRequest &, Emitter &emit) -> QCoro::Task<> {
            if (!counting(emit))
                co_return;
            if (BillPromotions::removeSelectedNote(currentOrder(), m_promotionPages))
                initDetailBill();
            emit(makeState<FetchPromotionsSuccess>());
        });
    on<DeleteCashRequest>([this](const DeleteCashRequest &, Emitter &emit) -> QCoro::Task<> {
        emit(makeState<PaymentLoading>());
        // A static call on the order alone: the cash mode and typed count in m_billPromotions stay
        // as they are. RemoveCashRequest below goes through the holder instead.
        BillPromotions::removeAllCash(currentOrder());
        initDetailBill();
        emit(makeState<FetchPromotionsSuccess>());
        co_return;
    });
    on<RemoveCashRequest>([this](const RemoveCashRequest &, Emitter &emit) -> QCoro::Task<> {
        m_billPromotions.dropCash(currentOrder());
        initDetailBill();
        emit(makeState<FetchPromotionsSuccess>());
        co_return;
    });
}

} // namespace brevane
