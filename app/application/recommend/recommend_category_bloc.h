#pragma once

#include "app/application/recommend/recommend_kind.h"
#include "app/bloc/bloc.h"
#include "app/domain/order/category_recommend.h"
#include "app/domain/order/product_recommend.h"

#include <QList>
#include <QString>

#include "app/bloc/one_of.h"

namespace brevane {

// Loads the categories again and fills each with the given products of its department (the
// categories keep the products they came with when the list is empty).
template <class Kind> struct RecommendCategoryGetOf
{
    QList<ProductRecommend> products;
};
template <class Kind> struct RecommendCategorySelectOf
{
    QString code;
};

template <class Kind> struct RecommendCategoryInitialOf
{
    bool operator==(const RecommendCategoryInitialOf &) const = default;
};
template <class Kind> struct RecommendCategoryLoadingOf
{
    bool operator==(const RecommendCategoryLoadingOf &) const = default;
};
template <class Kind> struct RecommendCategoryLoadedOf
{
    QList<CategoryRecommend> categories;
    QString selectedCode;
    bool fresh = false; // right after a fetch: the screen selects the first category itself
    bool operator==(const RecommendCategoryLoadedOf &) const = default;
};

// The recommendation categories in display order, and which one is selected.
template <class Kind>
class RecommendCategoryHolder
    : public Bloc<OneOf<RecommendCategoryGetOf<Kind>, RecommendCategorySelectOf<Kind>>,
                  OneOf<RecommendCategoryInitialOf<Kind>, RecommendCategoryLoadingOf<Kind>,
                        RecommendCategoryLoadedOf<Kind>>>
{
public:
    using Base = Bloc<OneOf<RecommendCategoryGetOf<Kind>, RecommendCategorySelectOf<Kind>>,
                      OneOf<RecommendCategoryInitialOf<Kind>, RecommendCategoryLoadingOf<Kind>,
                            RecommendCategoryLoadedOf<Kind>>>;
    using Emitter = typename Base::Emitter;

    explicit RecommendCategoryHolder(QObject *parent = nullptr);

    const QList<CategoryRecommend> &categories() const { return m_categories; }

    // Categories with products first, then those without; each part by display order from the
    // highest, equal ones in the order given.
    static QList<CategoryRecommend> ordered(QList<CategoryRecommend> categories);
    // Each category's products replaced by those of `products` whose department is its code.
    static void fill(QList<CategoryRecommend> &categories, const QList<ProductRecommend> &products);

private:
    QCoro::Task<> get(RecommendCategoryGetOf<Kind> event, Emitter &emit);

    QList<CategoryRecommend> m_categories;
    QString m_selectedCode;
};

extern template class RecommendCategoryHolder<recommend::General>;
extern template class RecommendCategoryHolder<recommend::ForCustomer>;

using RecommendCategoryGet = RecommendCategoryGetOf<recommend::General>;
using RecommendCategorySelect = RecommendCategorySelectOf<recommend::General>;
using RecommendCategoryInitial = RecommendCategoryInitialOf<recommend::General>;
using RecommendCategoryLoading = RecommendCategoryLoadingOf<recommend::General>;
using RecommendCategoryLoaded = RecommendCategoryLoadedOf<recommend::General>;
using RecommendCategoryBloc = RecommendCategoryHolder<recommend::General>;

using RecommendCategoryForCustomerGet = RecommendCategoryGetOf<recommend::ForCustomer>;
using RecommendCategoryForCustomerSelect = RecommendCategorySelectOf<recommend::ForCustomer>;
using RecommendCategoryForCustomerInitial = RecommendCategoryInitialOf<recommend::ForCustomer>;
using RecommendCategoryForCustomerLoading = RecommendCategoryLoadingOf<recommend::ForCustomer>;
using RecommendCategoryForCustomerLoaded = RecommendCategoryLoadedOf<recommend::ForCustomer>;
using RecommendCategoryForCustomerBloc = RecommendCategoryHolder<recommend::ForCustomer>;

} // namespace brevane
