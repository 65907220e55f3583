/*
 * Maps one tax row of a promotion to and from JSON through a single field table, which also marks
 * the members that decide equality, and writes the row as readable text built from that same JSON.
 */
#include "app/domain/order/promotion_tax.h"

#include "app/core/record_fields.h"

#include <QHashFunctions>

namespace brevane {

BREVANE_RECORD(
    PromotionTax, field(&PromotionTax::taxCode, "tax_code", Compared),
    field(&PromotionTax::taxValue, "tax_value", Compared),
    field(&PromotionTax::amountTaxExcludedSeparate, "amount_tax_excluded_separate", Compared),
    field(&PromotionTax::amountTaxIncludedSeparate, "amount_tax_included_separate", Compared),
    field(&PromotionTax::amountTaxExcludedCalcSeparate, "amount_tax_excluded_calc_separate"),
    field(&PromotionTax::amountTaxIncludedCalcSeparate, "amount_tax_included_calc_separate"),
    field(&PromotionTax::taxExcludedSeparate, "tax_excluded_separate", Compared),
    field(&PromotionTax::taxIncludedSeparate, "tax_included_separate", Compared))

QString PromotionTax::toString() const
{
    QString out = QStringLiteral("{");
    bool first = true;
    // The map needs a name of its own: items() only refers to it, so calling it on a temporary
    // would leave the loop reading a destroyed object.
    const Json map = toJson();
    for (const auto &[key, value] : map.items()) {
        if (!first)
            out += QStringLiteral(", ");
        first = false;
        out += QString::fromStdString(key) + QStringLiteral(": ");
        // dump() would put quotes around text, so strings are taken out directly.
        out += value.is_string() ? json::toQString(value) : QString::fromStdString(value.dump());
    }
    return out + QLatin1Char('}');
}

} // namespace brevane
