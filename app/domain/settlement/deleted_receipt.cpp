#include "app/domain/settlement/deleted_receipt.h"

namespace brevane::settle_report {

DeletedReceipt DeletedReceipt::fromJson(const Json &j)
{
    DeletedReceipt r;
    r.readBase(j);
    r.receiptNumber = json::reqInt(j, "receipt_number");
    return r;
}

Json DeletedReceipt::toJson() const
{
    Json j = Json::object();
    writeBase(j);
    j["receipt_number"] = receiptNumber;
    return j;
}

} // namespace brevane::settle_report
