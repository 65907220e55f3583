#include "app/domain/receipt/receipt_response.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kReceiptResponseFields = [] {
    using namespace record;
    return fields(field(&ReceiptResponse::netSales, "net_sales", Compared),
                  field(&ReceiptResponse::items, "items", Compared));
}();

BREVANE_RECORD_JSON(ReceiptResponse, kReceiptResponseFields)

BREVANE_RECORD_EQUALITY(ReceiptResponse, kReceiptResponseFields)

} // namespace brevane
