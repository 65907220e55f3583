/*
 * Answers promotion events by fetching master data, shaping it into sorted or grouped lists and
 * emitting the result as a state. Four of the handlers end in GetPromotionMbState, and the three
 * that fetch store their list in m_promotions first, so a later selection can show it again
 * without a request. The keyword search emits its own state and leaves m_promotions alone. Every
 * fetch goes through fetchOrEmpty, so an ApiException or DecodeError becomes an empty list and the
 * handler still reaches its final emit.
 */
#include "app/application/promotion_mb/promotion_mb_bloc.h"

#include "app/application/application_log.h"
#include "app/network/api_exception.h"

#include <algorithm>
#include <numeric>

namespace brevane {

namespace {

Promotion groupOf(std::optional<QString> label, const Promotion &first)
{
    // Only the sub-type and the items are filled in; the group's other fields keep their defaults,
    // so details such as the type have to be read from the items.
    Promotion group;
    group.subType = std::move(label);
    group.items.append(first);
    return group;
}

// Awaits a fetch of the master data; a failure (already shown by the REST client when it was a
// request's) gives an empty list.
QCoro::Task<QList<Promotion>> fetchOrEmpty(const char *what, QCoro::Task<QList<Promotion>> fetch)
{
    // An exception raised inside the fetch's coroutine surfaces at this co_await, which is why the
    // await itself sits in the try. Exceptions of other types pass on to the handler.
    try {
        co_return co_await std::move(fetch);
    } catch (const ApiException &error) {
        qCWarning(lcApplication).noquote()
            << "PromotionMbBloc:" << what << "failed:" << error.what();
    } catch (const DecodeError &error) {
        qCWarning(lcApplication).noquote()
            << "PromotionMbBloc:" << what << "gave an unreadable reply:" << error.what();
    }
    co_return QList<Promotion>{};
}

} // namespace

PromotionMbBloc::PromotionMbBloc(QObject *parent) : Bloc(PromotionMbInitial{}, parent)
{
    on<GetCategoryPromotionMbEvent>(
        [this](const GetCategoryPromotionMbEvent &e, Emitter &emit) -> QCoro::Task<> {
            QList<Promotion> categories =
                co_await fetchOrEmpty("categories", m_repository.getCategoryPromotions());
            if (!e.types.isEmpty()) {
                categories.removeIf(
                    [&](const Promotion &category) { return !e.types.contains(category.type); });
            }
            m_promotions = categories;
            emit(GetPromotionMbState{m_promotions, std::nullopt});
        });
    on<GetPromotionByNameMbEvent>(
        [this](const GetPromotionByNameMbEvent &e, Emitter &emit) -> QCoro::Task<> {
            emit(LoadingPromotionState{});
            // Cleared before the first await, so promotions() doesn't return the previous type's
            // list while this request runs.
            init();
            const QString type = e.type;
            const QList<Promotion> promotions =
                co_await fetchOrEmpty("promotions of a type", m_repository.getPromotions(type));
            // Sorting has to come first, because grouping looks only at the last group: sub-types
            // B, A, B would otherwise give three groups instead of A with one item and B with two.
            const QList<Promotion> groups = groupedBySubType(sortedBySubType(promotions));
            QList<Promotion> result;
            if (e.withEPromotion) {
                // The two fetches run one after the other and fail separately: if this one fails,
                // the groups already built are still shown.
                const QList<Promotion> ePromotions = co_await fetchOrEmpty(
                    "e-promotions", m_repository.getEPromotionList(e.phone.value_or(QString())));
                result = ePromotionGroups(ePromotions, type);
            }
            result.append(groups);
            m_promotions = result;
            emit(GetPromotionMbState{m_promotions, std::nullopt});
        });
    on<SelectPromotionItemEvent>(
        [this](const SelectPromotionItemEvent &e, Emitter &emit) -> QCoro::Task<> {
            emit(LoadingPromotionState{});
            // The selection travels only in this state and isn't stored, so the next fetch emits
            // its list with nothing selected.
            emit(GetPromotionMbState{m_promotions, e.promotion});
            co_return;
        });
    on<GetCategoryPromotionTabsMbEvent>(
        [this](const GetCategoryPromotionTabsMbEvent &e, Emitter &emit) -> QCoro::Task<> {
            const QList<Promotion> groups =
                co_await fetchOrEmpty("payment tabs", m_repository.getPromotionsByGroup(e.types));
            m_promotions = sortedBySubType(groups);
            emit(GetPromotionMbState{m_promotions, std::nullopt});
        });
    on<GetPromotionByKeywordEvent>(
        [this](const GetPromotionByKeywordEvent &e, Emitter &emit) -> QCoro::Task<> {
            emit(LoadingPromotionState{});
            // An empty keyword clears the results without asking the server.
            if (e.keyword.isEmpty()) {
                emit(GetPromotionWithCustomer{});
                co_return;
            }
            QList<Promotion> found =
                co_await fetchOrEmpty("e-promotions", m_repository.getEPromotionList(e.keyword));
            emit(GetPromotionWithCustomer{std::move(found)});
        });
}

QList<Promotion> PromotionMbBloc::sortedBySubType(QList<Promotion> promotions)
{
    // Sorted through their positions: the records themselves are only copied once, in order.
    QList<qsizetype> order(promotions.size());
    std::iota(order.begin(), order.end(), 0);
    // Sub-types B, absent, A give the order 1, 2, 0. The stable sort is what keeps equal sub-types
    // in their incoming order.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return promotions.at(a).subType.value_or(QString()) <
               promotions.at(b).subType.value_or(QString());
    });
    QList<Promotion> sorted;
    sorted.reserve(promotions.size());
    for (const qsizetype index : order)
        sorted.append(promotions.at(index));
    return sorted;
}

QList<Promotion> PromotionMbBloc::groupedBySubType(const QList<Promotion> &promotions)
{
    QList<Promotion> groups;
    for (const Promotion &promotion : promotions) {
        if (!groups.isEmpty() && groups.last().subType == promotion.subType)
            groups.last().items.append(promotion);
        else
            groups.append(groupOf(promotion.subType, promotion));
    }
    return groups;
}

QList<Promotion> PromotionMbBloc::ePromotionGroups(const QList<Promotion> &ePromotions,
                                                   const QString &type)
{
    QList<Promotion> groups;
    for (const Promotion &promotion : ePromotions) {
        if (promotion.type != type)
            continue;
        // Sub-type "VIP" gives "E-VIP"; without a sub-type, type "CARD" gives "E-CARD".
        const QString label = QStringLiteral("E-") + promotion.subType.value_or(promotion.type);
        // The input isn't sorted here, so sub-types A, B, A give three groups: E-A, E-B and E-A
        // again.
        if (!groups.isEmpty() && groups.last().subType == label)
            groups.last().items.append(promotion);
        else
            groups.append(groupOf(label, promotion));
    }
    return groups;
}

} // namespace brevane
