/*
 * Loads payment categories, then the masters of the categories a caller passes back in, and
 * publishes each result as a new state. The two events are independent: fetching masters uses the
 * categories in its event, not those in the state. The lookups read whichever state is current, so
 * their answers change with each emission.
 */
#include "app/application/payment_master/payment_master_bloc.h"
#include "app/application/application_log.h"

#include "app/repositories/master_data_repository.h"

namespace brevane {

namespace {

QString paymentMasterKindName(const PaymentMasterState &state)
{
    // The cases follow the order of the alternatives in PaymentMasterState, so reordering that
    // list means changing them too; index 0 takes the default.
    switch (state.index()) {
    case 1:
        return QStringLiteral("FetchPaymentTabSuccess");
    case 2:
        return QStringLiteral("FetchPaymentMasterDataSuccess");
    default:
        return QStringLiteral("PaymentMasterDataInitial");
    }
}

} // namespace

QList<Promotion> FetchPaymentMasterDataSuccess::masters() const
{
    QList<Promotion> all;
    // Goes one level deep: groups of 2 and 3 items give 5 masters, without the group entries
    // themselves.
    for (const Promotion &group : groups)
        all.append(group.items);
    return all;
}

PaymentMasterBloc::PaymentMasterBloc(QObject *parent) : Bloc(PaymentMasterDataInitial{}, parent)
{
    on<FetchPaymentTabList>(
        [this](const FetchPaymentTabList &, Emitter &emit) { return fetchTabs(emit); });
    on<FetchPaymentList>(
        [this](const FetchPaymentList &e, Emitter &emit) { return fetchMasters(e, emit); });
}

QList<Promotion> PaymentMasterBloc::categories() const
{
    if (const auto *tabs = get_if<FetchPaymentTabSuccess>(&state()))
        return tabs->categories;
    if (const auto *data = get_if<FetchPaymentMasterDataSuccess>(&state()))
        return data->categories;
    return {};
}

const Promotion *PaymentMasterBloc::categoryOfType(const QString &type) const
{
    // The result points into the list held by the current state, so it must not be kept past the
    // next emission. If two categories share a type, the first is returned.
    const QList<Promotion> *list = nullptr;
    if (const auto *tabs = get_if<FetchPaymentTabSuccess>(&state()))
        list = &tabs->categories;
    else if (const auto *data = get_if<FetchPaymentMasterDataSuccess>(&state()))
        list = &data->categories;
    if (!list)
        return nullptr;
    for (const Promotion &category : *list) {
        if (category.type == type)
            return &category;
    }
    return nullptr;
}

QList<Promotion> PaymentMasterBloc::acceptedCategories(const QList<Promotion> &categories,
                                                       const QStringList &acceptedTypes)
{
    QList<Promotion> kept;
    for (const Promotion &category : categories) {
        if (acceptedTypes.contains(category.type))
            kept.append(category);
    }
    return kept;
}

QCoro::Task<> PaymentMasterBloc::fetchTabs(Emitter &emit)
{
    MasterDataRepository repository;
    QList<Promotion> categories;
    try {
        categories = co_await repository.getCategoryPromotions();
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote()
            << "payment masters: the payment categories were not loaded:" << e.what();
        co_return;
    }
    // The kind is read before the new state replaces the old: a reload over loaded masters records
    // FetchPaymentMasterDataSuccess, and those masters are then gone from the state.
    emit(FetchPaymentTabSuccess{categories, paymentMasterKindName(emit.state())});
}

// Takes the event by value because its categories are needed again after the co_await.
QCoro::Task<> PaymentMasterBloc::fetchMasters(FetchPaymentList event, Emitter &emit)
{
    QStringList types;
    for (const Promotion &category : event.categories)
        types << category.type;
    MasterDataRepository repository;
    QList<Promotion> groups;
    try {
        groups = co_await repository.getPromotionsByGroup(types);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote()
            << "payment masters: the masters were not loaded:" << e.what();
        co_return;
    }
    emit(FetchPaymentMasterDataSuccess{event.categories, groups});
}

} // namespace brevane
