/*
 * Holds the JSON mapping of a promotion, the arithmetic for what it takes off or pays, and the
 * texts that show it. Both the amounts and the texts branch on the payment type and, for
 * reductions, on whether the value is a percentage or money. The applied amount is stored in the
 * promotion: the display methods and the tax split read it, so it has to be set before they are
 * called. The split also needs each line's bill share to be set beforehand.
 */
#include "app/domain/order/promotion.h"

#include "app/core/json_support.h"
#include "app/core/number_format.h"
#include "app/core/pipe.h"
#include "app/core/record_fields.h"
#include "app/domain/catalog/product.h"
#include "app/domain/order/order_item.h"

#include <QHashFunctions>

#include <cmath>

namespace brevane {

namespace {

// Applied and nominal amounts that are not numbers (NaN, infinities) travel and show as 0.
double finiteOr0(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// JSON has no form for NaN or infinity, so the amount fields are written through this function,
// which leaves the promotion itself unchanged.
Json finiteOr0Json(const double &v)
{
    return finiteOr0(v);
}

// The shortest decimal form with at least one digit after the point: 10 gives "10.0".
QString realText(double v)
{
    return QString::fromStdString(Json(v).dump());
}

QString promotionMoney(double amount, int digits)
{
    return Pipe::currencyFormat(amount, digits);
}

QString promotionMoney(double amount, int digits, const QString &symbol, CurrencyPosition position)
{
    return Pipe::currencyFormat(amount, digits, true, symbol, position);
}

// How an amount is shown: Tender by its nominal value, KeyedPayment by the typed or applied
// amount, Reduction by its value type, Other by its nominal value unless that is 0.
enum class Group { Tender, KeyedPayment, Reduction, Other };

// Unpaid, cash movements and types unknown to the terminal fall into Other. Service moves between
// Reduction and Other with the flag, because the callers show it differently.
Group groupOf(const QString &type, bool serviceIsReduction)
{
    if (type == toWire(PaymentType::Voucher) || type == toWire(PaymentType::Cash))
        return Group::Tender;
    if (type == toWire(PaymentType::Credit) || type == toWire(PaymentType::EMoney))
        return Group::KeyedPayment;
    if (type == toWire(PaymentType::Discount) || type == toWire(PaymentType::ItemDiscount))
        return Group::Reduction;
    if (serviceIsReduction && type == toWire(PaymentType::Service))
        return Group::Reduction;
    return Group::Other;
}

const QString kPercent = QStringLiteral("percent");
const QString kMoney = QStringLiteral("money");

} // namespace

// Equality rests on the three fields marked Compared, so two promotions that differ only in
// quantity or amounts are equal.
BREVANE_RECORD(
    Promotion, field(&Promotion::type, "payment_type", Compared),
    field(&Promotion::code, "payment_code", Compared), field(&Promotion::id, "promotion_id"),
    field(&Promotion::name, "payment_name", Compared),
    field(&Promotion::value, "payment_value").writeWith(finiteOr0Json),
    field(&Promotion::valueType, "value_type"), field(&Promotion::applyType, "apply_type"),
    field(&Promotion::customerId, "customer_id"), field(&Promotion::qrCode, "qr_code"),
    field(&Promotion::limit, "limit").writeWith(finiteOr0Json),
    field(&Promotion::subType, "promotion_sub_type"), field(&Promotion::issueId, "issue_id"),
    field(&Promotion::items, "items"), field(&Promotion::quantity, "quantity"),
    field(&Promotion::customizeValue, "customize_value").writeWith(finiteOr0Json),
    field(&Promotion::applyValueInclude, "monetary_value").writeWith(finiteOr0Json),
    field(&Promotion::applyValueExclude, "monetary_value_exclude_vat").writeWith(finiteOr0Json),
    field(&Promotion::aboveShortName, "above_short_name"),
    field(&Promotion::belowShortName, "below_short_name"),
    field(&Promotion::crmSource, "crm_source"), field(&Promotion::parentType, "type_code"),
    field(&Promotion::btnbColor, "btnbcolor"), field(&Promotion::btnfColor, "btnfcolor"),
    field(&Promotion::promotionTaxs, "promotion_taxs"), field(&Promotion::isPaid, "isPaid"),
    // An absent key reads as false.
    field(&Promotion::isPaymentSelected, "isPaymentSelected", Optional, false),
    field(&Promotion::isShowQR, "isShowQR", Optional, false),
    field(&Promotion::isPriceChange, "is_change_price"),
    field(&Promotion::applyForItems, "apply_for_items"))

Promotion Promotion::clone(std::optional<qint64> newQuantity) const
{
    // Starts from an empty promotion instead of a copy, so a field not assigned below returns to
    // its default. A new field that should survive cloning has to be added here.
    Promotion p;
    p.type = type;
    p.code = code;
    p.id = id;
    p.name = name;
    p.value = value;
    p.valueType = valueType;
    p.applyType = applyType;
    p.customerId = customerId;
    p.qrCode = qrCode;
    p.limit = limit;
    p.subType = subType;
    p.items = items;
    p.issueId = issueId;
    p.crmSource = crmSource;
    p.isPriceChange = isPriceChange;
    // A given 0 is kept; only a missing quantity falls back to this promotion's own.
    p.quantity = newQuantity.value_or(quantity);
    return p;
}

bool Promotion::decreaseQuantity()
{
    if (quantity <= 0)
        return false;
    --quantity;
    return true;
}

QString Promotion::nameIconDisplay() const
{
    if (isType(PaymentType::ItemDiscount))
        return QStringLiteral("item-discount.png");
    if (isType(PaymentType::Discount))
        return QStringLiteral("bill-discount.png");
    if (isType(PaymentType::Voucher))
        return QStringLiteral("voucher.png");
    if (isType(PaymentType::Credit))
        return QStringLiteral("credit.png");
    if (isType(PaymentType::EMoney))
        return QStringLiteral("e-money.png");
    if (isType(PaymentType::Unpaid))
        return QStringLiteral("unpaid.png");
    // Cash, but also service charges, cash movements and unknown types.
    return QStringLiteral("cash.png");
}

QString Promotion::getDisplayValue(int d) const
{
    const double v = finiteOr0(value);
    switch (groupOf(type, true)) {
    case Group::Reduction:
        // A reduction of 0 percent still shows as a percentage, while a 0 outside the reductions
        // gives an empty text.
        if (valueType == kPercent)
            return trailingZero(v) + QLatin1Char('%'); // 12.5 stays 12.5, 15 reads 15
        if (valueType == kMoney)
            return promotionMoney(v, d);
        return {};
    case Group::Tender:
    case Group::KeyedPayment:
    case Group::Other:
        break;
    }
    return v != 0 ? promotionMoney(v, d) : QString();
}

QString Promotion::applyDisplayValue(int d, const QString &symbol, CurrencyPosition position)
{
    value = finiteOr0(value);
    applyValueInclude = finiteOr0(applyValueInclude);
    // Worked out after the clean-up above, so an applied NaN already counts as 0 here. A NaN typed
    // amount fails the comparison and gives way to the applied one.
    const double keyed = customizeValue > 0 ? customizeValue : applyValueInclude;
    switch (groupOf(type, true)) {
    case Group::Tender:
        return promotionMoney(value, d);
    case Group::KeyedPayment:
        return promotionMoney(keyed, d, symbol, position);
    case Group::Reduction:
        // The amount taken off comes first, then the name and nominal rate: 10 percent named Lunch
        // ends in " (Lunch[10.0%])".
        if (valueType == kPercent)
            return promotionMoney(applyValueInclude, d) + QStringLiteral(" (") + name +
                   QLatin1Char('[') + realText(value) + QStringLiteral("%])");
        // The two amounts can differ, since a limit or the line's price may have cut the nominal
        // value.
        if (valueType == kMoney)
            return promotionMoney(applyValueInclude, d) + QStringLiteral(" (") + name +
                   QLatin1Char('[') + promotionMoney(value, d) + QStringLiteral("])");
        return {};
    case Group::Other:
        break;
    }
    return value != 0 ? promotionMoney(value, 0) : QString();
}

QString Promotion::applyActualValue(int d)
{
    value = finiteOr0(value);
    applyValueInclude = finiteOr0(applyValueInclude);
    const double keyed = customizeValue > 0 ? customizeValue : applyValueInclude;
    // With false, a service charge lands in Other and shows its nominal value, whatever its value
    // type.
    switch (groupOf(type, false)) {
    case Group::Tender:
        return promotionMoney(value, d);
    case Group::KeyedPayment:
        return promotionMoney(keyed, d);
    case Group::Reduction:
        if (valueType == kPercent || valueType == kMoney)
            return promotionMoney(applyValueInclude, d);
        return {};
    case Group::Other:
        break;
    }
    return value != 0 ? promotionMoney(value, d) : QString();
}

double Promotion::getApplyValueItem(double price, int decimalDigits, qint64 quantityItem) const
{
    // Neither the price nor the limit plays a part for a voucher: two of 500 give 1000 even
    // against a price of 300.
    if (isType(PaymentType::Voucher))
        return (customizeValue > 0 ? customizeValue : value) * static_cast<double>(quantity);
    if (valueType == kPercent) {
        // The limit caps one unit, before the quantity multiplies it: 15 percent of 1200 is 180, a
        // limit of 150 makes it 150, and quantity 2 gives 300.
        double c = toPrecision(price * value / 100.0, decimalDigits);
        if (limit > 0 && c > limit)
            c = limit;
        return c * static_cast<double>(quantity);
    }
    if (valueType == kMoney) {
        // Capped twice, per unit by the limit and in total by the price of the items: value 500
        // with limit 300 and quantity 2 gives 600, but one item priced 400 lowers it to 400.
        double c = (limit > 0 && value > limit) ? limit : value;
        c *= static_cast<double>(quantity);
        const double cap = price * static_cast<double>(quantityItem);
        if (c > cap)
            c = cap;
        return toPrecision(c, decimalDigits);
    }
    // A value type that is neither percent nor money applies nothing.
    return 0;
}

double Promotion::caculateApplyValueExcludeTax(const QList<OrderItem> &lines) const
{
    // A line without its product has no tax factor to divide by; its part is counted as it is.
    const auto factor = [](const OrderItem &line) {
        return line.product ? line.product->taxFee() : 1.0;
    };
    // With 1000 applied, a first line of share 0.6 and factor 1.1 adds 600 / 1.1, and a last line
    // of factor 1.08 adds 400 / 1.08, about 915.82 together. The last line's own share is not
    // read, so the parts before tax removal add up to the applied amount even when the shares do
    // not reach 1.
    double remaining = applyValueInclude;
    double sum = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const OrderItem &line = lines.at(i);
        if (i + 1 < lines.size()) {
            const double part = line.percentOnBill * applyValueInclude;
            remaining -= part;
            sum += part / factor(line);
        } else {
            sum += remaining / factor(line);
        }
    }
    return sum;
}

void Promotion::pushPromotionTaxs(const PromotionTax &tax)
{
    for (PromotionTax &row : promotionTaxs) {
        // Amounts accumulate, so pushing the same tax row twice counts it twice; a recalculation
        // has to start from an empty list.
        if (row.taxCode == tax.taxCode) {
            row.amountTaxExcludedSeparate += tax.amountTaxExcludedSeparate;
            row.amountTaxIncludedSeparate += tax.amountTaxIncludedSeparate;
            row.amountTaxExcludedCalcSeparate += tax.amountTaxExcludedCalcSeparate;
            row.amountTaxIncludedCalcSeparate += tax.amountTaxIncludedCalcSeparate;
            row.taxExcludedSeparate += tax.taxExcludedSeparate;
            row.taxIncludedSeparate += tax.taxIncludedSeparate;
            return;
        }
    }
    // The first row of a tax code is taken whole and becomes the one that later rows add to.
    promotionTaxs.append(tax);
}

QString Promotion::toString() const
{
    return QStringLiteral("Type: ") + type + QStringLiteral(", Name: ") + name;
}

} // namespace brevane
