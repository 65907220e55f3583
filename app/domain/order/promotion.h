#pragma once

#include "app/core/json_support.h"
#include "app/core/pipe.h"
#include "app/domain/order/payment_type.h"
#include "app/domain/order/promotion_tax.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace brevane {

struct OrderItem;

// One means of payment or reduction applied to an order: a cash denomination, a voucher, a bill or
// item discount, a service charge, a card, electronic-money or unpaid amount, a cash movement.
// Bill-level promotions sit in the order's list, item discounts in their line's list. The money
// engine rewrites the applied values after every change; the payment screens change quantities,
// keyed amounts and the selection in place.
struct Promotion
{
    QString type;      // "payment_type": a PaymentType name, kept as sent
    QString code;      // "payment_code"
    Json id;           // "promotion_id": any JSON value, sent back as received
    QString name;      // "payment_name"
    double value = 0;  // "payment_value": nominal value, meaning by type
    QString valueType; // "value_type": "percent" or "money"
    QString applyType; // "apply_type": "item" limits it to the lines in applyForItems
    Json customerId;   // "customer_id": carried unchanged
    QString qrCode;
    double limit = 0;               // cap on one unit of a reduction; 0 or less means none
    std::optional<QString> subType; // "promotion_sub_type": group name in promotion lists
    qint64 issueId = 0;
    QList<Promotion> items; // the promotions of a group when this record stands for one
    qint64 quantity = 1;
    double customizeValue = 0;    // amount keyed by the staff; 0 means none
    double applyValueInclude = 0; // "monetary_value": applied amount, tax included
    double applyValueExclude = 0; // "monetary_value_exclude_vat"
    bool isSelected = false;      // on-screen selection of a cash denomination; never sent
    QString aboveShortName;
    QString belowShortName;
    std::optional<CRM_SOURCE> crmSource;
    QString parentType; // "type_code"
    QString btnbColor = QStringLiteral("000000");
    QString btnfColor = QStringLiteral("000000");
    QList<PromotionTax> promotionTaxs;
    bool isPaid = false; // an electronic-money payment was confirmed
    std::optional<bool> isPaymentSelected;
    std::optional<bool> isShowQR;
    QString isPriceChange = QStringLiteral("0"); // "1": an applied voucher's value may be edited
    QList<QString> applyForItems;                // menu codes an "item" promotion applies to

    static Promotion fromJson(const Json &j);
    Json toJson() const;

    // A fresh promotion made from this master: kind, names, values, limits and group are kept;
    // amounts, taxes, colours, short names and flags start over.
    Promotion clone(std::optional<qint64> quantity = std::nullopt) const;

    void select() { isSelected = !isSelected; }
    void increaseQuantity() { ++quantity; }
    // False (and nothing changes) when the quantity is already 0 or less.
    bool decreaseQuantity();

    bool isType(PaymentType t) const { return type == toWire(t); }

    // The amount a keyed payment stands for: what the cashier typed, else what the engine gave it.
    double keyedAmount() const { return customizeValue > 0 ? customizeValue : applyValueInclude; }

    // The icon file under "images/" of the payment type.
    QString nameIconDisplay() const;

    // The nominal value as promotion lists and printed slips show it.
    QString getDisplayValue(int decimalDigits) const;
    // The applied amount as the payment and check-bill panels show it. A value that is not a
    // number is replaced by 0 first, in the promotion itself. `position` places the symbol of the
    // keyed payments (the receipt setting CURRENCY_POSITION).
    QString applyDisplayValue(int decimalDigits, const QString &symbol,
                              CurrencyPosition position = CurrencyPosition::BeforeAmount);
    // The applied amount alone, as shown beside an item discount.
    QString applyActualValue(int decimalDigits);

    // The amount this promotion applies to a base `price` (the unit price with toppings of a line
    // for an item discount, the bill total for a bill discount). A "money" reduction is rounded
    // to `decimalDigits` places, so currencies with cents keep them.
    double getApplyValueItem(double price, int decimalDigits, qint64 quantityItem = 1) const;

    // applyValueInclude spread over the lines by the bill share the money engine set on each
    // (percentOnBill) and stripped of each line's contained tax; the last line takes what the
    // shares leave over. Unrounded; 0 for no lines.
    double caculateApplyValueExcludeTax(const QList<OrderItem> &lines) const;

    // Adds the row's amounts to the row of the same tax code, or appends it.
    void pushPromotionTaxs(const PromotionTax &tax);

    // "Type: Cash, Name: 1000"
    QString toString() const;

    // Promotions are the same promotion when kind, name and code agree.
    bool operator==(const Promotion &other) const;
};

using PromotionPtr = std::shared_ptr<Promotion>;

size_t qHash(const Promotion &p, size_t seed = 0);

} // namespace brevane
