#include "app/domain/order_list/order_list_information.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kOrderListInformationFields = [] {
    using namespace record;
    return fields(field(&OrderListInformation::orderList, "order_list"),
                  field(&OrderListInformation::orderTotal, "order_total"),
                  field(&OrderListInformation::netSales, "net_sales"),
                  field(&OrderListInformation::flashTotal, "flash_total"));
}();

OrderListInformation OrderListInformation::fromJson(const Json &j)
{
    return record::decode<OrderListInformation>(j, kOrderListInformationFields);
}

Json OrderListInformation::toJson() const
{
    return record::encode(*this, kOrderListInformationFields);
}

bool OrderListInformation::operator==(const OrderListInformation &other) const
{
    return record::equal(*this, other, kOrderListInformationFields);
}

size_t qHash(const OrderListInformation &r, size_t seed)
{
    return record::hash(r, seed, kOrderListInformationFields);
}

} // namespace brevane
