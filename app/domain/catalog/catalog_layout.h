#pragma once

namespace brevane {

// The layout the catalog is decoded for. The desktop draws each sub-category as a full grid of
// cells, so its product list is expanded to every cell; the handheld lists the products as the
// server sent them. The caller chooses from the running layout (the handheld test).
enum class CatalogLayout { Desktop, Handheld };

} // namespace brevane
