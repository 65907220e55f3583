#include "app/domain/order/promotion.h"

#include "app/core/json_support.h"
#include "app/core/number_format.h"
#include "app/core/pipe.h"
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

// The shortest decimal form with at least one digit after the point: 10 gives "10.0".
QString realText(double v)
{
    return QString::fromStdString(Json(v).dump());
}

QString money(double amount, int digits)
{
    return Pipe::currencyFormat(amount, digits);
}

QString money(double amount, int digits, const QString &symbol, CurrencyPosition position)
{
    return Pipe::currencyFormat(amount, digits, true, symbol, position);
}

enum class Group { Tender, KeyedPayment, Reduction, Other };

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

Promotion Promotion::fromJson(const Json &j)
{
    Promotion p;
    p.type = json::optString(j, "payment_type");
    p.code = json::optString(j, "payment_code");
    p.id = json::anyValue(j, "promotion_id");
    p.name = json::optString(j, "payment_name");
    p.value = json::optDouble(j, "payment_value");
    p.valueType = json::optString(j, "value_type");
    p.applyType = json::optString(j, "apply_type");
    p.customerId = json::anyValue(j, "customer_id");
    p.qrCode = json::optString(j, "qr_code");
    p.limit = json::optDouble(j, "limit");
    p.subType = json::nullableString(j, "promotion_sub_type");
    p.issueId = json::optInt(j, "issue_id");
    p.items = json::optList<Promotion>(j, "items", [](const Json &e) {
        if (!e.is_object())
            json::wrongKind("items", "object", e);
        return Promotion::fromJson(e);
    });
    p.quantity = json::optInt(j, "quantity", 1);
    p.customizeValue = json::optDouble(j, "customize_value");
    p.applyValueInclude = json::optDouble(j, "monetary_value");
    p.applyValueExclude = json::optDouble(j, "monetary_value_exclude_vat");
    p.aboveShortName = json::optString(j, "above_short_name");
    p.belowShortName = json::optString(j, "below_short_name");
    if (const auto source = json::nullableString(j, "crm_source")) {
        p.crmSource = fromWire<CRM_SOURCE>(*source);
        if (!p.crmSource)
            throw DecodeError("crm_source", "unknown value \"" + source->toStdString() + "\"");
    }
    p.parentType = json::optString(j, "type_code");
    p.btnbColor = json::optString(j, "btnbcolor", QStringLiteral("000000"));
    p.btnfColor = json::optString(j, "btnfcolor", QStringLiteral("000000"));
    p.promotionTaxs = json::optList<PromotionTax>(j, "promotion_taxs", [](const Json &e) {
        if (!e.is_object())
            json::wrongKind("promotion_taxs", "object", e);
        return PromotionTax::fromJson(e);
    });
    p.isPaid = json::optBool(j, "isPaid");
    p.isPaymentSelected = json::optBool(j, "isPaymentSelected");
    p.isShowQR = json::optBool(j, "isShowQR");
    p.isPriceChange = json::optString(j, "is_change_price", QStringLiteral("0"));
    p.applyForItems = json::optStringList(j, "apply_for_items");
    p.isSelected = false;
    return p;
}

Json Promotion::toJson() const
{
    Json j = Json::object();
    j["payment_type"] = json::str(type);
    j["payment_code"] = json::str(code);
    j["promotion_id"] = id;
    j["payment_name"] = json::str(name);
    j["payment_value"] = finiteOr0(value);
    j["value_type"] = json::str(valueType);
    j["apply_type"] = json::str(applyType);
    j["customer_id"] = customerId;
    j["qr_code"] = json::str(qrCode);
    j["limit"] = finiteOr0(limit);
    j["promotion_sub_type"] = json::nullable(subType);
    j["issue_id"] = issueId;
    j["items"] = json::list(items, [](const Promotion &p) { return p.toJson(); });
    j["quantity"] = quantity;
    j["customize_value"] = finiteOr0(customizeValue);
    j["monetary_value"] = finiteOr0(applyValueInclude);
    j["monetary_value_exclude_vat"] = finiteOr0(applyValueExclude);
    j["above_short_name"] = json::str(aboveShortName);
    j["below_short_name"] = json::str(belowShortName);
    j["crm_source"] = crmSource ? json::str(toWire(*crmSource)) : Json(nullptr);
    j["type_code"] = json::str(parentType);
    j["btnbcolor"] = json::str(btnbColor);
    j["btnfcolor"] = json::str(btnfColor);
    j["promotion_taxs"] =
        json::list(promotionTaxs, [](const PromotionTax &t) { return t.toJson(); });
    j["isPaid"] = isPaid;
    j["isPaymentSelected"] = json::nullable(isPaymentSelected);
    j["isShowQR"] = json::nullable(isShowQR);
    j["is_change_price"] = json::str(isPriceChange);
    j["apply_for_items"] = json::stringList(applyForItems);
    return j;
}

Promotion Promotion::clone(std::optional<qint64> newQuantity) const
{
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
    return QStringLiteral("cash.png");
}

QString Promotion::getDisplayValue(int d) const
{
    const double v = finiteOr0(value);
    switch (groupOf(type, true)) {
    case Group::Reduction:
        if (valueType == kPercent)
            return trailingZero(v) + QLatin1Char('%'); // 12.5 stays 12.5, 15 reads 15
        if (valueType == kMoney)
            return money(v, d);
        return {};
    case Group::Tender:
    case Group::KeyedPayment:
    case Group::Other:
        break;
    }
    return v != 0 ? money(v, d) : QString();
}

QString Promotion::applyDisplayValue(int d, const QString &symbol, CurrencyPosition position)
{
    value = finiteOr0(value);
    applyValueInclude = finiteOr0(applyValueInclude);
    const double keyed = customizeValue > 0 ? customizeValue : applyValueInclude;
    switch (groupOf(type, true)) {
    case Group::Tender:
        return money(value, d);
    case Group::KeyedPayment:
        return money(keyed, d, symbol, position);
    case Group::Reduction:
        if (valueType == kPercent)
            return money(applyValueInclude, d) + QStringLiteral(" (") + name + QLatin1Char('[') +
                   realText(value) + QStringLiteral("%])");
        if (valueType == kMoney)
            return money(applyValueInclude, d) + QStringLiteral(" (") + name + QLatin1Char('[') +
                   money(value, d) + QStringLiteral("])");
        return {};
    case Group::Other:
        break;
    }
    return value != 0 ? money(value, 0) : QString();
}

QString Promotion::applyActualValue(int d)
{
    value = finiteOr0(value);
    applyValueInclude = finiteOr0(applyValueInclude);
    const double keyed = customizeValue > 0 ? customizeValue : applyValueInclude;
    switch (groupOf(type, false)) {
    case Group::Tender:
        return money(value, d);
    case Group::KeyedPayment:
        return money(keyed, d);
    case Group::Reduction:
        if (valueType == kPercent || valueType == kMoney)
            return money(applyValueInclude, d);
        return {};
    case Group::Other:
        break;
    }
    return value != 0 ? money(value, d) : QString();
}

double Promotion::getApplyValueItem(double price, int decimalDigits, qint64 quantityItem) const
{
    if (isType(PaymentType::Voucher))
        return (customizeValue > 0 ? customizeValue : value) * static_cast<double>(quantity);
    if (valueType == kPercent) {
        double c = toPrecision(price * value / 100.0, decimalDigits);
        if (limit > 0 && c > limit)
            c = limit;
        return c * static_cast<double>(quantity);
    }
    if (valueType == kMoney) {
        double c = (limit > 0 && value > limit) ? limit : value;
        c *= static_cast<double>(quantity);
        const double cap = price * static_cast<double>(quantityItem);
        if (c > cap)
            c = cap;
        return toPrecision(c, decimalDigits);
    }
    return 0;
}

double Promotion::caculateApplyValueExcludeTax(const QList<OrderItem> &lines) const
{
    // A line without its product has no tax factor to divide by; its part is counted as it is.
    const auto factor = [](const OrderItem &line) {
        return line.product ? line.product->taxFee() : 1.0;
    };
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
    promotionTaxs.append(tax);
}

QString Promotion::toString() const
{
    return QStringLiteral("Type: ") + type + QStringLiteral(", Name: ") + name;
}

size_t qHash(const Promotion &p, size_t seed)
{
    return qHashMulti(seed, p.type, p.name, p.code);
}

} // namespace brevane
