/*
 * Maps the state of an electronic payment to JSON. All five fields are compared, so a poll that
 * changes nothing but the status gives a record unequal to the last.
 */
#include "app/domain/epayment/e_payment_information.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(EPaymentInformation, field(&EPaymentInformation::qrCodeUrl, "qr_code_url", Compared),
               field(&EPaymentInformation::status, "status", Compared),
               field(&EPaymentInformation::expireAt, "expire_at", Compared),
               field(&EPaymentInformation::dataReturnType, "data_return_type", Compared, 0),
               field(&EPaymentInformation::redirectUrl, "redirect_url", Compared))

} // namespace brevane
