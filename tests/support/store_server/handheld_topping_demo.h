#pragma once

#include "app/core/json_support.h"

namespace brevane::test {

class StoreServer;

// A noodle set for the handheld's option pages, put in the free cell (2, 2) of the first class:
// "Size" (one choice: small or large bowl), "Sides" (two choices; the soup of the day is sold
// out) and "Extras" (any number; the extra beef has a second level of its own). Returns the
// product as the catalog holds it; its code is kHandheldToppingDemo.
inline constexpr const char *kHandheldToppingDemo = "F109";
Json addHandheldToppingDemo(StoreServer &server);

} // namespace brevane::test
