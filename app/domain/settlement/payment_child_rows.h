#pragma once

#include "app/domain/settlement/payment.h"

#include <QList>
#include <QStringList>

namespace brevane {

// The rows printed under one payment group of the settlement report, three texts each, one or
// two per payment master in order: a master with a value gives "->" and its name | the value as
// shown | "", then "" | its count | its amount; a master without a value gives "->" and its name
// | its count | its amount. Amounts have `decimalDigit` decimals and no currency symbol.
QList<QStringList> getChildOfPaymentData(const settle_report::Payment &payment, int decimalDigit);

} // namespace brevane
