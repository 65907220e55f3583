/*
 * Holds the statuses chosen for the order list as state and converts that state to and from its
 * JSON record. A change event replaces the whole list, so nothing of the earlier choice is merged
 * in.
 */
#include "app/application/order_list_filter/order_list_filter_bloc.h"

namespace brevane {

OrderListFilterBloc::OrderListFilterBloc(QObject *parent)
    : HydratedBloc(QString::fromLatin1(kStorageName), OrderListFilterInitial{}, parent)
{
    // Runs in this body because fromJson is virtual: inside the base constructor the override
    // could not be reached yet.
    hydrate();
    on<EOrderListFilterChange>([](const EOrderListFilterChange &e, Emitter &emit) -> QCoro::Task<> {
        emit(SOrderListFilterLoaded{{}, e.conditions});
        co_return;
    });
}

QStringList OrderListFilterBloc::conditions() const
{
    if (const auto *loaded = get_if<SOrderListFilterLoaded>(&state()))
        return loaded->conditions;
    return get<OrderListFilterInitial>(state()).statuses;
}

std::optional<OrderListFilterState>
OrderListFilterBloc::fromJson(const nlohmann::ordered_json &record) const
{
    const auto found = record.find(kConditionsKey);
    if (found == record.end() || !found->is_array())
        return std::nullopt; // not a record of ours: start from the initial state
    QStringList conditions;
    // Entries that are not text are skipped, so ["a", 3, "b"] reads as a and b.
    for (const auto &text : *found) {
        if (text.is_string())
            conditions.append(QString::fromStdString(text.get<std::string>()));
    }
    return SOrderListFilterLoaded{{}, conditions};
}

std::optional<nlohmann::ordered_json>
OrderListFilterBloc::toJson(const OrderListFilterState &state) const
{
    // The initial state is written as an empty array.
    nlohmann::ordered_json conditions = nlohmann::ordered_json::array();
    if (const auto *loaded = get_if<SOrderListFilterLoaded>(&state)) {
        for (const QString &text : loaded->conditions)
            conditions.push_back(text.toStdString());
    }
    return nlohmann::ordered_json{{kConditionsKey, conditions}};
}

} // namespace brevane
