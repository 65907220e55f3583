#pragma once

#include "app/core/json_support.h"

namespace brevane::test {

// The bill of `line` alone of `order` (the server's JSON of both), as a till posts it: one guest,
// paid in cash exactly or by Visa.
inline Json tillBillOf(const Json &order, const Json &line, bool byCard)
{
    const double price = line.value("price", 0.0);
    Json bill = order;
    bill.erase("id");
    bill["pos_code"] = "01";
    bill["items"] = Json::array({line});
    bill["guest"] = 1;
    bill["bill_total_price"] = price;
    bill["bill_total_price_exclude_promotions_and_include_tax"] = price;
    bill["tax_on_not_taxed_items"] = 0;
    bill["cash_received"] = byCard ? 0.0 : price;
    bill["cash"] = byCard ? 0.0 : price;
    bill["cash_change"] = 0;
    bill["credit"] = byCard ? price : 0.0;
    bill["promotions"] = Json::array();
    if (byCard) {
        bill["promotions"].push_back(Json{{"payment_type", "Credit"},
                                          {"payment_code", "VISA"},
                                          {"payment_name", "Visa"},
                                          {"value_type", "money"},
                                          {"quantity", 1},
                                          {"payment_value", 0},
                                          {"monetary_value", price}});
    }
    return bill;
}

} // namespace brevane::test
