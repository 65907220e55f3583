#pragma once

#include "app/core/json_support.h"

#include <QString>

namespace brevane {

// One row of the split of a promotion's applied amount by tax code (bill discount and service
// charge), sent to the server inside the promotion.
struct PromotionTax
{
    QString taxCode;
    double taxValue = 0;
    // Parts of the applied amount (tax included) falling on lines whose tax is added on top
    // (excluded) or contained in the price (included), and the same parts without tax (calc).
    double amountTaxExcludedSeparate = 0;
    double amountTaxIncludedSeparate = 0;
    double amountTaxExcludedCalcSeparate = 0;
    double amountTaxIncludedCalcSeparate = 0;
    double taxExcludedSeparate = 0;
    double taxIncludedSeparate = 0;

    static PromotionTax fromJson(const Json &j);
    Json toJson() const;
    // "{tax_code: 10, tax_value: 10.0, ...}": the JSON map written without quotes.
    QString toString() const;

    // The two "calc" amounts are derived and take no part.
    bool operator==(const PromotionTax &other) const;
};

size_t qHash(const PromotionTax &t, size_t seed = 0);

} // namespace brevane
