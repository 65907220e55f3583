/*
 * Keeps the recommendation categories and the selected code, with one implementation for both
 * kinds. A get event fetches the categories, sorts the products it carries into them, orders the
 * result and replaces the cached list. A select event fetches nothing and emits the cached list
 * again under another code. Both start with a loading state, and m_categories and m_selectedCode
 * carry over from one event to the next.
 */
#include "app/application/recommend/recommend_category_bloc.h"
#include "app/application/application_log.h"
#include "app/application/recommend/recommend_category_icon.h"

#include "app/repositories/payment_repository.h"

#include <QDebug>

#include <algorithm>

namespace brevane {

template <class Kind>
RecommendCategoryHolder<Kind>::RecommendCategoryHolder(QObject *parent)
    : Base(RecommendCategoryInitialOf<Kind>{}, parent)
{
    this->template on<RecommendCategoryGetOf<Kind>>(
        [this](const RecommendCategoryGetOf<Kind> &e, Emitter &emit) { return get(e, emit); });
    this->template on<RecommendCategorySelectOf<Kind>>(
        [this](const RecommendCategorySelectOf<Kind> &e, Emitter &emit) -> QCoro::Task<> {
            // The loading state in between makes the loaded state that follows a change even when
            // the same code is selected again.
            emit(RecommendCategoryLoadingOf<Kind>{});
            m_selectedCode = e.code;
            emit(RecommendCategoryLoadedOf<Kind>{m_categories, m_selectedCode, false});
            co_return;
        });
}

template <class Kind>
QCoro::Task<> RecommendCategoryHolder<Kind>::get(RecommendCategoryGetOf<Kind> event, Emitter &emit)
{
    emit(RecommendCategoryLoadingOf<Kind>{});
    QList<CategoryRecommend> fetched;
    try {
        PaymentRepository repository;
        fetched = co_await repository.getCategoryRecommend();
    } catch (const std::exception &e) {
        // The REST client has shown the failure; the list stays as it was instead of loading
        // for ever.
        qCDebug(lcApplication).noquote() << "Exception" << e.what();
        if (!emit.isDone())
            emit(RecommendCategoryLoadedOf<Kind>{m_categories, m_selectedCode, false});
        co_return;
    }
    if (emit.isDone())
        co_return;
    // Filling has to precede ordering, because ordered() looks at whether a category has products.
    if (!event.products.isEmpty())
        fill(fetched, event.products);
    m_categories = ordered(std::move(fetched));
    // A selection made on the old list is dropped; the fresh flag below tells the screen to select
    // again.
    m_selectedCode.clear();
    emit(RecommendCategoryLoadedOf<Kind>{m_categories, m_selectedCode, true});
}

template <class Kind>
QList<CategoryRecommend> RecommendCategoryHolder<Kind>::ordered(QList<CategoryRecommend> categories)
{
    // For example, A (no products, order 9), B (products, order 2) and C (products, order 5) come
    // out as C, B, A.
    std::stable_sort(categories.begin(), categories.end(),
                     [](const CategoryRecommend &a, const CategoryRecommend &b) {
                         const bool aFilled = !a.products.isEmpty();
                         const bool bFilled = !b.products.isEmpty();
                         if (aFilled != bFilled)
                             return aFilled;
                         return a.displayOrder > b.displayOrder;
                     });
    return categories;
}

template <class Kind>
void RecommendCategoryHolder<Kind>::fill(QList<CategoryRecommend> &categories,
                                         const QList<ProductRecommend> &products)
{
    for (CategoryRecommend &category : categories) {
        // The id is JSON and the department code is text, so the number 12 has to become "12"
        // before the two can match.
        const std::optional<QString> code = recommendCategoryCode(category.id);
        // Clearing before the code is checked leaves a category without a usable code empty.
        category.products.clear();
        if (!code)
            continue;
        for (const ProductRecommend &product : products) {
            if (product.bumoncd == *code)
                category.products.append(product);
        }
    }
}

// The template bodies are visible only here, so each kind needs its instantiation in this place
// and its extern declaration in the header.
template class RecommendCategoryHolder<recommend::General>;
template class RecommendCategoryHolder<recommend::ForCustomer>;

} // namespace brevane
