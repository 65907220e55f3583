#pragma once

#include "app/core/app_locale.h"
#include "app/core/value_option.h"

#include <QList>
#include <QStringList>

namespace brevane {

// The status choices of the order-list filter, in order; "null" is a choice of its own.
const QStringList &defaultStatusTable();

// The printer connection choices of the printer settings; the values are the printer-type codes
// ("0" network printer, "1" printer installed in the system, "3" cloud printing). Handhelds offer
// only the choices whose handheld flag is true.
const QList<ValueOption> &printerConnectOptions();

// English, appended to the configured languages and used when a language code is not found.
const AppLocale &fallbackLanguage();

namespace Constants {
// Dashes and gaps, in logical pixels, of the dotted separator lines of the payment, promotion and
// recommendation panels.
inline const QList<qreal> dashPattern = {3, 3};
inline const QList<qreal> dashPattern4x4 = {4, 4};
} // namespace Constants

} // namespace brevane
