#include "app/domain/settlement/settle_report.h"

#include "app/core/json_support.h"

#include <tuple>

namespace brevane {

using namespace settle_report;

namespace {

template <class Block> Json blockJson(const std::optional<Block> &block)
{
    return block ? block->toJson() : Json(nullptr);
}

template <class Block> Block orEmpty(const std::optional<Block> &block)
{
    return block.value_or(Block{});
}

template <class T> size_t hashList(const QList<T> &items, size_t seed)
{
    for (const T &item : items)
        seed = qHash(item, seed);
    return seed;
}

} // namespace

SettleReport SettleReport::fromJson(const Json &j)
{
    SettleReport r;
    r.guest = json::optInt(j, "guest");
    r.group = json::optInt(j, "group");
    r.settleNumber = json::optString(j, "settle_number");
    r.averageSales = json::optDouble(j, "average_sales");
    r.menuCount = json::optInt(j, "menu_count");
    r.netSales = json::optDouble(j, "net_sales");
    r.subtotal = json::optDouble(j, "subtotal");
    r.serviceCharge = json::optDouble(j, "service_charge");
    r.totalTaxExclude = json::optDouble(j, "total_tax_exclude");
    r.totalTaxInclude = json::optDouble(j, "total_tax_include");
    r.total = json::optDouble(j, "total");
    r.totalWithTip = json::optDouble(j, "total_with_tip");
    r.totalVat = json::optDouble(j, "total_vat");
    r.cashPaymentCount = json::optInt(j, "cash_payment_count");
    r.cashPayment = json::optDouble(j, "cash_payment");
    r.cashAmount = json::optDouble(j, "cash_amount");
    r.others = json::optDouble(j, "others");
    r.creditTip = json::optDouble(j, "credittip");
    r.cashTip = json::optDouble(j, "cashtip");
    r.etcTip = json::optDouble(j, "etctip");
    r.tipTotal = json::optDouble(j, "tip_total");
    r.drawerMustHave = json::optDouble(j, "drawer_must_have");
    r.cashOnHand = json::optDouble(j, "cash_on_hand");
    r.difference = json::optDouble(j, "difference");
    r.tomorrowOpenCash = json::optDouble(j, "tomorrow_open_cash");
    r.bankDeposit = json::optDouble(j, "bank_deposit");
    r.paymentList = json::optObjectList<Payment>(j, "payment_list", Payment::fromJson);
    r.shiftWork = json::optObjectList<ShiftWork>(j, "shift_work", ShiftWork::fromJson);
    r.tableTypes = json::optObjectList<TableType>(j, "table_types", TableType::fromJson);
    r.categories = json::optObjectList<Category>(j, "categories", Category::fromJson);
    r.classes = json::optObjectList<Class>(j, "classes", Class::fromJson);
    r.deletedOrderList =
        json::optRecord<DeletedOrderList>(j, "deleted_order_list", DeletedOrderList::fromJson);
    r.deletedOrderItemList = json::optRecord<DeletedOrderItemList>(j, "deleted_order_item_list",
                                                                   DeletedOrderItemList::fromJson);
    r.deletedReceiptList = json::optRecord<DeletedReceiptList>(j, "deleted_receipt_list",
                                                               DeletedReceiptList::fromJson);
    // The printout's deletion summary reads all three blocks together; a report that brings only
    // some of them gets empty blocks for the others rather than a summary with holes.
    if (r.deletedOrderList || r.deletedOrderItemList || r.deletedReceiptList) {
        r.deletedOrderList = orEmpty(r.deletedOrderList);
        r.deletedOrderItemList = orEmpty(r.deletedOrderItemList);
        r.deletedReceiptList = orEmpty(r.deletedReceiptList);
    }
    r.taxList = json::optObjectList<ReceiptTax>(j, "tax_list", ReceiptTax::fromJson);
    return r;
}

Json SettleReport::toJson() const
{
    Json j = Json::object();
    j["guest"] = guest;
    j["group"] = group;
    j["settle_number"] = json::str(settleNumber);
    j["average_sales"] = averageSales;
    j["menu_count"] = menuCount;
    j["net_sales"] = netSales;
    j["subtotal"] = subtotal;
    j["service_charge"] = serviceCharge;
    j["total_tax_exclude"] = totalTaxExclude;
    j["total_tax_include"] = totalTaxInclude;
    j["total"] = total;
    j["total_with_tip"] = totalWithTip;
    j["total_vat"] = totalVat;
    j["cash_payment_count"] = cashPaymentCount;
    j["cash_payment"] = cashPayment;
    j["cash_amount"] = cashAmount;
    j["others"] = others;
    j["credittip"] = creditTip;
    j["cashtip"] = cashTip;
    j["etctip"] = etcTip;
    j["tip_total"] = tipTotal;
    j["drawer_must_have"] = drawerMustHave;
    j["cash_on_hand"] = cashOnHand;
    j["difference"] = difference;
    j["tomorrow_open_cash"] = tomorrowOpenCash;
    j["bank_deposit"] = bankDeposit;
    j["payment_list"] = json::list(paymentList, [](const Payment &p) { return p.toJson(); });
    j["shift_work"] = json::list(shiftWork, [](const ShiftWork &s) { return s.toJson(); });
    j["table_types"] = json::list(tableTypes, [](const TableType &t) { return t.toJson(); });
    j["categories"] = json::list(categories, [](const Category &c) { return c.toJson(); });
    j["classes"] = json::list(classes, [](const Class &c) { return c.toJson(); });
    j["deleted_order_list"] = blockJson(deletedOrderList);
    j["deleted_order_item_list"] = blockJson(deletedOrderItemList);
    j["deleted_receipt_list"] = blockJson(deletedReceiptList);
    j["tax_list"] = json::list(taxList, [](const ReceiptTax &t) { return t.toJson(); });
    return j;
}

Payment SettleReport::paymentOf(PaymentType paymentType) const
{
    const QString name = toWire(paymentType);
    for (const Payment &p : paymentList) {
        if (p.paymentType == name)
            return p;
    }
    Payment none;
    none.paymentType = name;
    return none;
}

bool SettleReport::operator==(const SettleReport &o) const
{
    const auto fields = [](const SettleReport &r) {
        return std::tie(r.guest, r.group, r.settleNumber, r.averageSales, r.menuCount, r.netSales,
                        r.subtotal, r.serviceCharge, r.totalTaxExclude, r.totalTaxInclude, r.total,
                        r.totalWithTip, r.totalVat, r.cashPaymentCount, r.cashPayment, r.cashAmount,
                        r.others, r.creditTip, r.cashTip, r.etcTip, r.tipTotal, r.drawerMustHave,
                        r.cashOnHand, r.difference, r.tomorrowOpenCash, r.bankDeposit,
                        r.paymentList, r.shiftWork, r.tableTypes, r.categories, r.classes,
                        r.taxList);
    };
    return fields(*this) == fields(o) && orEmpty(deletedOrderList) == orEmpty(o.deletedOrderList) &&
           orEmpty(deletedOrderItemList) == orEmpty(o.deletedOrderItemList) &&
           orEmpty(deletedReceiptList) == orEmpty(o.deletedReceiptList);
}

size_t qHash(const SettleReport &r, size_t seed)
{
    seed = qHashMulti(seed, r.guest, r.group, r.settleNumber, r.averageSales, r.menuCount,
                      r.netSales, r.subtotal, r.serviceCharge, r.totalTaxExclude, r.totalTaxInclude,
                      r.total, r.totalWithTip, r.totalVat);
    seed = qHashMulti(seed, r.cashPaymentCount, r.cashPayment, r.cashAmount, r.others, r.creditTip,
                      r.cashTip, r.etcTip, r.tipTotal, r.drawerMustHave, r.cashOnHand, r.difference,
                      r.tomorrowOpenCash, r.bankDeposit);
    seed = hashList(r.paymentList, seed);
    seed = hashList(r.shiftWork, seed);
    seed = hashList(r.tableTypes, seed);
    seed = hashList(r.categories, seed);
    seed = hashList(r.classes, seed);
    seed = qHash(orEmpty(r.deletedOrderList), seed);
    seed = qHash(orEmpty(r.deletedOrderItemList), seed);
    seed = qHash(orEmpty(r.deletedReceiptList), seed);
    return hashList(r.taxList, seed);
}

} // namespace brevane
