#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The image of an e-payment code, which the payment provider serves at an address of its own.
class EPaymentImageRepository
{
public:
    // The bytes served at `url`; absent when the address is empty or the download fails (logged,
    // never alerted: the dialog keeps the code drawn from its text).
    QCoro::Task<std::optional<QByteArray>> fetchCodeImage(QString url) const;
};

} // namespace brevane
