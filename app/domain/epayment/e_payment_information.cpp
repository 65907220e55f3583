#include "app/domain/epayment/e_payment_information.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kEPaymentInformationFields = [] {
    using namespace record;
    return fields(field(&EPaymentInformation::qrCodeUrl, "qr_code_url", Compared),
                  field(&EPaymentInformation::status, "status", Compared),
                  field(&EPaymentInformation::expireAt, "expire_at", Compared),
                  field(&EPaymentInformation::dataReturnType, "data_return_type", Compared, 0),
                  field(&EPaymentInformation::redirectUrl, "redirect_url", Compared));
}();

EPaymentInformation EPaymentInformation::fromJson(const Json &j)
{
    return record::decode<EPaymentInformation>(j, kEPaymentInformationFields);
}

Json EPaymentInformation::toJson() const
{
    return record::encode(*this, kEPaymentInformationFields);
}

bool EPaymentInformation::operator==(const EPaymentInformation &other) const
{
    return record::equal(*this, other, kEPaymentInformationFields);
}

size_t qHash(const EPaymentInformation &r, size_t seed)
{
    return record::hash(r, seed, kEPaymentInformationFields);
}

} // namespace brevane
