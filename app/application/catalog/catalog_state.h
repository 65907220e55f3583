#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/catalog/category.h"
#include "app/domain/catalog/product.h"
#include "app/domain/catalog/product_option.h"
#include "app/domain/catalog/sub_category.h"
#include "app/domain/reference/reason_message.h"
#include "app/domain/table/region.h"

#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// What every catalog state shows: the category tree, the selections, the grid and, in the states
// that carry them, the regions, the wizard's product and the delete reasons. States compare over
// these fields only (an absent selection or product as the blank one), so a state equal to the
// current one reaches the screen once; the extra fields of a state never make it differ.
struct CatalogView
{
    QList<Category> categories;
    QList<Region> regions;
    std::optional<Category> selectedCategory;
    QList<Product> products;
    QList<SubCategory> subCategories;
    std::optional<SubCategory> selectedSubCategory;
    std::optional<Product> product;
    QList<ReasonMessage> reasons;

    bool sameView(const CatalogView &other) const
    {
        return categories == other.categories && regions == other.regions &&
               selectedCategory.value_or(Category{}) ==
                   other.selectedCategory.value_or(Category{}) &&
               products == other.products && subCategories == other.subCategories &&
               selectedSubCategory.value_or(SubCategory{}) ==
                   other.selectedSubCategory.value_or(SubCategory{}) &&
               product.value_or(Product{}) == other.product.value_or(Product{}) &&
               reasons == other.reasons;
    }
};

#define BREVANE_CATALOG_STATE_EQUALITY(Name)                                                       \
    static constexpr const char *kName = #Name;                                                    \
    bool operator==(const Name &other) const                                                       \
    {                                                                                              \
        return sameView(other);                                                                    \
    }

struct CatalogInitial : CatalogView
{
    BREVANE_CATALOG_STATE_EQUALITY(CatalogInitial)
};
struct CatalogFetching : CatalogView
{
    BREVANE_CATALOG_STATE_EQUALITY(CatalogFetching)
};
struct CatalogFetchSuccess : CatalogView
{
    BREVANE_CATALOG_STATE_EQUALITY(CatalogFetchSuccess)
};
struct CatalogFetchFailure : CatalogView
{
    QString error;
    BREVANE_CATALOG_STATE_EQUALITY(CatalogFetchFailure)
};
// The catalog view is current: the resting state.
struct ProductFetchSuccess : CatalogView
{
    BREVANE_CATALOG_STATE_EQUALITY(ProductFetchSuccess)
};
struct ProductFetchFailure : CatalogView
{
    QString error;
    BREVANE_CATALOG_STATE_EQUALITY(ProductFetchFailure)
};
struct CategorySelectRequestSuccess : CatalogView
{
    BREVANE_CATALOG_STATE_EQUALITY(CategorySelectRequestSuccess)
};
struct GetListProductByClassRequestedSuccess : CatalogView
{
    BREVANE_CATALOG_STATE_EQUALITY(GetListProductByClassRequestedSuccess)
};
struct RegionFetchSuccess : CatalogView
{
    BREVANE_CATALOG_STATE_EQUALITY(RegionFetchSuccess)
};
// The failure of every handler that has no failure state of its own.
struct RegionFetchFailure : CatalogView
{
    QString error;
    BREVANE_CATALOG_STATE_EQUALITY(RegionFetchFailure)
};
// The option groups of a tapped product arrived; the screen adds it or opens the option dialog.
struct FetchToppingSuccess : CatalogView
{
    bool addDirectly = true;
    BREVANE_CATALOG_STATE_EQUALITY(FetchToppingSuccess)
};
// The option groups of a tapped product could not be read (refused or unreadable; the REST
// client has told staff): nothing is added and no wizard opens.
struct FetchToppingFailure : CatalogView
{
    QString error;
    BREVANE_CATALOG_STATE_EQUALITY(FetchToppingFailure)
};
struct OpenDialogSelectTopping : CatalogView
{
    qint64 quantity = 0;
    BREVANE_CATALOG_STATE_EQUALITY(OpenDialogSelectTopping)
};
// The chosen items changed; with a page number the dialog moves to page number minus 1.
struct SelectToppingSuccess : CatalogView
{
    std::optional<qint64> page;
    BREVANE_CATALOG_STATE_EQUALITY(SelectToppingSuccess)
};
// The wizard cannot finish: `group` is short of its count.
struct IncompleteToppingError : CatalogView
{
    ProductOption group;
    BREVANE_CATALOG_STATE_EQUALITY(IncompleteToppingError)
};
// Add `product` (with only its chosen items) as a new line of `quantity`.
struct ApplyToppingToProductRequestedSuccess : CatalogView
{
    qint64 quantity = 0;
    BREVANE_CATALOG_STATE_EQUALITY(ApplyToppingToProductRequestedSuccess)
};
// The edited line's options were replaced; its quantity becomes `quantity`.
struct UpdateToppingToProductRequestedSuccess : CatalogView
{
    qint64 quantity = 0;
    BREVANE_CATALOG_STATE_EQUALITY(UpdateToppingToProductRequestedSuccess)
};
// The options of one option item of the edited line were replaced.
struct UpdateToppingToHalfToppingRequestedSuccess : CatalogView
{
    BREVANE_CATALOG_STATE_EQUALITY(UpdateToppingToHalfToppingRequestedSuccess)
};
// A sold-out toggle finished, accepted or not.
struct SoldOutProductSuccess : CatalogView
{
    BREVANE_CATALOG_STATE_EQUALITY(SoldOutProductSuccess)
};
// A translated message for the screen.
struct CatalogActionFailure : CatalogView
{
    QString message;
    BREVANE_CATALOG_STATE_EQUALITY(CatalogActionFailure)
};

#undef BREVANE_CATALOG_STATE_EQUALITY

using CatalogState =
    OneOf<CatalogInitial, CatalogFetching, CatalogFetchSuccess, CatalogFetchFailure,
          ProductFetchSuccess, ProductFetchFailure, CategorySelectRequestSuccess,
          GetListProductByClassRequestedSuccess, RegionFetchSuccess, RegionFetchFailure,
          FetchToppingSuccess, FetchToppingFailure, OpenDialogSelectTopping, SelectToppingSuccess,
          IncompleteToppingError, ApplyToppingToProductRequestedSuccess,
          UpdateToppingToProductRequestedSuccess, UpdateToppingToHalfToppingRequestedSuccess,
          SoldOutProductSuccess, CatalogActionFailure>;

// The view a catalog state carries.
inline const CatalogView &viewOf(const CatalogState &state)
{
    return visit([](const auto &s) -> const CatalogView & { return s; }, state);
}

// The state's text form: its class name, except "Get List Category Success" for
// CatalogFetchSuccess and the error's text for RegionFetchFailure.
inline QString stateText(const CatalogState &state)
{
    if (holds_alternative<CatalogFetchSuccess>(state))
        return QStringLiteral("Get List Category Success");
    if (const auto *failure = get_if<RegionFetchFailure>(&state))
        return failure->error;
    return visit(
        [](const auto &s) { return QString::fromLatin1(std::decay_t<decltype(s)>::kName); }, state);
}

// The regions a catalog state carries.
inline const QList<Region> &regionsOf(const CatalogState &state)
{
    return viewOf(state).regions;
}

} // namespace brevane
