#pragma once

#include "tests/support/store_server/order_state.h"
#include "tests/support/store_server/store_data.h"

#include <cstddef>
#include <cstdint>

namespace brevane::test {

// Another terminal (POS "02") deletes the whole of line `item` of the order with `sequence`, as
// the order's next turn: a line of minus the line's quantity that names it by its turn and
// number, as a terminal sends it.
inline void deleteLineElsewhere(StoreData &data, std::int64_t sequence, std::size_t item)
{
    data.updateAll([&](Json &documents) {
        for (Json &order : documents["orders"]) {
            if (order.value("order_sequence", Json()) != sequence)
                continue;
            const Json &line = order["items"][item];
            Json deletion = line;
            deletion["quantity"] = -line.value("quantity", std::int64_t(0));
            deletion["from_order_turn"] = line.value("order_turn", Json());
            deletion["from_order_line"] = line.value("order_line", Json());
            deletion["is_new"] = "__all__";
            order_state::appendLines(order, Json::array({deletion}), "02");
        }
        return 0;
    });
}

} // namespace brevane::test
