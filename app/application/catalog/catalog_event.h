#pragma once

#include <variant>

namespace brevane {

// Loads the guest regions of the store.
struct GetListRegionRequested
{
};

using CatalogEvent = std::variant<GetListRegionRequested>;

} // namespace brevane
