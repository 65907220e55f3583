#include "app/domain/reservation/primary_customer.h"

namespace brevane {

PrimaryCustomer PrimaryCustomer::fromJson(const Json &j)
{
    return PrimaryCustomer{
        json::optRecord<TCCustomer>(j, "customer_lite_embed", TCCustomer::fromJson)};
}

Json PrimaryCustomer::toJson() const
{
    Json j = Json::object();
    j["customer_lite_embed"] = customerLiteEmbed ? customerLiteEmbed->toJson() : Json(nullptr);
    return j;
}

} // namespace brevane
