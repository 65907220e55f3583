#pragma once

#include "app/domain/receipt/receipt_item.h"
#include "app/domain/receipt/receipt_item_discount.h"

namespace brevane {

// A main line of a paid bill: a receipt line with its own toppings, item discounts, tax and
// service flag (required tax code and rate), and the half-and-half and discount marks. The
// has-level-2 and optional-topping marks of a main line stay false and are not written.
struct ReceiptMainItem : ReceiptItem
{
    bool hasPromotion = false;
    bool isHalf = false;
    QList<ReceiptItemDiscount> promotions;

    static ReceiptMainItem fromJson(const Json &j);
    Json toJson() const;

    // The sum of the toppings' prices, the toppings' own toppings included (two levels);
    // quantities play no part.
    double toppingsPrice() const;
    double priceWithToppings() const { return price + toppingsPrice(); }
    double totalToppingsPrice() const { return toppingsPrice() * static_cast<double>(quantity); }
    double totalPriceWithToppings() const
    {
        return totalPrice + toppingsPrice() * static_cast<double>(quantity);
    }
    // The toppings' names, each topping followed by its own toppings, "[S] " before those that
    // bear the service charge: "Cheese, Extra, [S] Bacon".
    QString displayToppingTitle() const;
    double totalItemDiscountValue() const;
    bool isEmptyToppingItems() const { return toppings.isEmpty(); }
    bool isNotEmptyToppingItems() const { return !toppings.isEmpty(); }

    // Lines are the same when their product (code), quantity, unit price, marks, toppings and
    // discounts agree, so receipts whose lines differ never compare equal.
    bool operator==(const ReceiptMainItem &other) const;
};

size_t qHash(const ReceiptMainItem &i, size_t seed = 0);

} // namespace brevane
