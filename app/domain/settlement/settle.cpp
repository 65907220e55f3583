#include "app/domain/settlement/settle.h"

#include "app/core/json_support.h"
#include "app/domain/order/payment_type.h"

#include <initializer_list>
#include <tuple>

namespace brevane {

using settle_report::Item;
using settle_report::Payment;

namespace {

auto figures(const Settle &s)
{
    return std::tie(s.storeId, s.date, s.settleNo, s.settleType, s.shift, s.totalByPrice,
                    s.totalExcludeVat, s.itemDiscountByPrice, s.itemDiscountExcludeVat,
                    s.billDiscountByPrice, s.billDiscountExcludeVat, s.serviceChargeByPrice,
                    s.serviceChargeExcludeVat, s.taxExclude, s.taxInclude, s.totalAmount, s.voucher,
                    s.credit, s.accountReceivable, s.other, s.eMoney, s.cash, s.cashReceived,
                    s.cashChanged, s.creditTip, s.cashTip, s.totalTaxExclude, s.totalTaxInclude,
                    s.isDeleted, s.deletedBy, s.staffCode);
}

QList<Item> itemsOf(const QList<Payment> &groups, std::initializer_list<PaymentType> types)
{
    QList<Item> out;
    for (const Payment &group : groups) {
        for (const PaymentType type : types) {
            if (group.paymentType == toWire(type)) {
                out += group.items;
                break;
            }
        }
    }
    return out;
}

} // namespace

Settle Settle::fromJson(const Json &j)
{
    Settle s;
    s.storeId = json::optString(j, "store_id");
    s.date = json::optString(j, "date");
    s.settleNo = json::optString(j, "settle_no");
    s.settleType = json::optEnum<SettleType>(j, "settle_type", SettleType::open);
    s.shift = json::optString(j, "shift");
    s.totalByPrice = json::optDouble(j, "total_by_price");
    s.totalExcludeVat = json::optDouble(j, "total_exclude_VAT");
    s.itemDiscountByPrice = json::optDouble(j, "item_discount_by_price");
    s.itemDiscountExcludeVat = json::optDouble(j, "item_discount_exclude_VAT");
    s.billDiscountByPrice = json::optDouble(j, "bill_discount_by_price");
    s.billDiscountExcludeVat = json::optDouble(j, "bill_discount_exclude_VAT");
    s.serviceChargeByPrice = json::optDouble(j, "service_charge_by_price");
    s.serviceChargeExcludeVat = json::optDouble(j, "service_charge_exclude_VAT");
    s.taxExclude = json::optDouble(j, "tax_exclude");
    s.taxInclude = json::optDouble(j, "tax_include");
    s.totalAmount = json::optDouble(j, "total_amount");
    s.voucher = json::optDouble(j, "voucher");
    s.credit = json::optDouble(j, "credit");
    s.accountReceivable = json::optDouble(j, "account_receivable");
    s.other = json::optDouble(j, "other");
    s.eMoney = json::optDouble(j, "eMoney");
    s.cash = json::optDouble(j, "cash");
    s.cashReceived = json::optDouble(j, "cash_received");
    s.cashChanged = json::optDouble(j, "cash_changed");
    s.creditTip = json::optDouble(j, "credit_tip");
    s.cashTip = json::optDouble(j, "cash_tip");
    s.totalTaxExclude = json::optDouble(j, "total_tax_exclude");
    s.totalTaxInclude = json::optDouble(j, "total_tax_include");
    s.isDeleted = json::optBool(j, "is_deleted");
    s.deletedBy = json::optString(j, "deleted_by");
    s.staffCode = json::optString(j, "staff_code");
    s.guest = json::optInt(j, "guest");
    s.paymentList = json::optObjectList<Payment>(j, "payment_list", Payment::fromJson);
    s.taxList = json::optObjectList<ReceiptTax>(j, "tax_list", ReceiptTax::fromJson);
    return s;
}

Json Settle::toJson() const
{
    Json j = Json::object();
    j["store_id"] = json::str(storeId);
    j["date"] = json::str(date);
    j["settle_no"] = json::str(settleNo);
    j["settle_type"] = json::enumName(settleType);
    j["shift"] = json::str(shift);
    j["total_by_price"] = totalByPrice;
    j["total_exclude_VAT"] = totalExcludeVat;
    j["item_discount_by_price"] = itemDiscountByPrice;
    j["item_discount_exclude_VAT"] = itemDiscountExcludeVat;
    j["bill_discount_by_price"] = billDiscountByPrice;
    j["bill_discount_exclude_VAT"] = billDiscountExcludeVat;
    j["service_charge_by_price"] = serviceChargeByPrice;
    j["service_charge_exclude_VAT"] = serviceChargeExcludeVat;
    j["tax_exclude"] = taxExclude;
    j["tax_include"] = taxInclude;
    j["total_amount"] = totalAmount;
    j["voucher"] = voucher;
    j["credit"] = credit;
    j["account_receivable"] = accountReceivable;
    j["other"] = other;
    j["eMoney"] = eMoney;
    j["cash"] = cash;
    j["cash_received"] = cashReceived;
    j["cash_changed"] = cashChanged;
    j["credit_tip"] = creditTip;
    j["cash_tip"] = cashTip;
    j["total_tax_exclude"] = totalTaxExclude;
    j["total_tax_include"] = totalTaxInclude;
    j["is_deleted"] = isDeleted;
    j["deleted_by"] = json::str(deletedBy);
    j["staff_code"] = json::str(staffCode);
    j["guest"] = guest;
    j["payment_list"] = json::list(paymentList, [](const Payment &p) { return p.toJson(); });
    j["tax_list"] = json::list(taxList, [](const ReceiptTax &t) { return t.toJson(); });
    return j;
}

QList<Item> Settle::emoneyList() const
{
    return itemsOf(paymentList, {PaymentType::EMoney});
}

QList<Item> Settle::creditList() const
{
    return itemsOf(paymentList, {PaymentType::Credit});
}

QList<Item> Settle::vouchertList() const
{
    return itemsOf(paymentList, {PaymentType::Voucher});
}

QList<Item> Settle::discountList() const
{
    return itemsOf(paymentList, {PaymentType::Discount, PaymentType::ItemDiscount});
}

bool Settle::operator==(const Settle &o) const
{
    return figures(*this) == figures(o);
}

size_t qHash(const Settle &s, size_t seed)
{
    seed = qHashMulti(seed, s.storeId, s.date, s.settleNo, static_cast<int>(s.settleType), s.shift,
                      s.totalByPrice, s.totalExcludeVat, s.itemDiscountByPrice,
                      s.itemDiscountExcludeVat, s.billDiscountByPrice, s.billDiscountExcludeVat);
    seed = qHashMulti(seed, s.serviceChargeByPrice, s.serviceChargeExcludeVat, s.taxExclude,
                      s.taxInclude, s.totalAmount, s.voucher, s.credit, s.accountReceivable,
                      s.other, s.eMoney);
    return qHashMulti(seed, s.cash, s.cashReceived, s.cashChanged, s.creditTip, s.cashTip,
                      s.totalTaxExclude, s.totalTaxInclude, s.isDeleted, s.deletedBy, s.staffCode);
}

} // namespace brevane
