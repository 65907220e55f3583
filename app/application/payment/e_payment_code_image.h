#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The image of an e-payment code served at `url`; absent when it cannot be downloaded, in which
// case the dialog keeps the code drawn from its text.
QCoro::Task<std::optional<QByteArray>> fetchEPaymentCodeImage(QString url);

} // namespace brevane
