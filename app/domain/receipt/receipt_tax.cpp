#include "app/domain/receipt/receipt_tax.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kReceiptTaxFields = [] {
    using namespace record;
    return fields(field(&ReceiptTax::taxName, "tax_name", Compared),
                  field(&ReceiptTax::taxValue, "tax_value", Compared),
                  field(&ReceiptTax::totalPrice, "total_price", Compared));
}();

BREVANE_RECORD_JSON(ReceiptTax, kReceiptTaxFields)

BREVANE_RECORD_EQUALITY(ReceiptTax, kReceiptTaxFields)

} // namespace brevane
