#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/catalog/product.h"
#include "app/domain/catalog/product_dto.h"

#include <QString>

#include <optional>

namespace brevane {

// A product tapped in the grid: it becomes the row being edited.
struct SelectProductSoldOutRequest
{
    std::optional<Product> product;
};
// "today" or "everyday" for the row being edited.
struct SelectCheckTypeSoldOutRequest
{
    QString checkType;
};
// Puts the row being edited into the list with the keypad's quantity (negative: none).
struct ApplySoldOutRequest
{
    qint64 quantity = -1;
};
struct IncreQuantityRequest
{
};
struct DecreQuantityRequest
{
};
// Takes the selected row off the list; it is deleted on the server with the next send.
struct DeleteItemRequest
{
};
// A tap on a list row selects it (or deselects it).
struct SelectItemSoldOutRequest
{
    ProductDTO row;
};
// Switches "today" and "everyday" of the selected rows.
struct ToggleItemRequest
{
};
// Sends the list and the deletions to the server.
struct SetSoldOutRequest
{
};
struct LoadingProductDTOsRequest
{
};

using SoldOutEvent =
    OneOf<SelectProductSoldOutRequest, SelectCheckTypeSoldOutRequest, ApplySoldOutRequest,
          IncreQuantityRequest, DecreQuantityRequest, DeleteItemRequest, SelectItemSoldOutRequest,
          ToggleItemRequest, SetSoldOutRequest, LoadingProductDTOsRequest>;

} // namespace brevane
