#include "app/domain/epayment/e_payment_information.h"

namespace brevane {

EPaymentInformation EPaymentInformation::fromJson(const Json &j)
{
    EPaymentInformation e;
    e.qrCodeUrl = json::optString(j, "qr_code_url");
    e.status = json::optString(j, "status");
    e.expireAt = json::optInt(j, "expire_at");
    e.dataReturnType = json::optInt(j, "data_return_type");
    e.redirectUrl = json::optString(j, "redirect_url");
    return e;
}

Json EPaymentInformation::toJson() const
{
    Json j = Json::object();
    j["qr_code_url"] = json::str(qrCodeUrl);
    j["status"] = json::str(status);
    j["expire_at"] = expireAt;
    j["data_return_type"] = dataReturnType;
    j["redirect_url"] = json::str(redirectUrl);
    return j;
}

size_t qHash(const EPaymentInformation &e, size_t seed)
{
    return qHashMulti(seed, e.qrCodeUrl, e.status, e.expireAt, e.dataReturnType, e.redirectUrl);
}

} // namespace brevane
