/*
 * The states the restock list screen passes through: an edit gives Loading and then RequestSuccess
 * with the full list, with the other states marking side results in between.
 */
#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/catalog/product_dto.h"

#include <QList>
#include <QString>

namespace brevane {

struct SoldOutInitial
{
    bool operator==(const SoldOutInitial &) const = default;
};
struct Loading
{
    bool operator==(const Loading &) const = default;
};
// The restock list after a change.
struct RequestSuccess
{
    QList<ProductDTO> rows;
    bool operator==(const RequestSuccess &) const = default;
};
// Followed by RequestSuccess with the unsent edits still in the rows, so it does not end the
// sequence.
struct RequestFailure
{
    QString message;
    bool operator==(const RequestFailure &) const = default;
};
// The keypad goes back to 0.
struct ClearKeyboardState
{
    bool operator==(const ClearKeyboardState &) const = default;
};
// Comes just before the RequestSuccess that carries the applied row.
struct ApplySoldOutRequestSuccess
{
    bool operator==(const ApplySoldOutRequestSuccess &) const = default;
};

using SoldOutState = OneOf<SoldOutInitial, Loading, RequestSuccess, RequestFailure,
                           ClearKeyboardState, ApplySoldOutRequestSuccess>;

} // namespace brevane
