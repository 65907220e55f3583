#include "app/domain/order/promotion_tax.h"

#include <QHashFunctions>

namespace brevane {

PromotionTax PromotionTax::fromJson(const Json &j)
{
    PromotionTax t;
    t.taxCode = json::optString(j, "tax_code");
    t.taxValue = json::optDouble(j, "tax_value");
    t.amountTaxExcludedSeparate = json::optDouble(j, "amount_tax_excluded_separate");
    t.amountTaxIncludedSeparate = json::optDouble(j, "amount_tax_included_separate");
    t.amountTaxExcludedCalcSeparate = json::optDouble(j, "amount_tax_excluded_calc_separate");
    t.amountTaxIncludedCalcSeparate = json::optDouble(j, "amount_tax_included_calc_separate");
    t.taxExcludedSeparate = json::optDouble(j, "tax_excluded_separate");
    t.taxIncludedSeparate = json::optDouble(j, "tax_included_separate");
    return t;
}

Json PromotionTax::toJson() const
{
    Json j = Json::object();
    j["tax_code"] = json::str(taxCode);
    j["tax_value"] = taxValue;
    j["amount_tax_excluded_separate"] = amountTaxExcludedSeparate;
    j["amount_tax_included_separate"] = amountTaxIncludedSeparate;
    j["amount_tax_excluded_calc_separate"] = amountTaxExcludedCalcSeparate;
    j["amount_tax_included_calc_separate"] = amountTaxIncludedCalcSeparate;
    j["tax_excluded_separate"] = taxExcludedSeparate;
    j["tax_included_separate"] = taxIncludedSeparate;
    return j;
}

QString PromotionTax::toString() const
{
    QString out = QStringLiteral("{");
    bool first = true;
    const Json map = toJson();
    for (const auto &[key, value] : map.items()) {
        if (!first)
            out += QStringLiteral(", ");
        first = false;
        out += QString::fromStdString(key) + QStringLiteral(": ");
        out += value.is_string() ? json::toQString(value) : QString::fromStdString(value.dump());
    }
    return out + QLatin1Char('}');
}

size_t qHash(const PromotionTax &t, size_t seed)
{
    return qHashMulti(seed, t.taxCode, t.taxValue, t.amountTaxExcludedSeparate,
                      t.amountTaxIncludedSeparate, t.taxExcludedSeparate, t.taxIncludedSeparate);
}

} // namespace brevane
