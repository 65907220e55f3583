#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/catalog/category.h"
#include "app/domain/catalog/product.h"
#include "app/domain/catalog/product_option.h"
#include "app/domain/catalog/product_option_item.h"
#include "app/domain/catalog/sub_category.h"
#include "app/domain/order/order_item.h"

#include <QString>

#include <memory>
#include <optional>

namespace brevane {

// Loads the category tree and the regions and selects a category.
struct FetchingAllCategoriesRequested
{
};
// Shows the products of a sub-category.
struct GetListProductByClassRequested
{
    SubCategory subCategory;
};
// Loads the guest regions of the store.
struct GetListRegionRequested
{
};
// Selects a category and its first sub-category.
struct GetListSubCategoryRequested
{
    Category category;
};
// Opens the option wizard for a tapped product, or for an unsent line (`line`), whose options
// are then changed in place: the holder keeps the pointer until the wizard finishes.
struct FetchToppingRequested
{
    Product product;
    std::shared_ptr<OrderItem> line;
    QString openDate;
    std::optional<bool> addDirectly;
};
// Chooses an option item of a group.
struct SelectToppingRequested
{
    ProductOption group;
    ProductOptionItem item;
};
// Takes a chosen option item back.
struct RemoveToppingRequested
{
    Product product;
    ProductOptionItem item;
};
// Finishes the wizard.
struct ApplyToppingToProductRequested
{
};
struct IncreaseQuantityProductRequested
{
};
struct DecreaseQuantityProductRequested
{
};
// Marks the product sold out on the server, or back on sale.
struct SoldOutProductRequested
{
    Product product;
};
// Marks the option item sold out on the server, or back on sale.
struct SoldOutProductOptionItemRequested
{
    ProductOptionItem item;
};
// Opens the wizard for the options of one option item of a line: the item at `parentItemIndex`
// of the line's option group `parentGroup` (at `parentGroupIndex`), presented as `product`.
struct FetchToppingHalfAndHalfRequested
{
    ProductOption parentGroup;
    Product product;
    std::shared_ptr<OrderItem> line;
    qint64 parentGroupIndex = -1;
    qint64 parentItemIndex = -1;
    QString openDate;
};
struct FetchingAllMasterCategoriesRequested
{
};
// Loads the delete reasons for a dialog.
struct FetchReasonMessageRequested
{
};
// Shows the current catalog view again.
struct RefreshProductRequested
{
};

using CatalogEvent =
    OneOf<FetchingAllCategoriesRequested, GetListProductByClassRequested, GetListRegionRequested,
          GetListSubCategoryRequested, FetchToppingRequested, SelectToppingRequested,
          RemoveToppingRequested, ApplyToppingToProductRequested, IncreaseQuantityProductRequested,
          DecreaseQuantityProductRequested, SoldOutProductRequested,
          SoldOutProductOptionItemRequested, FetchToppingHalfAndHalfRequested,
          FetchingAllMasterCategoriesRequested, FetchReasonMessageRequested,
          RefreshProductRequested>;

} // namespace brevane
