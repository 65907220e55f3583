#pragma once

#include "app/domain/catalog/product.h"
#include "app/view_mobile/common/auto_complete_text_field.h"

#include <functional>

namespace brevane::mobile {

// The product search of the order-add screen: a type-ahead field over the products its owner
// hands it (updateSuggestions), matching short names, name or barcode in any letter case, sorted
// by name, at most 8. A sold-out suggestion cannot be picked; a pick hands the product to the
// owner and then runs the done action, as does leaving the field.
class AutocompleteProduct : public AutoCompleteTextField<Product>
{
public:
    AutocompleteProduct(std::function<void(const Product &)> onProduct, QList<Product> suggestions,
                        std::function<void()> onDone, QWidget *parent = nullptr);
};

} // namespace brevane::mobile
