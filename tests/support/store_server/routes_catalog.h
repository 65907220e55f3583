#pragma once

#include "app/core/json_support.h"

namespace brevane::test::catalog_routes {

// Lowers what is left of each product by the new lines sent for it ("is_new" "__all__"): its
// sold-out record's remaining quantity when it has one, else the catalog's own count; a product
// with no count is not counted. A reduction line gives its units back. Nothing goes below 0.
void takeStock(Json &documents, const Json &lines);

} // namespace brevane::test::catalog_routes
