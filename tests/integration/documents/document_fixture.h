#pragma once

// The restaurant, staff, paid order and stored receipt that every printed document of these
// tests is made from, built from the real records and computed by the real money engine.

#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/domain/receipt/receipt.h"
#include "app/domain/user.h"

#include <QString>

namespace brevane::test {

// A bistro whose main currency has 2 decimals ("$") and whose second currency is the yen at
// 150 to 1.
Pos bistroPos(bool withSecondCurrency = true);
User waiter();

struct OptionSpec
{
    QString name;
    double price = 0;
    qint64 quantity = 1;
    double taxValue = 10;
    QList<OptionSpec> nested = {};
};

struct DocumentLineSpec
{
    QString name;
    double price = 0;
    qint64 quantity = 1;
    double taxValue = 10;
    QString translate = {};
    bool isNew = false;
    bool serviceFlag = true;
};

OrderItem makeDocumentLine(const DocumentLineSpec &spec);
ProductOptionItem makeOption(const OptionSpec &spec);
PromotionPtr makePromotion(PaymentType type, const QString &name, double value,
                           const QString &valueType = QStringLiteral("money"), qint64 quantity = 1,
                           double customizeValue = 0);

// Table A12, 4 guests, order 42 on POS 02: a pizza for two with extra cheese and chili oil and a
// 10% staff discount; three lemonades (8% tax) with mint;
// a tiramisu with a 1.00 promotion; a 5% happy-hour bill discount, a 10% service charge, two
// gift vouchers of 5.00, a card payment of 20.00 and 50.00 cash, a cash tip of 2.00 and a card
// tip of 3.00; a customer. Computed at 2 decimals.
Order paidOrder();
inline const QString kQrString = QStringLiteral("https://brevane.example/r/000042-02");

// The receipt the store server keeps for that order.
Receipt storedReceipt(const Order &order, bool deleted = false);

} // namespace brevane::test
