#include "app/domain/receipt/receipt_tax.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kReceiptTaxFields = [] {
    using namespace record;
    return fields(field(&ReceiptTax::taxName, "tax_name", Compared),
                  field(&ReceiptTax::taxValue, "tax_value", Compared),
                  field(&ReceiptTax::totalPrice, "total_price", Compared));
}();

ReceiptTax ReceiptTax::fromJson(const Json &j)
{
    return record::decode<ReceiptTax>(j, kReceiptTaxFields);
}

Json ReceiptTax::toJson() const
{
    return record::encode(*this, kReceiptTaxFields);
}

bool ReceiptTax::operator==(const ReceiptTax &other) const
{
    return record::equal(*this, other, kReceiptTaxFields);
}

size_t qHash(const ReceiptTax &r, size_t seed)
{
    return record::hash(r, seed, kReceiptTaxFields);
}

} // namespace brevane
