#pragma once

#include "app/application/recommend/recommend_kind.h"
#include "app/bloc/bloc.h"
#include "app/domain/order/product_recommend.h"

#include <QList>
#include <QString>

#include <memory>

namespace brevane {

// Shows the fetched products of the category `id`.
template <class Kind> struct RecommendProductFetchEventOf
{
    QString id;
};
// Fetches the recommended products: the store's for the general holder (the key is not used),
// the customer's with this key for the for-customer holder.
template <class Kind> struct RecommendProductFetchAllEventOf
{
    QString key;
};
template <class Kind> struct ERecommendProductAddOf
{
    ProductRecommend product;
};
template <class Kind> struct ERecommendProductMinusOf
{
    ProductRecommend product;
};

// Shown as a loading indicator.
template <class Kind> struct RecommendProductInitialOf
{
    bool operator==(const RecommendProductInitialOf &) const = default;
};
// Every product just fetched, for the twin category holder to sort into its categories.
template <class Kind> struct NotifyForCategoryOf
{
    QList<ProductRecommend> products;
    bool operator==(const NotifyForCategoryOf &) const = default;
};
// The shown products and the picked ones. `picked` is the holder's own list: it changes in place
// with every later pick, so a state is never equal to an earlier one and is always emitted.
template <class Kind> struct RecommendProductLoadedOf
{
    static constexpr bool kAlwaysEmit = true;
    QList<ProductRecommend> products;
    std::shared_ptr<const QList<ProductRecommend>> picked;
    bool isPicked = false;
};
template <class Kind> struct RecommendProductFailureOf
{
    QList<ProductRecommend> products;
    bool operator==(const RecommendProductFailureOf &) const = default;
};

template <class Kind>
using RecommendProductEventOf =
    OneOf<RecommendProductFetchEventOf<Kind>, RecommendProductFetchAllEventOf<Kind>,
          ERecommendProductAddOf<Kind>, ERecommendProductMinusOf<Kind>>;
template <class Kind>
using RecommendProductStateOf =
    OneOf<RecommendProductInitialOf<Kind>, NotifyForCategoryOf<Kind>,
          RecommendProductLoadedOf<Kind>, RecommendProductFailureOf<Kind>>;

// The recommended products, those of the selected category, and the products picked with their
// quantities. The picked list lives as long as the holder, across categories and fetches; the
// shown products mirror its quantities.
template <class Kind>
class RecommendProductHolder
    : public Bloc<RecommendProductEventOf<Kind>, RecommendProductStateOf<Kind>>
{
public:
    using Base = Bloc<RecommendProductEventOf<Kind>, RecommendProductStateOf<Kind>>;
    using Emitter = typename Base::Emitter;

    explicit RecommendProductHolder(QObject *parent = nullptr);

    const QList<ProductRecommend> &allProducts() const { return m_all; }
    const QList<ProductRecommend> &shownProducts() const { return m_shown; }
    const QList<ProductRecommend> &pickedProducts() const { return *m_picked; }

private:
    QCoro::Task<> fetchAll(RecommendProductFetchAllEventOf<Kind> event, Emitter &emit);
    void showCategory(const QString &code, Emitter &emit);
    void pick(const ProductRecommend &product, int step, Emitter &emit);
    void emitLoaded(Emitter &emit);

    QList<ProductRecommend> m_all;
    QList<ProductRecommend> m_shown;
    std::shared_ptr<QList<ProductRecommend>> m_picked = std::make_shared<QList<ProductRecommend>>();
    QString m_lastCode;
};

extern template class RecommendProductHolder<recommend::General>;
extern template class RecommendProductHolder<recommend::ForCustomer>;

using RecommendProductFetchEvent = RecommendProductFetchEventOf<recommend::General>;
using RecommendProductFetchAllEvent = RecommendProductFetchAllEventOf<recommend::General>;
using ERecommendProductAdd = ERecommendProductAddOf<recommend::General>;
using ERecommendProductMinus = ERecommendProductMinusOf<recommend::General>;
using RecommendProductInitial = RecommendProductInitialOf<recommend::General>;
using NotifyForCategory = NotifyForCategoryOf<recommend::General>;
using RecommendProductLoaded = RecommendProductLoadedOf<recommend::General>;
using RecommendProductFailure = RecommendProductFailureOf<recommend::General>;
using RecommendProductBloc = RecommendProductHolder<recommend::General>;

using RecommendProductForCustomerFetchEvent = RecommendProductFetchEventOf<recommend::ForCustomer>;
using RecommendProductForCustomerFetchAllEvent =
    RecommendProductFetchAllEventOf<recommend::ForCustomer>;
using ERecommendProductForCustomerAdd = ERecommendProductAddOf<recommend::ForCustomer>;
using ERecommendProductForCustomerMinus = ERecommendProductMinusOf<recommend::ForCustomer>;
using RecommendProductForCustomerInitial = RecommendProductInitialOf<recommend::ForCustomer>;
using NotifyForCategoryForCustomer = NotifyForCategoryOf<recommend::ForCustomer>;
using RecommendProductForCustomerLoaded = RecommendProductLoadedOf<recommend::ForCustomer>;
using RecommendProductForCustomerFailure = RecommendProductFailureOf<recommend::ForCustomer>;
using RecommendProductForCustomerBloc = RecommendProductHolder<recommend::ForCustomer>;

} // namespace brevane
