#pragma once

namespace brevane {

struct OrderItem;

// A line tree's share of the bill discount: the shares with tax, the last line visited depth-first
// (the line itself when it has no topping lines; the order's rounding remainder goes there) and
// the shares without tax.
struct BillDiscountShare
{
    double included = 0;
    OrderItem *lastVisited = nullptr;
    double excluded = 0;
};

// A line tree's service charge: the charge with tax, without tax, and the tax on it.
struct ServiceChargeAmounts
{
    double charge = 0;
    double chargeExcludeVat = 0;
    double tax = 0;
};

// A line tree's amounts as the separation of an order by tax rate adds them up.
struct MainItemSums
{
    double billDiscount = 0; // shares of the bill discount, tax included
    double itemDiscount = 0; // item-discount amounts, tax included
    double tax = 0;          // separate tax of the lines
    double subtotal = 0;     // the line total with option items and topping lines
};

} // namespace brevane
