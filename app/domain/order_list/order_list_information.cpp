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

BREVANE_RECORD_JSON(OrderListInformation, kOrderListInformationFields)

BREVANE_RECORD_EQUALITY(OrderListInformation, kOrderListInformationFields)

} // namespace brevane
