/*
 * Drives the settlement screen of one or more orders: each request from the screen becomes a
 * change of the current order, a recompute of its amounts and one or more emitted states. Opening
 * comes first: it reads the order again, works out what standing receipts already paid, takes over
 * the payments on the order and loads the payment categories. The cash, credit, e-money, discount
 * and voucher handlers then share the order, m_billPromotions, m_promotionPages and m_amounts.
 * Whatever changes the order must be followed by initDetailBill, or the amounts shown and checked
 * are those from before the change.
 */
#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/application_log.h"
#include "app/application/payment/settling_order.h"

#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/repositories/master_data_repository.h"

#include <algorithm>
#include <memory>

namespace brevane {

namespace {

// Feature key that decides whether openScreen reads the e-promotions of the bill's customer.
const QString kCheckBillCrmFeature = QStringLiteral("CUSTOMER_CRM_BUTTON");

} // namespace

// The index of the active alternative picks the text, so the table has to follow the order of the
// alternatives in CheckBillState entry by entry.
QString checkBillStateName(const CheckBillState &state)
{
    // The names the second display compares, independent of the C++ type names.
    static const char *const names[] = {"PaymentInitial",
                                        "Loading",
                                        "Loaded",
                                        "PrepareCheckBillState",
                                        "PaymentRequestFailure",
                                        "RequestSuccess",
                                        "FetchCategoryPromotionsSuccess",
                                        "FetchPromotionsSuccess",
                                        "FetchPromotionsSuccessAndHideIndicator",
                                        "ChangeCategoryPromotionSuccess",
                                        "SplitBillScreenRequestSuccess",
                                        "CashInSuccess",
                                        "IncreQuantityCashSuccess",
                                        "PressUseCashTypeSuccess",
                                        "NeedClearValueKeyboardState",
                                        "UnSelectCreditPromotionSuccess",
                                        "UnSelectEMoneyPromotionSuccess",
                                        "UnSelectVoucherPromotionSuccess",
                                        "OpenDialogConfirmState",
                                        "OpenDialogPaymentEmoneyState",
                                        "SuccessPaymentEmoneyState",
                                        "EPaymentQRCodeExpired",
                                        "GetEPaymentInformationSuccess",
                                        "GetEPaymentInformationfailed",
                                        "SelectEMoneyPaymentRequestSuccess",
                                        "CloseEPaymentDialogRequestSuccess",
                                        "LeaveAllowed"};
    // This catches a missing or surplus entry at compile time, but not two entries in the wrong
    // order: a state inserted in the middle needs its name at the same position.
    static_assert(std::size(names) == std::variant_size_v<CheckBillState>);
    return QString::fromLatin1(names[state.index()]);
}

CheckBillBloc::CheckBillBloc(User user, QList<Order> orders, Pos pos, QList<AppFeature> features,
                             QObject *parent)
    : Bloc(CheckBillInitial{}, parent), m_user(std::move(user)), m_orders(std::move(orders)),
      m_pos(std::move(pos)), m_features(std::move(features)),
      m_customerBloc(makeBloc<CustomerBloc>())
{
    // Only the starting mode for cash: true counts notes, false takes an amount. Opening the cash
    // category sets it again from what the order holds.
    m_billPromotions.useCashType = FileReader::settings()->useCashType;
    // One entry per order handed over; the list has to keep the size of m_orders.
    m_acceptedOrders.resize(m_orders.size());
    // Follows the customer picked in the customer bloc. Only a selection or its removal matters;
    // other customer states leave the pick as it is. The pick is kept apart from
    // m_appliedCustomer, which the bill uses and which changes only on opening and in
    // applyCustomer.
    QObject::connect(m_customerBloc.get(), &BlocBase::stateChanged, this, [this] {
        const CustomerState &state = m_customerBloc->state();
        if (const auto *selected = get_if<CustomerSelected>(&state))
            m_selectedCustomer = selected->customer;
        else if (holds_alternative<CustomerUnSelected>(state))
            m_selectedCustomer.reset();
    });

    registerSettlementHandlers();
    registerEPaymentHandlers();
    // openScreen and openCategory are coroutines that take the event by value: the copy lives in
    // their frame, so it is still there after their awaits, when the reference given here may be
    // gone.
    on<CheckBillOpenRequest>(
        [this](const CheckBillOpenRequest &e, Emitter &emit) { return openScreen(e, emit); });
    on<CheckBillDetailViewRequest>(
        [this](const CheckBillDetailViewRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            // "Detail" stands here in the place where openCategory puts a category's type.
            m_selectedType = QStringLiteral("Detail");
            emit(makeState<CheckBillDetailViewChosen>());
            co_return;
        });
    on<CheckBillOpenCategoryRequest>([this](const CheckBillOpenCategoryRequest &e, Emitter &emit) {
        return openCategory(e, emit);
    });
    on<CheckBillSelectSubTypeRequest>(
        [this](const CheckBillSelectSubTypeRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            // Remembered per type, so fetchPromotion returns to this sub-type when the same
            // category is opened again.
            m_selectedSubTypes.insert(m_selectedType, e.subType);
            // A sub-type without a loaded group leaves the pages shown as they are.
            if (m_promotionGroups.contains(e.subType))
                m_promotionPages = m_promotionGroups.value(e.subType);
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    registerCashHandlers();
    registerDenominationHandlers();
    registerPaymentHandlers();
    registerVoucherHandlers();
    registerCustomerHandlers();
}

CheckBillBloc::~CheckBillBloc() = default;

int CheckBillBloc::decimalDigits() const
{
    // No currency, or a currency without its origin, counts as zero decimals. The same figure goes
    // to the amounts, the voucher steps and formatCurrency, so they agree on the precision.
    const auto &currency = m_pos.currency;
    return currency && currency->origin ? currency->origin->decimalDigit : 0;
}

std::optional<double> CheckBillBloc::editingVoucherUnitValue() const
{
    // The first selected voucher that has a promotion decides. A customized value above zero wins
    // over the promotion's own: with value 50 and customizeValue 0 the result is 50, with
    // customizeValue 30 it is 30. No such voucher gives nullopt, which compares unequal to any
    // typed value.
    for (const PromotionDTO &entry : m_billPromotions.vouchers) {
        if (entry.selected && entry.promotion)
            return entry.promotion->customizeValue > 0 ? entry.promotion->customizeValue
                                                       : entry.promotion->value;
    }
    return std::nullopt;
}

bool CheckBillBloc::isAllPaid() const
{
    // Also true for an empty list of orders, so a caller that needs at least one paid order has to
    // check for that itself.
    return std::all_of(m_orders.cbegin(), m_orders.cend(),
                       [](const Order &order) { return order.isPaid; });
}

QString CheckBillBloc::formatCheckBillAmount(double amount, int decimalDigits)
{
    // Without decimals anything under 1 is shown as zero, negative amounts included: 0.6 and -500
    // both give "0". With two decimals 0.6 goes on to the currency format.
    if (decimalDigits <= 0 && amount < 1)
        return QStringLiteral("0");
    return Pipe::currencyFormat(amount, decimalDigits);
}

QString CheckBillBloc::formatCurrency(double amount) const
{
    return formatCheckBillAmount(amount, decimalDigits());
}

void CheckBillBloc::initDetailBill()
{
    // Without an order there is nothing to compute, and m_amounts keeps what it held.
    if (m_orders.isEmpty())
        return;
    // Derives the amounts from the order as it stands now. Handlers call it after their change and
    // before the state that shows the result; the e-money check also relies on m_amounts.due being
    // current.
    m_amounts.recompute(currentOrder(), decimalDigits());
}

// ---- Opening ----

QCoro::Task<> CheckBillBloc::openScreen(CheckBillOpenRequest event, Emitter &emit)
{
    emit(CheckBillLoading{});
    // With no order the loading state is the last one emitted.
    if (m_orders.isEmpty())
        co_return;
    // A post of this order whose reply was lost is settled with the server before anything.
    if (co_await resumeSettlement(emit) || isClosed())
        co_return;
    // All reads of the opening share one failure path below. After each await isClosed is asked
    // again, because the bloc may have been closed meanwhile and must then neither change its
    // members nor emit.
    try {
        // The order as the server holds it now. Receipts of it that stand (the other bills of a
        // split, one recalled) keep what they paid: a single bill here is the rest, with its own
        // guests, and the bills of a split split that rest (they are kept as handed over).
        // What an earlier opening read is not this one's.
        m_paidBefore = PaidBefore{};
        // The fresh order goes into a local first and is moved into m_orders only further down,
        // once the earlier receipts are known.
        Order loaded = co_await reloadSettlingOrder(m_orders.front());
        if (isClosed())
            co_return;
        m_paidBefore = co_await PaidBefore::applyTo(loaded, event.decimalDigits);
        if (isClosed())
            co_return;
        // An unknown result arrives as a value and not as an exception, so it needs its own way
        // out here, with the same failure flag as the catch block.
        if (m_paidBefore.unknown) {
            // Nothing can be taken until a read tells them: the screen shows none of the bill
            // and offers its retry.
            m_openingFailed = true;
            emit(makeState<CheckBillLoading>());
            // The alert is not awaited: the handler ends at once, without waiting for staff to
            // close it.
            keep(UserNotifier::instance().showAlert(m_paidBefore.alert()));
            co_return;
        }
        // Only a single bill is replaced by the reloaded order. With several, m_orders stays as
        // handed over and the reload serves only to work out m_paidBefore.
        if (m_orders.size() == 1) {
            // The guests have to be worked out before the next line, which moves the order away.
            loaded.guest = m_paidBefore.guestsOfTheRest(loaded);
            m_orders.front() = std::move(loaded);
        }
        // Must follow the replacement above, so that the payments come from the order that will be
        // settled.
        takeOverOrderPayments();
        currentOrder().estimatePro(event.decimalDigits);

        if (const std::shared_ptr<Customer> &onOrder = currentOrder().customer) {
            // Two separate copies, so that a change to the picked customer does not reach the
            // applied one. They start equal, which means a confirm request has nothing to ask
            // until someone else is picked.
            m_selectedCustomer = onOrder->copyWiths();
            m_appliedCustomer = onOrder->copyWiths();
            co_await m_customerBloc->initCustomer(m_appliedCustomer);
            if (isClosed())
                co_return;
        }
        if (AppFeature::isOn(m_features, kCheckBillCrmFeature)) {
            // The busy notice lasts as long as this object, so it also ends when the read throws
            // or the handler returns early.
            ScopedBusy busy(QStringLiteral("Loading E-Promotion..."));
            MasterDataRepository repository;
            // A bill without a customer, or a customer without a phone number, searches with an
            // empty text.
            const QString searchText =
                m_appliedCustomer ? m_appliedCustomer->phoneNumber.value_or(QString()) : QString();
            const QList<Promotion> found = co_await repository.getEPromotionList(searchText);
            if (isClosed())
                co_return;
            m_ePromotions = sharedPromotions(found);
        }
        // The amounts are ready before the categories are read, so the state emitted at the end
        // finds both.
        initDetailBill();
        QList<Promotion> categories;
        {
            ScopedBusy busy(QStringLiteral("Loading Promotion and Payment..."));
            MasterDataRepository repository;
            categories = co_await repository.getCategoryPromotions();
        }
        if (isClosed())
            co_return;
        // Emptied first, since a retry runs this again and would otherwise list each category
        // twice.
        m_categoryPromotions.clear();
        for (const Promotion &category : std::as_const(categories)) {
            // These five types get no entry in the list of categories; the others keep the order
            // in which the server sent them.
            if (category.isType(PaymentType::CashIn) || category.isType(PaymentType::CashOut) ||
                category.isType(PaymentType::ItemDiscount) ||
                category.isType(PaymentType::Discount) || category.isType(PaymentType::Service))
                continue;
            m_categoryPromotions.append(category);
        }
    } catch (const std::exception &e) {
        // The REST client (or the order's read) has shown the failure; the screen stays on its
        // loading state with its retry, and nothing is paid or printed from the bill held.
        qCWarning(lcApplication).noquote() << "Check-bill opening failed:" << e.what();
        // Set before the state is made, so a screen that reacts to that loading state can tell a
        // failed opening from one still running.
        m_openingFailed = true;
        if (!isClosed())
            emit(makeState<CheckBillLoading>());
        co_return;
    }
    // Cleared only after every read has succeeded: a retry that stops halfway still counts as
    // failed.
    m_openingFailed = false;
    emit(makeState<CheckBillCategoriesLoaded>());
}

void CheckBillBloc::takeOverOrderPayments()
{
    const Order &order = currentOrder();
    // Brings m_billPromotions in line with what the order already carries. The lists below are
    // assigned and not appended to, so running this on a second opening does not double a payment.
    m_billPromotions.takeOver(order);
    m_billPromotions.credits = order.creditPromotions();
    m_billPromotions.eMoneys = order.emoneyPromotions();
    m_billPromotions.serviceCharge = order.serviceChargePromotion();
}

// ---- Category pages ----

QCoro::Task<> CheckBillBloc::openCategory(CheckBillOpenCategoryRequest event, Emitter &emit)
{
    emit(makeState<CheckBillLoading>());
    // Set before the read, and used again after it to page the e-promotions for the same type.
    m_selectedType = event.type;
    try {
        ScopedBusy busy(QStringLiteral("Fetching Promotion..."));
        // Read into a local, so the pages on screen are replaced only once the read has succeeded
        // and the bloc is still open.
        PromotionPageMap pages = co_await fetchPromotion(event.type);
        if (isClosed())
            co_return;
        m_promotionPages = std::move(pages);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote()
            << "Check-bill promotions of" << event.type << "failed:" << e.what();
        co_return;
    }
    // Replaces the mode taken from the settings: an order that already has cash notes opens in
    // counting mode, one without them in amount mode.
    if (event.type == toWire(PaymentType::Cash))
        m_billPromotions.useCashType = !currentOrder().cashPromotions().isEmpty();
    // The e-promotions are not read again here. Those held from the opening, or from the last
    // applied customer, are only paged anew for the type now selected.
    pageEPromotions(m_ePromotions, m_selectedType, kEPromotionPageSize, m_ePromotionGroups,
                    m_ePromotionPages);
    emit(makeState<CheckBillCategoryChanged>());
    emit(makeState<CheckBillPromotionsLoaded>());
}

QCoro::Task<PromotionPageMap> CheckBillBloc::fetchPromotion(QString type)
{
    MasterDataRepository repository;
    const QList<Promotion> fetched = co_await repository.getPromotions(type);
    // Assumed until a promotion proves otherwise: one promotion without a sub-type is enough to
    // turn it off for the whole category.
    m_hasSubType = true;
    m_subTypes.clear();
    std::optional<QString> firstSubType;
    if (fetched.isEmpty())
        co_return PromotionPageMap{};
    m_promotionGroups.clear();
    // Both lists are rebuilt by the loop for the opened type alone: opening credit fills credits
    // and leaves eMoneys empty. The payments on the order itself are not removed by this.
    m_billPromotions.credits.clear();
    m_billPromotions.eMoneys.clear();
    Order &order = currentOrder();
    for (const Promotion &value : fetched) {
        // One shared object per promotion goes to the note count, the order lookup and the pages,
        // so they all work on the same instance.
        auto promotion = std::make_shared<Promotion>(value);
        if (type == toWire(PaymentType::Cash) && promotion->isType(PaymentType::Cash)) {
            takeOverNoteCount(order, promotion);
        } else if ((type == toWire(PaymentType::Credit) || type == toWire(PaymentType::EMoney)) &&
                   order.isContainsPromotion(*promotion)) {
            // The outer condition lets only credit and e-money through, so anything that is not
            // credit belongs to the e-money list.
            QList<PromotionPtr> &list = type == toWire(PaymentType::Credit)
                                            ? m_billPromotions.credits
                                            : m_billPromotions.eMoneys;
            list.append(orderRecordOf(order, promotion));
        }
        const QString subType = promotion->subType.value_or(QString());
        // Sub-types are kept once each, in order of first appearance: A, B, A gives A, B.
        if (subType.isEmpty())
            m_hasSubType = false;
        else if (!m_subTypes.contains(subType))
            m_subTypes.append(subType);
        // Also fills firstSubType, which serves below as the choice for a category opened for the
        // first time.
        pagePromotionBySubType(m_promotionGroups, promotion, kPromotionPageSize, firstSubType);
    }
    // A sub-type chosen earlier for this category comes before the first one found. If the
    // remembered one is no longer among the groups, the lookup yields an empty set of pages.
    const QString subType = m_selectedSubTypes.value(type, firstSubType.value_or(QString()));
    co_return m_promotionGroups.value(subType);
}

// ---- Cash ----

void CheckBillBloc::registerCashHandlers()
{
    on<CheckBillCashInRequest>(
        [this](const CheckBillCashInRequest &e, Emitter &emit) -> QCoro::Task<> {
            const PromotionPtr selected = checkIsSelectedCashPromotion(m_promotionPages);
            // In counting mode the typed value is a number of pieces of the selected note, from 0
            // to 98. Typing 5 counts that note five times; typing 120, or typing with no note
            // selected, meets neither branch and emits nothing. In amount mode the same 120
            // becomes the cash received.
            if (e.value >= 0 && e.value <= 98 && selected && m_billPromotions.useCashType) {
                emit(makeState<CheckBillLoading>());
                BillPromotions::countNote(currentOrder(), selected, e.value);
                initDetailBill();
                selected->select();
                emit(makeState<CheckBillCashQuantityApplied>());
            } else if (!m_billPromotions.useCashType) {
                emit(makeState<CheckBillLoading>());
                // The amount replaces the one before, it is not added to it. The typed count and
                // the counts on the pages are cleared as well, so that cash does not stand on the
                // screen in both ways.
                currentOrder().cashReceived = static_cast<double>(e.value);
                m_billPromotions.cashCount = 0;
                initDetailBill();
                BillPromotions::clearNoteCounts(m_promotionPages);
                emit(makeState<CheckBillCashInSuccess>());
            }
            co_return;
        });
    on<CheckBillInputTipRequest>(
        [this](const CheckBillInputTipRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            // Replaces the earlier tip; entering 5 after 10 leaves 5.
            currentOrder().cashTip = e.tip;
            initDetailBill();
            emit(makeState<CheckBillCashInSuccess>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillRemoveCashRequest>(
        [this](const CheckBillRemoveCashRequest &, Emitter &emit) -> QCoro::Task<> {
            m_billPromotions.dropCash(currentOrder());
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillToggleCashTypeRequest>(
        [this](const CheckBillToggleCashTypeRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            m_billPromotions.toggleCashType(currentOrder());
            initDetailBill();
            emit(makeState<CheckBillCashTypeToggled>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillDeleteCashRequest>(
        [this](const CheckBillDeleteCashRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            // Works on the order alone: the entry mode and the typed count in m_billPromotions
            // stay as they are, unlike with the toggle above.
            BillPromotions::removeAllCash(currentOrder());
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
}

void CheckBillBloc::registerDenominationHandlers()
{
    // Every denomination handler is silent while cash is entered as an amount.
    const auto counting = [this](Emitter &emit) {
        // Returns before anything is emitted, so a dropped request leaves the current state in
        // place. Callers must stop when this gives false. The helper captures only the bloc's
        // pointer and is copied into each handler, so it may outlive this method.
        if (!m_billPromotions.useCashType)
            return false;
        emit(makeState<CheckBillLoading>());
        return true;
    };
    on<CheckBillSelectCashRequest>(
        [this, counting](const CheckBillSelectCashRequest &e, Emitter &emit) -> QCoro::Task<> {
            if (!counting(emit))
                co_return;
            // Only marks the note on the pages. No money changes, so nothing is recomputed.
            BillPromotions::selectNote(m_promotionPages, e.promotion);
            emit(makeState<CheckBillPromotionsLoaded>());
        });
    on<CheckBillSetCashQuantityRequest>(
        [this, counting](const CheckBillSetCashQuantityRequest &e, Emitter &emit) -> QCoro::Task<> {
            if (!counting(emit))
                co_return;
            // The count is only kept here; the order changes when a denomination is pressed.
            // Typing 3 and then pressing a note hands 3 to pressDenomination.
            m_billPromotions.typeCashCount(e.quantity);
            emit(makeState<CheckBillPromotionsLoaded>());
        });
    on<CheckBillDenominationPressed>(
        [this, counting](const CheckBillDenominationPressed &e, Emitter &emit) -> QCoro::Task<> {
            if (!counting(emit))
                co_return;
            // Uses the count typed before. endNotePress follows the recompute and closes the
            // press; its result decides whether the screen is also told that a quantity was
            // applied.
            pressDenomination(currentOrder(), e.promotion, m_billPromotions.cashCount);
            initDetailBill();
            if (m_billPromotions.endNotePress(currentOrder(), m_promotionPages))
                emit(makeState<CheckBillCashQuantityApplied>());
            emit(makeState<CheckBillPromotionsLoaded>());
        });
    on<CheckBillIncreaseCashRequest>(
        [this, counting](const CheckBillIncreaseCashRequest &, Emitter &emit) -> QCoro::Task<> {
            if (!counting(emit))
                co_return;
            // The helper reports whether it did anything, and the amounts are recomputed only
            // then. The loaded state follows in either case, so the screen does not stay on
            // loading.
            if (increaseSelectedCash(currentOrder(), m_promotionPages))
                initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
        });
    on<CheckBillDecreaseCashRequest>(
        [this, counting](const CheckBillDecreaseCashRequest &, Emitter &emit) -> QCoro::Task<> {
            if (!counting(emit))
                co_return;
            if (decreaseSelectedCash(currentOrder(), m_promotionPages))
                initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
        });
    on<CheckBillDeleteCashQuantityRequest>(
        [this, counting](const CheckBillDeleteCashQuantityRequest &,
                         Emitter &emit) -> QCoro::Task<> {
            if (!counting(emit))
                co_return;
            // Takes off the note selected on the pages; when there was nothing to remove the
            // amounts stay as they are.
            if (BillPromotions::removeSelectedNote(currentOrder(), m_promotionPages))
                initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
        });
}

// ---- Credit, e-money, unpaid, bill discount, service charge ----

void CheckBillBloc::registerPaymentHandlers()
{
    // Every step here changes the current order and has the money engine recompute it.
    const auto changeBill = [this](Emitter &emit, const auto &step) {
        // The order of these steps matters: the step has to be finished before the recompute, and
        // the recompute before the loaded state, or the screen would show old amounts beside the
        // new payment.
        emit(makeState<CheckBillLoading>());
        step(currentOrder());
        initDetailBill();
        emit(makeState<CheckBillPromotionsLoaded>());
    };
    on<CheckBillAddCreditRequest>([this, changeBill](const CheckBillAddCreditRequest &e,
                                                     Emitter &emit) -> QCoro::Task<> {
        // The step runs before changeBill returns, so it can hold the event by reference. A step
        // that waits for something could not be used this way.
        changeBill(emit, [&](Order &order) { m_billPromotions.toggleCredit(order, e.promotion); });
        co_return;
    });
    on<CheckBillSelectCreditRequest>(
        [this](const CheckBillSelectCreditRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            // Chooses the credit payment that the keypad will fill. The order's amounts do not
            // change yet, so there is no recompute.
            if (BillPromotions::selectKeyed(m_billPromotions.selectedCredit, currentOrder(),
                                            e.promotion))
                emit(makeState<CheckBillCreditValueEntered>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillCreditValueRequest>(
        [this](const CheckBillCreditValueRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            // The value goes in through selectedCredit and not through the order, so a credit has
            // to be selected first. When it is not taken, the amounts stay, but both states still
            // follow.
            if (BillPromotions::enterKeyed(m_billPromotions.selectedCredit, e.value))
                initDetailBill();
            emit(makeState<CheckBillCreditValueEntered>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillRemoveCreditRequest>(
        [this](const CheckBillRemoveCreditRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            if (m_billPromotions.removeCredit(currentOrder(), e.promotion))
                initDetailBill();
            emit(makeState<CheckBillClearKeyboardState>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillAddEMoneyRequest>(
        [this](const CheckBillAddEMoneyRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            // The amount still due limits what e-money may be added, which is why m_amounts has to
            // be current at this point.
            if (m_billPromotions.toggleEMoney(currentOrder(), e.promotion, m_amounts.due) ==
                BillPromotions::EMoneyToggle::Refused) {
                // A refusal ends the handler with this state: no recompute and no loaded state
                // after it, so the message is not replaced at once.
                CheckBillPaymentFailure refused = makeState<CheckBillPaymentFailure>();
                refused.message = brevane::tr(QStringLiteral("clientError.enoughAmount"));
                emit(refused);
                co_return;
            }
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoadedHideIndicator>());
        });
    on<CheckBillRemoveEMoneyRequest>(
        [this](const CheckBillRemoveEMoneyRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            m_billPromotions.removeEMoney(currentOrder(), e.promotion);
            initDetailBill();
            emit(makeState<CheckBillClearKeyboardState>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillSelectEMoneyRequest>(
        [this](const CheckBillSelectEMoneyRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            if (BillPromotions::selectKeyed(m_billPromotions.selectedEMoney, currentOrder(),
                                            e.promotion))
                emit(makeState<CheckBillEMoneyValueEntered>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillEMoneyValueRequest>(
        [this](const CheckBillEMoneyValueRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            // Same pattern as for credit, with its own selection, so choosing an e-money payment
            // does not disturb the selected credit.
            if (BillPromotions::enterKeyed(m_billPromotions.selectedEMoney, e.value))
                initDetailBill();
            emit(makeState<CheckBillEMoneyValueEntered>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillAddUnpaidRequest>([this, changeBill](const CheckBillAddUnpaidRequest &e,
                                                     Emitter &emit) -> QCoro::Task<> {
        changeBill(emit, [&](Order &order) { m_billPromotions.toggleUnpaid(order, e.promotion); });
        co_return;
    });
    // A bill discount or service charge pressed again comes off; other bill discounts already on
    // the order stay.
    on<CheckBillAddDiscountRequest>([this, changeBill](const CheckBillAddDiscountRequest &e,
                                                       Emitter &emit) -> QCoro::Task<> {
        changeBill(emit, [&](Order &order) {
            // Discount and service charge share this step and differ only in the member that holds
            // their promotion, so that pressing one does not displace the other.
            BillPromotions::toggleBillPromotion(order, e.promotion, m_billPromotions.billDiscount);
        });
        co_return;
    });
    on<CheckBillServiceChargeRequest>([this, changeBill](const CheckBillServiceChargeRequest &e,
                                                         Emitter &emit) -> QCoro::Task<> {
        changeBill(emit, [&](Order &order) {
            BillPromotions::toggleBillPromotion(order, e.promotion, m_billPromotions.serviceCharge);
        });
        co_return;
    });
}

// ---- Vouchers ----

void CheckBillBloc::registerVoucherHandlers()
{
    // Every voucher step has the money engine recompute the current order.
    const auto changeVouchers = [this](Emitter &emit, const auto &step) {
        // Same order as for the payments: change the vouchers, recompute, then show. The steps run
        // at once, within the call.
        emit(makeState<CheckBillLoading>());
        step(currentOrder());
        initDetailBill();
        emit(makeState<CheckBillPromotionsLoaded>());
    };
    on<CheckBillAddVoucherRequest>([this, changeVouchers](const CheckBillAddVoucherRequest &e,
                                                          Emitter &emit) -> QCoro::Task<> {
        changeVouchers(emit, [&](Order &order) {
            m_billPromotions.addVoucher(order, e.promotion, decimalDigits());
        });
        co_return;
    });
    on<CheckBillIncreaseVoucherRequest>(
        [this, changeVouchers](const CheckBillIncreaseVoucherRequest &e,
                               Emitter &emit) -> QCoro::Task<> {
            changeVouchers(emit, [&](Order &) {
                // The entry itself carries the quantity, so the order handed to the step is not
                // needed here; decreasing does need it.
                m_billPromotions.increaseVoucher(e.promotionDTO, decimalDigits());
            });
            co_return;
        });
    on<CheckBillDecreaseVoucherRequest>(
        [this, changeVouchers](const CheckBillDecreaseVoucherRequest &e,
                               Emitter &emit) -> QCoro::Task<> {
            changeVouchers(emit, [&](Order &order) {
                m_billPromotions.decreaseVoucher(order, e.promotionDTO, decimalDigits());
            });
            co_return;
        });
    on<CheckBillRemoveVoucherRequest>([this, changeVouchers](const CheckBillRemoveVoucherRequest &e,
                                                             Emitter &emit) -> QCoro::Task<> {
        changeVouchers(
            emit, [&](Order &order) { m_billPromotions.removeVoucher(order, e.promotionDTO); });
        co_return;
    });
    on<CheckBillClearVouchersRequest>([this, changeVouchers](const CheckBillClearVouchersRequest &,
                                                             Emitter &emit) -> QCoro::Task<> {
        changeVouchers(emit, [&](Order &order) { m_billPromotions.clearVouchers(order); });
        co_return;
    });
    on<CheckBillEditVoucherRequest>(
        [this](const CheckBillEditVoucherRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            // Marks the entry whose value the keypad will change. The value request below looks
            // for that mark, and until then no amount changes.
            m_billPromotions.editVoucher(e.promotionDTO);
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillVoucherValueRequest>(
        [this](const CheckBillVoucherValueRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            // Taken before the loop, which changes the customized value and clears the selection
            // this lookup depends on.
            const std::optional<double> unitValue = editingVoucherUnitValue();
            for (PromotionDTO &entry : m_billPromotions.vouchers) {
                if (!entry.selected)
                    continue;
                const double value = e.value;
                // The keypad offers the value per piece; taking it unchanged leaves the entry as
                // it was.
                if (entry.promotion && unitValue != value) {
                    // The entry holds the total and the promotion the value per piece: three
                    // vouchers of 50 changed to 40 give an entry value of 120 and a customizeValue
                    // of 40.
                    entry.value = value * static_cast<double>(entry.quantity);
                    entry.promotion->customizeValue = value;
                }
                // The edit ends even when the value was left unchanged, so the next keypad entry
                // does not land on this voucher again.
                entry.selected = false;
                initDetailBill();
                // One value request changes one entry, the first selected one.
                break;
            }
            // Sent even when no voucher was selected, so the screen leaves its loading state.
            emit(makeState<CheckBillVoucherValueEntered>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
}

// ---- Customer ----

void CheckBillBloc::registerCustomerHandlers()
{
    on<CheckBillConfirmCustomerRequest>(
        [this](const CheckBillConfirmCustomerRequest &, Emitter &emit) -> QCoro::Task<> {
            // The first customer of a bill is applied without asking, by a further event.
            // Replacing an applied customer by a different one asks first; picking the same one
            // again, or none, only shows the page again.
            if (!m_appliedCustomer)
                add(CheckBillApplyCustomerRequest{});
            else if (m_selectedCustomer && !(*m_selectedCustomer == *m_appliedCustomer))
                emit(makeState<CheckBillConfirmCustomerDialog>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillApplyCustomerRequest>([this](const CheckBillApplyCustomerRequest &, Emitter &emit) {
        return applyCustomer(emit);
    });
}

QCoro::Task<> CheckBillBloc::applyCustomer(Emitter &emit)
{
    // Nothing picked, or the customer already applied: the handler ends without a state and
    // without a read.
    if (!m_selectedCustomer || (m_appliedCustomer && *m_selectedCustomer == *m_appliedCustomer))
        co_return;
    emit(makeState<CheckBillLoading>());
    // A copy, so that a later change of the pick does not reach the applied customer.
    m_appliedCustomer = m_selectedCustomer->copyWiths();
    co_await m_customerBloc->initCustomer(m_appliedCustomer);
    if (isClosed())
        co_return;
    // Dropped after the customer bloc was set up, because a selection it announces on the way
    // would be stored here through the connection made in the constructor. Without a pick, a later
    // confirm request opens no dialog.
    m_selectedCustomer.reset();
    try {
        MasterDataRepository repository;
        const QString phone = m_appliedCustomer->phoneNumber.value_or(QString());
        const QList<Promotion> found = co_await repository.getEPromotionList(phone);
        if (isClosed())
            co_return;
        m_ePromotions = sharedPromotions(found);
    } catch (const std::exception &e) {
        // The REST client has shown the failure; the customer stays applied.
        qCWarning(lcApplication).noquote() << "Check-bill e-promotions failed:" << e.what();
        co_return;
    }
    // The pages still refer to the list from before, so they are built again for the open
    // category, as openCategory does.
    pageEPromotions(m_ePromotions, m_selectedType, kEPromotionPageSize, m_ePromotionGroups,
                    m_ePromotionPages);
    emit(makeState<CheckBillPromotionsLoaded>());
}

} // namespace brevane
