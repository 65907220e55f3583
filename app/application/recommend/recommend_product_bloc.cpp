/*
 * Holds the fetched products, the subset shown for one category and the picks with their
 * quantities. Fetching replaces the full list and first hands it out for the categories, then
 * emits the loaded state; choosing a category filters that list without a request. Adding and
 * subtracting share one routine that changes the picked list and copies its quantities back onto
 * the products. The picked list is shared by pointer with the loaded states, so it is modified in
 * place and never replaced.
 */
#include "app/application/recommend/recommend_product_bloc.h"
#include "app/application/application_log.h"

#include "app/repositories/payment_repository.h"

#include <QDebug>

#include <algorithm>
#include <type_traits>

namespace brevane {

template <class Kind>
RecommendProductHolder<Kind>::RecommendProductHolder(QObject *parent)
    : Base(RecommendProductInitialOf<Kind>{}, parent)
{
    this->template on<RecommendProductFetchAllEventOf<Kind>>(
        [this](const RecommendProductFetchAllEventOf<Kind> &e, Emitter &emit) {
            return fetchAll(e, emit);
        });
    this->template on<RecommendProductFetchEventOf<Kind>>(
        [this](const RecommendProductFetchEventOf<Kind> &e, Emitter &emit) -> QCoro::Task<> {
            showCategory(e.id, emit);
            co_return;
        });
    this->template on<ERecommendProductAddOf<Kind>>(
        [this](const ERecommendProductAddOf<Kind> &e, Emitter &emit) -> QCoro::Task<> {
            pick(e.product, 1, emit);
            co_return;
        });
    this->template on<ERecommendProductMinusOf<Kind>>(
        [this](const ERecommendProductMinusOf<Kind> &e, Emitter &emit) -> QCoro::Task<> {
            pick(e.product, -1, emit);
            co_return;
        });
}

template <class Kind>
QCoro::Task<> RecommendProductHolder<Kind>::fetchAll(RecommendProductFetchAllEventOf<Kind> event,
                                                     Emitter &emit)
{
    emit(RecommendProductInitialOf<Kind>{});
    // The store's own recommendations are asked under the key "_"; a customer's under theirs.
    QString key = QStringLiteral("_");
    // Decided at compile time: the general holder ignores the event's key, while the customer's
    // may be empty, which the check below handles.
    if constexpr (std::is_same_v<Kind, recommend::ForCustomer>)
        key = event.key;
    QList<ProductRecommend> fetched;
    if (!key.isEmpty()) {
        try {
            PaymentRepository repository;
            fetched = co_await repository.getProductRecommend(key);
        } catch (const std::exception &e) {
            qCDebug(lcApplication).noquote() << "Exception" << e.what();
            // The holder may have finished while the request was pending, so nothing is emitted
            // then. After a failure the product lists and the picks stay as they were.
            if (!emit.isDone())
                emit(RecommendProductFailureOf<Kind>{});
            co_return;
        }
    } else {
        // No customer: nothing is asked and nothing is shown.
        m_shown.clear();
    }
    if (emit.isDone())
        co_return;
    // With an empty key nothing was fetched, so this empties the full list as well and the
    // notification below carries no products.
    m_all = std::move(fetched);
    // This has to be a state of its own, because the loaded state carries just the shown products
    // and not the full list.
    emit(NotifyForCategoryOf<Kind>{m_all});
    emitLoaded(emit);
}

template <class Kind>
void RecommendProductHolder<Kind>::showCategory(const QString &code, Emitter &emit)
{
    // Choosing the current category again emits nothing, not even the loading state.
    if (code == m_lastCode)
        return;
    emit(RecommendProductInitialOf<Kind>{});
    // pick() also reads this code, to find which entries of the full list it has to update.
    m_lastCode = code;
    m_shown.clear();
    for (const ProductRecommend &product : std::as_const(m_all)) {
        if (product.bumoncd == code)
            m_shown.append(product);
    }
    emitLoaded(emit);
}

template <class Kind>
void RecommendProductHolder<Kind>::pick(const ProductRecommend &product, int step, Emitter &emit)
{
    // Listeners see this state before the picked list changes; the loaded state at the end brings
    // the result.
    emit(RecommendProductInitialOf<Kind>{});
    QList<ProductRecommend> &picked = *m_picked;
    // Picks are matched by product id, so a product has at most one entry however often it is
    // added.
    const auto entry =
        std::find_if(picked.begin(), picked.end(),
                     [&product](const ProductRecommend &p) { return p.id == product.id; });
    if (step > 0) {
        if (entry != picked.end())
            entry->quantity += step;
        else
            picked.append(product.copyWiths(step));
    } else if (entry != picked.end()) {
        // Subtracting from 3 leaves 2, while subtracting from 1 removes the entry, so no pick
        // stays at zero. A product that was never picked is left alone.
        if (entry->quantity < 2)
            picked.erase(entry);
        else
            entry->quantity += step;
    }
    // The shown products show what is picked of them, 0 when nothing; so do their entries among
    // all products, which the category shows again when it is chosen anew.
    const auto mirror = [&picked](ProductRecommend &shown) {
        const auto it =
            std::find_if(picked.cbegin(), picked.cend(),
                         [&shown](const ProductRecommend &p) { return p.id == shown.id; });
        shown.quantity = it != picked.cend() ? it->quantity : 0;
    };
    for (ProductRecommend &shown : m_shown)
        mirror(shown);
    for (ProductRecommend &listed : m_all) {
        if (listed.bumoncd == m_lastCode)
            mirror(listed);
    }
    emitLoaded(emit);
}

template <class Kind> void RecommendProductHolder<Kind>::emitLoaded(Emitter &emit)
{
    // The shown products are copied into the state, while the picked list goes in as the shared
    // pointer.
    emit(RecommendProductLoadedOf<Kind>{m_shown, m_picked, !m_picked->isEmpty()});
}

template class RecommendProductHolder<recommend::General>;
template class RecommendProductHolder<recommend::ForCustomer>;

} // namespace brevane
