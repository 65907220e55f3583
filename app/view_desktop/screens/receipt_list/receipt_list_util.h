#pragma once

#include "app/domain/order/order.h"
#include "app/domain/table/table.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QPushButton;
class QWidget;

namespace brevane {

// The business day every request of the receipt list is about: the open date of the current POS.
QString getOpenDate();
// The decimal digits of the POS's main currency, with which the receipt list formats amounts.
int receiptListDecimalDigits();
// An amount as the receipt list shows it.
QString receiptAmount(double value);

// The white action button of the receipt list and the tip dialog: 150 by 40, framed in grey, its
// label drawn smaller when it would not fit, greyed out and deaf to taps while disabled.
QPushButton *createReceiptButton(const QString &label, std::function<void()> onTap, bool isDisable,
                                 QWidget *parent = nullptr);

// The argument of the order screen for a recalled receipt's order: its one table (as JSON, with
// its name), back to the order list afterwards.
QVariantMap recallOrderArguments(const QString &openDate, qint64 orderCode, const Table &table);
// The argument of the check-bill screen for the order of a checked bill: the order's table, the
// order, and the floor to go back to.
QVariant checkBillArguments(const Order &order);

// Opens the order screen on a recalled order; `onClosed` runs when it has been closed again.
void redirectOrderScreen(QWidget *context, const QString &openDate, qint64 orderCode,
                         const Table &table, std::function<void()> onClosed);

} // namespace brevane
