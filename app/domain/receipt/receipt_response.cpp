#include "app/domain/receipt/receipt_response.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kReceiptResponseFields = [] {
    using namespace record;
    return fields(field(&ReceiptResponse::netSales, "net_sales", Compared),
                  field(&ReceiptResponse::items, "items", Compared));
}();

ReceiptResponse ReceiptResponse::fromJson(const Json &j)
{
    return record::decode<ReceiptResponse>(j, kReceiptResponseFields);
}

Json ReceiptResponse::toJson() const
{
    return record::encode(*this, kReceiptResponseFields);
}

bool ReceiptResponse::operator==(const ReceiptResponse &other) const
{
    return record::equal(*this, other, kReceiptResponseFields);
}

size_t qHash(const ReceiptResponse &r, size_t seed)
{
    return record::hash(r, seed, kReceiptResponseFields);
}

} // namespace brevane
