#include "app/domain/order_list/order_list_information.h"

#include "app/core/json_support.h"

namespace brevane {

OrderListInformation OrderListInformation::fromJson(const Json &j)
{
    OrderListInformation info;
    info.orderList = json::optObjectList<OrderHeader>(j, "order_list", OrderHeader::fromJson);
    info.orderTotal = json::optDouble(j, "order_total");
    info.netSales = json::optDouble(j, "net_sales");
    info.flashTotal = json::optDouble(j, "flash_total");
    return info;
}

Json OrderListInformation::toJson() const
{
    Json j = Json::object();
    j["order_list"] = json::list(orderList, [](const OrderHeader &h) { return h.toJson(); });
    j["order_total"] = orderTotal;
    j["net_sales"] = netSales;
    j["flash_total"] = flashTotal;
    return j;
}

} // namespace brevane
