/*
 * Maps a tax row to JSON; all three members count in equality, and no key is required.
 */
#include "app/domain/receipt/receipt_tax.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(ReceiptTax, field(&ReceiptTax::taxName, "tax_name", Compared),
               field(&ReceiptTax::taxValue, "tax_value", Compared),
               field(&ReceiptTax::totalPrice, "total_price", Compared))

} // namespace brevane
