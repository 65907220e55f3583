/*
 * Maps the receipt list answer to JSON; both its members are compared, none required.
 */
#include "app/domain/receipt/receipt_response.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(ReceiptResponse, field(&ReceiptResponse::netSales, "net_sales", Compared),
               field(&ReceiptResponse::items, "items", Compared))

} // namespace brevane
