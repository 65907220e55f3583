#pragma once

#include "app/core/json_support.h"

namespace brevane::test::catalog_routes {

// Lowers what is left of each product by the new lines sent for it ("is_new" "__all__"): its
// sold-out record's remaining quantity when it has one, else the catalog's own count; a product
// with no count is not counted. A reduction line gives its units back. Nothing goes below 0.
void takeStock(Json &documents, const Json &lines);

// The new lines ("is_new" "__all__") named as the store names its products: a line that comes
// without short names takes its product's "above_short_name" and "below_short_name" from the
// catalog, as the kitchen list and its notifications show them.
Json withProductNames(Json &documents, Json lines);

} // namespace brevane::test::catalog_routes
