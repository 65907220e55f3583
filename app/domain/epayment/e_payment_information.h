#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// The state of one electronic payment as the store server reports it when the payment starts
// and each time its status is polled: what to show the customer, the status and the expiry.
struct EPaymentInformation
{
    // How the payment is presented (the server's `data_return_type` codes).
    enum DataReturnType : qint64 {
        redirect = 0,       // no QR code: an empty panel
        qrcodeUrl = 1,      // the image found at the address `qrCodeUrl`
        qrcodeImageUrl = 2, // a QR code drawn from the text `qrCodeUrl`
        pax = 3,            // payment on the card terminal: a waiting indicator
    };

    QString qrCodeUrl;
    // "0": paid; "2": expired; any other text: still waiting.
    QString status;
    // The expiry moment in whole seconds since 1970-01-01 UTC.
    qint64 expireAt = 0;
    qint64 dataReturnType = redirect;
    QString redirectUrl;

    static EPaymentInformation fromJson(const Json &j);
    Json toJson() const;

    bool isPaid() const { return status == QLatin1String("0"); }
    bool isExpired() const { return status == QLatin1String("2"); }

    bool operator==(const EPaymentInformation &other) const;
};

size_t qHash(const EPaymentInformation &e, size_t seed = 0);

} // namespace brevane
