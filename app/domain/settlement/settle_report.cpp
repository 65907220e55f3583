/*
 * Carries the store server's shift report between JSON and SettleReport, with one field table
 * serving decoding, encoding and equality. Decoding has one step beyond the table: it completes
 * the set of deleted-data blocks. paymentOf then looks up a means of payment in the decoded list.
 * No figure is recomputed here; totals and differences stay as received.
 */
#include "app/domain/settlement/settle_report.h"

#include "app/core/record_fields.h"

namespace brevane {

using namespace settle_report;

// Each row ties a member to its JSON key, and Compared puts it into equality. The keys
// "credittip", "cashtip" and "etctip" have no underscore while "tip_total" has one, so keep the
// spelling exactly. NullIsEmpty is what makes a missing deleted-data block equal to an empty one.
BREVANE_RECORD_FIELDS(
    kSettleReportFields, field(&SettleReport::guest, "guest", Compared),
    field(&SettleReport::group, "group", Compared),
    field(&SettleReport::settleNumber, "settle_number", Compared),
    field(&SettleReport::averageSales, "average_sales", Compared),
    field(&SettleReport::menuCount, "menu_count", Compared),
    field(&SettleReport::netSales, "net_sales", Compared),
    field(&SettleReport::subtotal, "subtotal", Compared),
    field(&SettleReport::serviceCharge, "service_charge", Compared),
    field(&SettleReport::totalTaxExclude, "total_tax_exclude", Compared),
    field(&SettleReport::totalTaxInclude, "total_tax_include", Compared),
    field(&SettleReport::total, "total", Compared),
    field(&SettleReport::totalWithTip, "total_with_tip", Compared),
    field(&SettleReport::totalVat, "total_vat", Compared),
    field(&SettleReport::cashPaymentCount, "cash_payment_count", Compared),
    field(&SettleReport::cashPayment, "cash_payment", Compared),
    field(&SettleReport::cashAmount, "cash_amount", Compared),
    field(&SettleReport::others, "others", Compared),
    field(&SettleReport::creditTip, "credittip", Compared),
    field(&SettleReport::cashTip, "cashtip", Compared),
    field(&SettleReport::etcTip, "etctip", Compared),
    field(&SettleReport::tipTotal, "tip_total", Compared),
    field(&SettleReport::drawerMustHave, "drawer_must_have", Compared),
    field(&SettleReport::cashOnHand, "cash_on_hand", Compared),
    field(&SettleReport::difference, "difference", Compared),
    field(&SettleReport::tomorrowOpenCash, "tomorrow_open_cash", Compared),
    field(&SettleReport::bankDeposit, "bank_deposit", Compared),
    field(&SettleReport::paymentList, "payment_list", Compared),
    field(&SettleReport::shiftWork, "shift_work", Compared),
    field(&SettleReport::tableTypes, "table_types", Compared),
    field(&SettleReport::categories, "categories", Compared),
    field(&SettleReport::classes, "classes", Compared),
    field(&SettleReport::deletedOrderList, "deleted_order_list", Compared | NullIsEmpty),
    field(&SettleReport::deletedOrderItemList, "deleted_order_item_list", Compared | NullIsEmpty),
    field(&SettleReport::deletedReceiptList, "deleted_receipt_list", Compared | NullIsEmpty),
    field(&SettleReport::taxList, "tax_list", Compared))

SettleReport SettleReport::fromJson(const Json &j)
{
    SettleReport r = record::decode<SettleReport>(j, kSettleReportFields);
    // The printout's deletion summary reads all three blocks together; a report that brings only
    // some of them gets empty blocks for the others rather than a summary with holes.
    if (r.deletedOrderList || r.deletedOrderItemList || r.deletedReceiptList) {
        // value_or keeps a block that arrived and fills in an absent one. With only
        // "deleted_receipt_list" received, orders and lines become empty blocks and the receipts
        // stay unchanged.
        r.deletedOrderList = r.deletedOrderList.value_or(DeletedOrderList{});
        r.deletedOrderItemList = r.deletedOrderItemList.value_or(DeletedOrderItemList{});
        r.deletedReceiptList = r.deletedReceiptList.value_or(DeletedReceiptList{});
    }
    return r;
}

Json SettleReport::toJson() const
{
    return record::encode(*this, kSettleReportFields);
}

Payment SettleReport::paymentOf(PaymentType paymentType) const
{
    // The payment groups hold their type as wire text, so the enum value is converted once and
    // compared as text. A group with a type text unknown to the enum is passed over.
    const QString name = toWire(paymentType);
    for (const Payment &p : paymentList) {
        if (p.paymentType == name)
            return p;
    }
    Payment none;
    none.paymentType = name;
    return none;
}

BREVANE_RECORD_EQUALITY(SettleReport, kSettleReportFields)

} // namespace brevane
