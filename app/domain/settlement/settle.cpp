/*
 * Maps a shift's settlement to JSON and picks payment masters out of its payment groups by kind.
 * The list getters share one helper that walks the payment list and joins the items of the
 * matching groups. They work on the list as it stands at each call and return a new list, so
 * nothing is cached and changes to the result do not reach the record.
 */
#include "app/domain/settlement/settle.h"

#include "app/core/record_fields.h"
#include "app/domain/order/payment_type.h"

#include <initializer_list>

namespace brevane {

using settle_report::Item;
using settle_report::Payment;

namespace {

// Joins the items of the groups whose kind is among the given types. The result follows the order
// of the groups, not of the types: with Discount and ItemDiscount asked for, an ItemDiscount group
// of two items, then an EMoney group, then a Discount group of one item give three items, the item
// discounts first. No match gives an empty list.
QList<Item> itemsOf(const QList<Payment> &groups, std::initializer_list<PaymentType> types)
{
    QList<Item> out;
    for (const Payment &group : groups) {
        for (const PaymentType type : types) {
            // The group holds its kind as text, so the type is turned into its wire text first; an
            // unknown kind matches nothing.
            if (group.paymentType == toWire(type)) {
                out += group.items;
                // One match is enough; stopping here keeps a group from being added twice if a
                // type is repeated.
                break;
            }
        }
    }
    return out;
}

} // namespace

// The guest, payment and tax fields are not compared, so two settlements that differ only there
// are equal.
BREVANE_RECORD(
    Settle, field(&Settle::storeId, "store_id", Compared), field(&Settle::date, "date", Compared),
    field(&Settle::settleNo, "settle_no", Compared),
    field(&Settle::settleType, "settle_type", Compared), field(&Settle::shift, "shift", Compared),
    field(&Settle::totalByPrice, "total_by_price", Compared),
    field(&Settle::totalExcludeVat, "total_exclude_VAT", Compared),
    field(&Settle::itemDiscountByPrice, "item_discount_by_price", Compared),
    field(&Settle::itemDiscountExcludeVat, "item_discount_exclude_VAT", Compared),
    field(&Settle::billDiscountByPrice, "bill_discount_by_price", Compared),
    field(&Settle::billDiscountExcludeVat, "bill_discount_exclude_VAT", Compared),
    field(&Settle::serviceChargeByPrice, "service_charge_by_price", Compared),
    field(&Settle::serviceChargeExcludeVat, "service_charge_exclude_VAT", Compared),
    field(&Settle::taxExclude, "tax_exclude", Compared),
    field(&Settle::taxInclude, "tax_include", Compared),
    field(&Settle::totalAmount, "total_amount", Compared),
    field(&Settle::voucher, "voucher", Compared), field(&Settle::credit, "credit", Compared),
    field(&Settle::accountReceivable, "account_receivable", Compared),
    field(&Settle::other, "other", Compared), field(&Settle::eMoney, "eMoney", Compared),
    field(&Settle::cash, "cash", Compared), field(&Settle::cashReceived, "cash_received", Compared),
    field(&Settle::cashChanged, "cash_changed", Compared),
    field(&Settle::creditTip, "credit_tip", Compared),
    field(&Settle::cashTip, "cash_tip", Compared),
    field(&Settle::totalTaxExclude, "total_tax_exclude", Compared),
    field(&Settle::totalTaxInclude, "total_tax_include", Compared),
    field(&Settle::isDeleted, "is_deleted", Compared),
    field(&Settle::deletedBy, "deleted_by", Compared),
    field(&Settle::staffCode, "staff_code", Compared), field(&Settle::guest, "guest"),
    field(&Settle::paymentList, "payment_list"), field(&Settle::taxList, "tax_list"))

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
    // Bill and item discounts are separate groups in the payment list and are returned here as one
    // list.
    return itemsOf(paymentList, {PaymentType::Discount, PaymentType::ItemDiscount});
}

} // namespace brevane
