#pragma once

#include "tests/support/store_server/store_data.h"

#include <string>

namespace brevane::test {

// Adds the owner to the store's staff: S09 "Do Van Owner", password 9999, at `authority` (90 may
// delete receipts; 99 may also join orders).
inline void addOwner(StoreData &data, const std::string &authority = "90")
{
    data.update("staff", [&](Json &list) {
        list.push_back(Json{{"code", "S09"},
                            {"name", "Do Van Owner"},
                            {"display_name", "Owner"},
                            {"authority", authority},
                            {"password", "9999"}});
        return 0;
    });
}

} // namespace brevane::test
