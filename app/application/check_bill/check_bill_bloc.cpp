#include "app/application/check_bill/check_bill_bloc.h"
#include "app/application/application_log.h"

#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/repositories/master_data_repository.h"
#include "app/repositories/order_repository.h"

#include <QVariantMap>

#include <algorithm>
#include <memory>

namespace brevane {

namespace {

const QString kCheckBillCrmFeature = QStringLiteral("CUSTOMER_CRM_BUTTON");

// The order sequence as the order query takes it: the server sends it as a number or a text.
QString checkBillSequenceText(const Json &sequence)
{
    if (sequence.is_number_integer())
        return QString::number(sequence.get<qint64>());
    if (sequence.is_number())
        return QString::number(sequence.get<double>(), 'f', 0);
    if (sequence.is_string())
        return QString::fromStdString(sequence.get<std::string>());
    return QString();
}

// The order's own record equal to `promotion`, so what is keyed for it reaches the money engine.
PromotionPtr checkBillHeldRecord(const Order &order, const PromotionPtr &promotion)
{
    for (const PromotionPtr &held : order.promotions) {
        if (held && *held == *promotion)
            return held;
    }
    return promotion;
}

void checkBillRemoveEqual(QList<PromotionPtr> &list, const Promotion &promotion)
{
    list.removeIf([&promotion](const PromotionPtr &p) { return p && *p == promotion; });
}

bool checkBillListHolds(const QList<PromotionPtr> &list, const Promotion &promotion)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&promotion](const PromotionPtr &p) { return p && *p == promotion; });
}

} // namespace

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
                                        "CloseEPaymentDialogRequestSuccess"};
    static_assert(std::size(names) == std::variant_size_v<CheckBillState>);
    return QString::fromLatin1(names[state.index()]);
}

CheckBillBloc::CheckBillBloc(User user, QList<Order> orders, Pos pos, QList<AppFeature> features,
                             QObject *parent)
    : Bloc(CheckBillInitial{}, parent), m_user(std::move(user)), m_orders(std::move(orders)),
      m_pos(std::move(pos)), m_features(std::move(features)),
      m_customerBloc(makeBloc<CustomerBloc>())
{
    m_useCashType = FileReader::useCashType;
    m_acceptedOrders.resize(m_orders.size());
    QObject::connect(m_customerBloc.get(), &BlocBase::stateChanged, this, [this] {
        const CustomerState &state = m_customerBloc->state();
        if (const auto *selected = std::get_if<CustomerSelected>(&state))
            m_selectedCustomer = selected->customer;
        else if (std::holds_alternative<CustomerUnSelected>(state))
            m_selectedCustomer.reset();
    });

    registerSettlementHandlers();
    registerEPaymentHandlers();
    on<CheckBillOpenRequest>(
        [this](const CheckBillOpenRequest &e, Emitter &emit) { return openScreen(e, emit); });
    on<CheckBillDetailViewRequest>(
        [this](const CheckBillDetailViewRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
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
            m_selectedSubTypes.insert(m_selectedType, e.subType);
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
    const auto &currency = m_pos.currency;
    return currency && currency->origin ? currency->origin->decimalDigit : 0;
}

bool CheckBillBloc::isAllPaid() const
{
    return std::all_of(m_orders.cbegin(), m_orders.cend(),
                       [](const Order &order) { return order.isPaid; });
}

QString CheckBillBloc::formatCheckBillAmount(double amount, int decimalDigits)
{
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
    if (m_orders.isEmpty())
        return;
    Order &order = currentOrder();
    order.estimatePro(decimalDigits());
    m_subTotal = order.subTotalAmount;
    m_total = order.totalAmount;
    m_tip = order.cashTip + order.creditTip;
    m_due = order.due;
    m_change = order.change;
    m_cashReceived = order.cashReceived;
}

// ---- Opening ----

QCoro::Task<> CheckBillBloc::openScreen(CheckBillOpenRequest event, Emitter &emit)
{
    emit(CheckBillLoading{});
    if (m_orders.isEmpty())
        co_return;
    try {
        if (m_orders.size() == 1) {
            ScopedBusy busy(QStringLiteral("Fetching Order..."));
            OrderRepository repository;
            const Order &order = currentOrder();
            QVariantMap key{
                {QStringLiteral("store_code"), repository.getStoreNo()},
                {QStringLiteral("open_date"), order.openDate},
                {QStringLiteral("order_sequence"), checkBillSequenceText(order.orderCode)}};
            Order loaded = co_await repository.loadOrderWithMergeItem(key);
            if (isClosed())
                co_return;
            m_orders[m_currentOrderIndex] = std::move(loaded);
        }
        takeOverOrderPayments();
        currentOrder().estimatePro(event.decimalDigits);

        if (const std::shared_ptr<Customer> &onOrder = currentOrder().customer) {
            m_selectedCustomer = onOrder->copyWiths();
            m_appliedCustomer = onOrder->copyWiths();
            co_await m_customerBloc->initCustomer(m_appliedCustomer);
            if (isClosed())
                co_return;
        }
        if (AppFeature::isOn(m_features, kCheckBillCrmFeature)) {
            ScopedBusy busy(QStringLiteral("Loading E-Promotion..."));
            MasterDataRepository repository;
            const QString searchText =
                m_appliedCustomer ? m_appliedCustomer->phoneNumber.value_or(QString()) : QString();
            const QList<Promotion> found = co_await repository.getEPromotionList(searchText);
            if (isClosed())
                co_return;
            m_ePromotions.clear();
            for (const Promotion &promotion : found)
                m_ePromotions.append(std::make_shared<Promotion>(promotion));
        }
        initDetailBill();
        QList<Promotion> categories;
        {
            ScopedBusy busy(QStringLiteral("Loading Promotion and Payment..."));
            MasterDataRepository repository;
            categories = co_await repository.getCategoryPromotions();
        }
        if (isClosed())
            co_return;
        m_categoryPromotions.clear();
        for (const Promotion &category : std::as_const(categories)) {
            if (category.isType(PaymentType::CashIn) || category.isType(PaymentType::CashOut) ||
                category.isType(PaymentType::ItemDiscount) ||
                category.isType(PaymentType::Discount) || category.isType(PaymentType::Service))
                continue;
            m_categoryPromotions.append(category);
        }
    } catch (const std::exception &e) {
        // The REST client has shown the failure; the screen stays on its loading state.
        qCWarning(lcApplication).noquote() << "Check-bill opening failed:" << e.what();
        co_return;
    }
    emit(makeState<CheckBillCategoriesLoaded>());
}

void CheckBillBloc::takeOverOrderPayments()
{
    const Order &order = currentOrder();
    const QList<PromotionPtr> discounts = order.discountBillPromotions();
    m_billDiscountPromotion = discounts.isEmpty() ? PromotionPtr() : discounts.first();
    m_voucherPromotions.clear();
    for (const PromotionPtr &voucher : order.voucherPromotions()) {
        PromotionDTO entry;
        entry.promotion = voucher;
        entry.quantity = voucher->quantity;
        entry.value = voucher->value;
        m_voucherPromotions.append(entry);
    }
    const QList<PromotionPtr> unpaid = order.unPaidPromotions();
    m_unpaidPromotion = unpaid.isEmpty() ? PromotionPtr() : unpaid.first();
    m_creditPromotions = order.creditPromotions();
    m_eMoneyPromotions = order.emoneyPromotions();
    m_serviceChargePromotion = order.serviceChargePromotion();
}

// ---- Category pages ----

QCoro::Task<> CheckBillBloc::openCategory(CheckBillOpenCategoryRequest event, Emitter &emit)
{
    emit(makeState<CheckBillLoading>());
    m_selectedType = event.type;
    try {
        ScopedBusy busy(QStringLiteral("Fetching Promotion..."));
        PromotionPageMap pages = co_await fetchPromotion(event.type);
        if (isClosed())
            co_return;
        m_promotionPages = std::move(pages);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote()
            << "Check-bill promotions of" << event.type << "failed:" << e.what();
        co_return;
    }
    if (event.type == toWire(PaymentType::Cash))
        m_useCashType = !currentOrder().cashPromotions().isEmpty();
    if (!m_ePromotions.isEmpty()) {
        if (std::optional<PromotionPageMap> ePages = filterEPromotion(m_ePromotions))
            m_ePromotionPages = *ePages;
    }
    emit(makeState<CheckBillCategoryChanged>());
    emit(makeState<CheckBillPromotionsLoaded>());
}

QCoro::Task<PromotionPageMap> CheckBillBloc::fetchPromotion(QString type)
{
    MasterDataRepository repository;
    const QList<Promotion> fetched = co_await repository.getPromotions(type);
    m_hasSubType = true;
    m_subTypes.clear();
    std::optional<QString> firstSubType;
    if (fetched.isEmpty())
        co_return PromotionPageMap{};
    m_promotionGroups.clear();
    m_creditPromotions.clear();
    m_eMoneyPromotions.clear();
    Order &order = currentOrder();
    for (const Promotion &value : fetched) {
        auto promotion = std::make_shared<Promotion>(value);
        if (type == toWire(PaymentType::Cash) && promotion->isType(PaymentType::Cash)) {
            promotion->quantity = 0;
            if (order.isContainsPromotion(*promotion)) {
                for (const PromotionPtr &held : order.cashPromotions()) {
                    if (*held == *promotion)
                        promotion->quantity = held->quantity;
                }
                order.removePromotion(*promotion);
                order.addPromotion(promotion);
            }
        } else if ((type == toWire(PaymentType::Credit) || type == toWire(PaymentType::EMoney)) &&
                   order.isContainsPromotion(*promotion)) {
            QList<PromotionPtr> &list =
                type == toWire(PaymentType::Credit) ? m_creditPromotions : m_eMoneyPromotions;
            list.append(checkBillHeldRecord(order, promotion));
        }
        const QString subType = promotion->subType.value_or(QString());
        if (subType.isEmpty())
            m_hasSubType = false;
        else if (!m_subTypes.contains(subType))
            m_subTypes.append(subType);
        pagePromotionBySubType(m_promotionGroups, promotion, kPromotionPageSize, firstSubType);
    }
    const QString subType = m_selectedSubTypes.value(type, firstSubType.value_or(QString()));
    co_return m_promotionGroups.value(subType);
}

std::optional<PromotionPageMap>
CheckBillBloc::filterEPromotion(const QList<PromotionPtr> &ePromotions)
{
    m_ePromotionGroups.clear();
    m_ePromotionPages.clear();
    std::optional<QString> firstSubType;
    for (const PromotionPtr &promotion : ePromotions) {
        if (promotion && promotion->type == m_selectedType)
            pagePromotionBySubType(m_ePromotionGroups, promotion, kEPromotionPageSize,
                                   firstSubType);
    }
    if (!firstSubType)
        return std::nullopt;
    return m_ePromotionGroups.value(*firstSubType);
}

// ---- Cash ----

void CheckBillBloc::clearCashOnPages()
{
    for (const QList<PromotionPtr> &page : std::as_const(m_promotionPages)) {
        for (const PromotionPtr &promotion : page)
            promotion->quantity = 0;
    }
}

void CheckBillBloc::registerCashHandlers()
{
    on<CheckBillCashInRequest>(
        [this](const CheckBillCashInRequest &e, Emitter &emit) -> QCoro::Task<> {
            const PromotionPtr selected = checkIsSelectedCashPromotion(m_promotionPages);
            if (e.value >= 0 && e.value <= 98 && selected && m_useCashType) {
                emit(makeState<CheckBillLoading>());
                Order &order = currentOrder();
                order.removePromotion(*selected);
                selected->quantity = e.value;
                order.addPromotion(selected);
                initDetailBill();
                selected->select();
                emit(makeState<CheckBillCashQuantityApplied>());
            } else if (!m_useCashType) {
                emit(makeState<CheckBillLoading>());
                currentOrder().cashReceived = static_cast<double>(e.value);
                m_cashQuantity = 0;
                initDetailBill();
                clearCashOnPages();
                emit(makeState<CheckBillCashInSuccess>());
            }
            co_return;
        });
    on<CheckBillInputTipRequest>(
        [this](const CheckBillInputTipRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            currentOrder().cashTip = e.tip;
            m_tip = e.tip;
            initDetailBill();
            emit(makeState<CheckBillCashInSuccess>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillRemoveCashRequest>(
        [this](const CheckBillRemoveCashRequest &, Emitter &emit) -> QCoro::Task<> {
            m_cashQuantity = 0;
            currentOrder().cashReceived = 0;
            currentOrder().cashTip = 0;
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillToggleCashTypeRequest>(
        [this](const CheckBillToggleCashTypeRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            m_useCashType = !m_useCashType;
            Order &order = currentOrder();
            order.cashReceived = 0;
            if (!m_useCashType) {
                for (const PromotionPtr &cash : order.cashPromotions()) {
                    cash->quantity = 0;
                    order.removePromotion(*cash);
                }
            }
            initDetailBill();
            emit(makeState<CheckBillCashTypeToggled>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillDeleteCashRequest>(
        [this](const CheckBillDeleteCashRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            Order &order = currentOrder();
            order.cashReceived = 0;
            for (const PromotionPtr &cash : order.cashPromotions()) {
                cash->quantity = 0;
                if (cash->isSelected)
                    cash->select();
                order.removePromotion(*cash);
            }
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
}

void CheckBillBloc::registerDenominationHandlers()
{
    // Every denomination handler is silent while cash is entered as an amount.
    on<CheckBillSelectCashRequest>(
        [this](const CheckBillSelectCashRequest &e, Emitter &emit) -> QCoro::Task<> {
            if (!m_useCashType)
                co_return;
            emit(makeState<CheckBillLoading>());
            for (const QList<PromotionPtr> &page : std::as_const(m_promotionPages)) {
                for (const PromotionPtr &promotion : page) {
                    if (promotion != e.promotion && promotion->isSelected)
                        promotion->select();
                }
            }
            e.promotion->select();
            emit(makeState<CheckBillPromotionsLoaded>());
        });
    on<CheckBillSetCashQuantityRequest>(
        [this](const CheckBillSetCashQuantityRequest &e, Emitter &emit) -> QCoro::Task<> {
            if (!m_useCashType)
                co_return;
            emit(makeState<CheckBillLoading>());
            m_cashQuantity = e.quantity > 99 ? -1 : e.quantity;
            emit(makeState<CheckBillPromotionsLoaded>());
        });
    on<CheckBillDenominationPressed>(
        [this](const CheckBillDenominationPressed &e, Emitter &emit) -> QCoro::Task<> {
            if (!m_useCashType)
                co_return;
            emit(makeState<CheckBillLoading>());
            pressDenomination(currentOrder(), e.promotion, m_cashQuantity);
            initDetailBill();
            if (currentOrder().cashReceived >= 1) {
                m_cashQuantity = 0;
                if (const PromotionPtr selected = checkIsSelectedCashPromotion(m_promotionPages))
                    selected->select();
                emit(makeState<CheckBillCashQuantityApplied>());
            }
            emit(makeState<CheckBillPromotionsLoaded>());
        });
    on<CheckBillIncreaseCashRequest>(
        [this](const CheckBillIncreaseCashRequest &, Emitter &emit) -> QCoro::Task<> {
            if (!m_useCashType)
                co_return;
            emit(makeState<CheckBillLoading>());
            if (increaseSelectedCash(currentOrder(), m_promotionPages))
                initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
        });
    on<CheckBillDecreaseCashRequest>(
        [this](const CheckBillDecreaseCashRequest &, Emitter &emit) -> QCoro::Task<> {
            if (!m_useCashType)
                co_return;
            emit(makeState<CheckBillLoading>());
            if (decreaseSelectedCash(currentOrder(), m_promotionPages))
                initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
        });
    on<CheckBillDeleteCashQuantityRequest>(
        [this](const CheckBillDeleteCashQuantityRequest &, Emitter &emit) -> QCoro::Task<> {
            if (!m_useCashType)
                co_return;
            emit(makeState<CheckBillLoading>());
            if (const PromotionPtr selected = checkIsSelectedCashPromotion(m_promotionPages)) {
                if (selected->isSelected)
                    selected->select();
                selected->quantity = 0;
                Order &order = currentOrder();
                if (order.cashPromotions().size() == 1)
                    order.cashReceived = 0;
                order.removePromotion(*selected);
                initDetailBill();
            }
            emit(makeState<CheckBillPromotionsLoaded>());
        });
}

// ---- Credit, e-money, unpaid, bill discount, service charge ----

void CheckBillBloc::registerPaymentHandlers()
{
    on<CheckBillAddCreditRequest>(
        [this](const CheckBillAddCreditRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            Order &order = currentOrder();
            if (order.isContainsPromotion(*e.promotion)) {
                order.removePromotion(*e.promotion);
                checkBillRemoveEqual(m_creditPromotions, *e.promotion);
            } else {
                m_creditPromotions.append(e.promotion);
                order.addPromotion(e.promotion);
            }
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillSelectCreditRequest>(
        [this](const CheckBillSelectCreditRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            if (m_selectedCreditPromotion && *m_selectedCreditPromotion == *e.promotion) {
                m_selectedCreditPromotion.reset();
                emit(makeState<CheckBillCreditValueEntered>());
            } else {
                // The order's own record, so the value keyed for it reaches the money engine.
                m_selectedCreditPromotion = checkBillHeldRecord(currentOrder(), e.promotion);
            }
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillCreditValueRequest>(
        [this](const CheckBillCreditValueRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            if (m_selectedCreditPromotion) {
                m_selectedCreditPromotion->customizeValue = static_cast<double>(e.value);
                m_selectedCreditPromotion.reset();
                initDetailBill();
            }
            emit(makeState<CheckBillCreditValueEntered>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillRemoveCreditRequest>(
        [this](const CheckBillRemoveCreditRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            Order &order = currentOrder();
            if (order.isContainsPromotion(*e.promotion)) {
                setDefaultValuePromotion(checkBillHeldRecord(order, e.promotion));
                setDefaultValuePromotion(e.promotion);
                order.removePromotion(*e.promotion);
                checkBillRemoveEqual(m_creditPromotions, *e.promotion);
                initDetailBill();
            }
            emit(makeState<CheckBillClearKeyboardState>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillAddEMoneyRequest>(
        [this](const CheckBillAddEMoneyRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            Order &order = currentOrder();
            if (checkBillListHolds(m_eMoneyPromotions, *e.promotion)) {
                setDefaultValuePromotion(checkBillHeldRecord(order, e.promotion));
                setDefaultValuePromotion(e.promotion);
                checkBillRemoveEqual(m_eMoneyPromotions, *e.promotion);
                order.removePromotion(*e.promotion);
            } else if (m_due <= 0) {
                CheckBillPaymentFailure refused = makeState<CheckBillPaymentFailure>();
                refused.message = brevane::tr(QStringLiteral("clientError.enoughAmount"));
                emit(refused);
                co_return;
            } else {
                m_eMoneyPromotions.append(e.promotion);
                order.addPromotion(e.promotion);
            }
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoadedHideIndicator>());
        });
    on<CheckBillRemoveEMoneyRequest>(
        [this](const CheckBillRemoveEMoneyRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            currentOrder().removePromotion(*e.promotion);
            checkBillRemoveEqual(m_eMoneyPromotions, *e.promotion);
            initDetailBill();
            emit(makeState<CheckBillClearKeyboardState>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillSelectEMoneyRequest>(
        [this](const CheckBillSelectEMoneyRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            if (m_selectedEMoneyPromotion && *m_selectedEMoneyPromotion == *e.promotion) {
                m_selectedEMoneyPromotion.reset();
                emit(makeState<CheckBillEMoneyValueEntered>());
            } else {
                m_selectedEMoneyPromotion = checkBillHeldRecord(currentOrder(), e.promotion);
            }
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillEMoneyValueRequest>(
        [this](const CheckBillEMoneyValueRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            if (m_selectedEMoneyPromotion) {
                m_selectedEMoneyPromotion->customizeValue = static_cast<double>(e.value);
                m_selectedEMoneyPromotion.reset();
                initDetailBill();
            }
            emit(makeState<CheckBillEMoneyValueEntered>());
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillAddUnpaidRequest>(
        [this](const CheckBillAddUnpaidRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            Order &order = currentOrder();
            if (!m_unpaidPromotion || !(*m_unpaidPromotion == *e.promotion)) {
                m_unpaidPromotion = e.promotion;
                order.removeAllUnpaidPromotions();
                order.addPromotion(e.promotion);
            } else {
                m_unpaidPromotion.reset();
                order.removeAllUnpaidPromotions();
            }
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    // A bill discount or service charge pressed again comes off; other bill discounts already on
    // the order stay.
    const auto toggleBillPromotion = [this](const PromotionPtr &pressed, PromotionPtr &held) {
        Order &order = currentOrder();
        if (!order.isContainsPromotion(*pressed)) {
            held = std::make_shared<Promotion>(pressed->clone(1));
            order.addPromotion(held);
        } else if (held) {
            order.removePromotion(*held);
            held.reset();
        }
        initDetailBill();
    };
    on<CheckBillAddDiscountRequest>(
        [this, toggleBillPromotion](const CheckBillAddDiscountRequest &e,
                                    Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            toggleBillPromotion(e.promotion, m_billDiscountPromotion);
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillServiceChargeRequest>(
        [this, toggleBillPromotion](const CheckBillServiceChargeRequest &e,
                                    Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            toggleBillPromotion(e.promotion, m_serviceChargePromotion);
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
}

// ---- Vouchers ----

void CheckBillBloc::registerVoucherHandlers()
{
    on<CheckBillAddVoucherRequest>(
        [this](const CheckBillAddVoucherRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            auto copy = std::make_shared<Promotion>(e.promotion->clone());
            // One entry per voucher, whatever its value has grown to: the order never holds the
            // same voucher twice.
            auto listed = std::find_if(m_voucherPromotions.begin(), m_voucherPromotions.end(),
                                       [&copy](const PromotionDTO &entry) {
                                           return entry.promotion && *entry.promotion == *copy;
                                       });
            if (listed != m_voucherPromotions.end()) {
                listed->increament(decimalDigits());
            } else {
                m_voucherPromotions.append(PromotionDTO::createDefaultObject(copy));
                currentOrder().addPromotion(copy);
            }
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillIncreaseVoucherRequest>(
        [this](const CheckBillIncreaseVoucherRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            if (const auto i = m_voucherPromotions.indexOf(e.promotionDTO); i >= 0)
                m_voucherPromotions[i].increament(decimalDigits());
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillDecreaseVoucherRequest>(
        [this](const CheckBillDecreaseVoucherRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            if (const auto i = m_voucherPromotions.indexOf(e.promotionDTO); i >= 0) {
                m_voucherPromotions[i].decreament(decimalDigits());
                if (m_voucherPromotions[i].quantity == 0) {
                    if (const PromotionPtr voucher = m_voucherPromotions.takeAt(i).promotion)
                        currentOrder().removePromotion(*voucher);
                }
            }
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillRemoveVoucherRequest>(
        [this](const CheckBillRemoveVoucherRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            if (const auto i = m_voucherPromotions.indexOf(e.promotionDTO); i >= 0) {
                if (const PromotionPtr voucher = m_voucherPromotions.takeAt(i).promotion)
                    currentOrder().removePromotion(*voucher);
            }
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillClearVouchersRequest>(
        [this](const CheckBillClearVouchersRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            m_voucherPromotions.clear();
            currentOrder().removeAllVouchers();
            initDetailBill();
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillEditVoucherRequest>(
        [this](const CheckBillEditVoucherRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            for (PromotionDTO &entry : m_voucherPromotions)
                entry.selected = entry == e.promotionDTO ? !entry.selected : false;
            emit(makeState<CheckBillPromotionsLoaded>());
            co_return;
        });
    on<CheckBillVoucherValueRequest>(
        [this](const CheckBillVoucherValueRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            for (PromotionDTO &entry : m_voucherPromotions) {
                if (!entry.selected)
                    continue;
                const double value = static_cast<double>(e.value);
                entry.value = value * static_cast<double>(entry.quantity);
                if (entry.promotion)
                    entry.promotion->customizeValue = value;
                entry.selected = false;
                initDetailBill();
                break;
            }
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
    if (!m_selectedCustomer || (m_appliedCustomer && *m_selectedCustomer == *m_appliedCustomer))
        co_return;
    emit(makeState<CheckBillLoading>());
    m_appliedCustomer = m_selectedCustomer->copyWiths();
    co_await m_customerBloc->initCustomer(m_appliedCustomer);
    if (isClosed())
        co_return;
    m_selectedCustomer.reset();
    try {
        MasterDataRepository repository;
        const QString phone = m_appliedCustomer->phoneNumber.value_or(QString());
        const QList<Promotion> found = co_await repository.getEPromotionList(phone);
        if (isClosed())
            co_return;
        m_ePromotions.clear();
        for (const Promotion &promotion : found)
            m_ePromotions.append(std::make_shared<Promotion>(promotion));
    } catch (const std::exception &e) {
        // The REST client has shown the failure; the customer stays applied.
        qCWarning(lcApplication).noquote() << "Check-bill e-promotions failed:" << e.what();
        co_return;
    }
    if (!m_ePromotions.isEmpty()) {
        if (std::optional<PromotionPageMap> pages = filterEPromotion(m_ePromotions))
            m_ePromotionPages = *pages;
    }
    emit(makeState<CheckBillPromotionsLoaded>());
}

} // namespace brevane
