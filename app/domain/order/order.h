#pragma once

#include "app/core/json_support.h"
#include "app/domain/customer/customer.h"
#include "app/domain/order/order_item.h"
#include "app/domain/order/promotion.h"
#include "app/domain/reservation/reservation.h"

#include <QList>
#include <QPair>
#include <QString>

#include <initializer_list>

#include <memory>
#include <optional>

namespace brevane {

namespace json {
class TextReader;
}

// The order of one table (or one handheld order): its keys on the store server (store code, open
// date, order sequence) with the POS codes that travel with them, its table, guests, region,
// customer and reservation, its lines, its order-level promotions and every amount the money
// engine computes. The table, check-bill and payment requests send its JSON form, and order and
// table replies are read back into it.
struct Order
{
    Json id;              // the server's record id, sent back as received
    QString storeId;      // "store_code"
    QString primaryPosId; // "primary_pos_code": the POS that opened the order
    QString posId;        // "pos_code": the POS working on it
    QString tableId;      // "table_code"; sent as null when empty
    QString tableName;
    QString oldTableId; // "old_table": the table the order was moved from
    QString startTime;  // "open_at": "HHmm"
    QString guestAttribute;
    QString openDate; // business date
    Json orderCode;   // "order_sequence": sent back as received
    std::optional<qint64> dpseq;
    qint64 guest = 1;
    double billTotalPrice = 0;           // line prices with toppings, before discounts
    double billTotalPriceExcludeTax = 0; // the same without tax
    double itemDiscount = 0;
    double itemDiscountExcludeVAT = 0;
    double billDiscount = 0;
    double billDiscountExcludeVAT = 0;
    double taxExclude = 0;      // "tax_on_taxed_items"
    double taxInclude = 0;      // "tax_on_not_taxed_items": tax added on top of prices
    double totalAmount = 0;     // "bill_total_price_exclude_promotions_and_include_tax"
    double totalTaxExclude = 0; // "uchigokei"
    QString orderType;          // "eat_in" for a table order
    QString paymentAt;          // "pay_at"
    std::optional<QString> startAt;
    double totalTaxInclude = 0; // "sotogokei"
    QString status;             // "order_status": an OrderStatus name
    bool isPaid = false;
    bool isDelete = false; // "is_deleted"
    QList<OrderItem> items;
    QString regionCode; // "race"
    double coupon = 0;
    double change = 0; // "cash_change"
    double due = 0;
    double other = 0;
    double cashReceived = 0;
    double cashAmount = 0; // "cash"
    double cashTip = 0;
    double creditTip = 0;
    double credit = 0;
    double emoney = 0;
    QString orderBy = QStringLiteral("0");
    // Order-level promotions. Copies of the order share the records: the money engine run on a
    // copy changes the promotions of the order it was copied from.
    QList<PromotionPtr> promotions;
    double accountReceivable = 0;
    qint64 count = 0;
    bool isCheck = false;
    // A new order starts with these three set; decoding without the keys clears them.
    bool isEmoney = true;
    bool isMappingTC = true;  // linked to a table of the reservation service
    bool isConflictTC = true; // that link is in conflict
    std::shared_ptr<Customer> customer;
    // Added tax per tax-rate text ("10", "8.5"), in the order the money engine met the rates.
    QList<QPair<QString, double>> taxList;
    double subTotalAmount = 0;                // not sent
    QString tableStaffId;                     // "tablestaff"
    double subTotalWithDiscount = 0;          // not sent
    std::shared_ptr<Reservation> reservation; // "reservation_tablecheck"
    double totalServiceCharge = 0;
    double totalServiceChargeExcludeVat = 0;
    double serviceChargeVat = 0;

    // Reads an order reply. The total without tax is summed again from the lines, and the tax list
    // is left empty for the money engine to refill.
    static Order fromJson(const Json &j);
    // Reads an order straight from the text of its JSON object at the reader (see
    // record::decodeText), as fromJson reads the value parse() gives for that text. False, or a
    // DecodeError, where the caller decodes the value instead.
    static bool readJsonText(json::TextReader &in, Order &out, int depth);

    // The order as the server takes it. Encoding prunes each line's empty option groups and its
    // option items that are not kept, on the lines themselves.
    Json toJson();
    Json toJson() const;

    // A new order with the same values, without `id` and `dpseq`; its lines are copies, its
    // promotions, customer and reservation the same records.
    Order copyWith(std::optional<qint64> guest = std::nullopt,
                   std::optional<QList<OrderItem>> items = std::nullopt) const;
    // A deep copy through the JSON text. Lines come back as sent lines, as a decoded reply's do,
    // but keep the option groups their JSON form carries; the total without tax and the tax list
    // keep the values that were written.
    Order clone() const;

    bool isNotEmptyItems() const { return !items.isEmpty(); }
    // "HH:mm" from "HHmm"; "" when there is no start time.
    QString displayStartTime() const;

    // The money engine (app/domain/money/): recomputes every total, tax, discount, service
    // charge, amount due, change and tip of the order, its lines and its promotions, in place.
    void estimatePro(int decimalPlaces);
    // Each line's share of the subtotal after item discounts.
    void calculatePercent();
    void pushTaxList(const QString &key, double amount, int decimalPlaces);
    // One new order per tax rate of a computed order, for one receipt per rate.
    QList<Order> separateOrderByTax(int decimalPlaces) const;

    // Promotions by type, in list order; the records are the order's own.
    QList<PromotionPtr> cashPromotions() const;
    QList<PromotionPtr> creditPromotions() const;
    QList<PromotionPtr> emoneyPromotions() const;
    QList<PromotionPtr> voucherPromotions() const;
    QList<PromotionPtr> discountBillPromotions() const;
    QList<PromotionPtr> unPaidPromotions() const;
    // The first service-charge promotion, or none.
    PromotionPtr serviceChargePromotion() const;
    bool isNotEmptyDiscountBillPromotions() const;
    bool isContainsPromotion(const Promotion &promotion) const;
    // Every e-money payment is confirmed.
    bool isPaymentSucess() const;
    // A card payment has neither a value nor a keyed amount.
    bool isInvalidCredit() const;
    double totalCreditPromotion() const;
    double totalEMoneyPromotion() const;
    double totalItemDiscValue() const;
    QList<OrderItem> itemsHasPromotion() const;
    // Every line and topping line, deeper ones more than once: for membership tests only.
    QList<OrderItem> getAllItems() const;
    bool isContainsServiceCharge() const;
    void addPromotion(PromotionPtr promotion);
    // Removes every promotion equal to `promotion`.
    void removePromotion(const Promotion &promotion);
    void removeAllVouchers();
    void removeAllUnpaidPromotions();
    void removeServiceChargePromotion();
    void removeBillDiscountPromotion();
    // Empties the order's promotions and its lines' (topping lines keep theirs).
    void cleanPromotion();
    // Card, e-money and unpaid payments in order, then one row for the cash.
    QList<PromotionPtr> paymentPromotions() const;

    // Line editing (app/domain/line_editing/). A new line is changed in place; a sent line never
    // is: a change to it becomes a new positive or negative line pointing back to it. `index` is
    // the position of the line acted on; `itemClick` is that line or one of its topping lines and
    // `itemParent` its parent, both pointing into this order's lines (or null when absent).
    // A false answer means the change was refused. The order's totals are not recomputed.
    bool increaseOrderItem(qsizetype index, OrderItem *itemClick, OrderItem *itemParent,
                           qint64 quantityInput = 1);
    bool decreaseOrderItem(qsizetype index, OrderItem *itemClick, OrderItem *itemParent,
                           const std::optional<ReasonMessage> &reason, qint64 quantityInput = 1);
    bool deleteOrderItem(qsizetype index, OrderItem *itemClick, OrderItem *itemParent,
                         const std::optional<ReasonMessage> &reason);
    bool increaseOrderItemAllTopping(qsizetype index, qint64 quantityInput = 1);
    bool decreaseOrderItemAllTopping(qsizetype index, qint64 quantityInput,
                                     const std::optional<ReasonMessage> &reason);
    bool deleteOrderItemAllTopping(qsizetype index, const std::optional<ReasonMessage> &reason);
    bool increaseOnlyTopping(qsizetype index, OrderItem *itemClick, OrderItem *itemParent);
    bool decreaseOnlyTopping(qsizetype index, OrderItem *itemClick, OrderItem *itemParent);
    bool deleteOnlyTopping(qsizetype index, OrderItem *itemClick, OrderItem *itemParent);
    // Whether the net quantity of the line's lineage (the sent line, what was added to it and its
    // reductions) stays at or above zero after taking `quantityInput` off.
    bool balanceQuantity(const OrderItem &line, qint64 quantityInput = 0) const;
    // Whether the lines of the menu item (three levels deep) hold at least `quantity` units.
    bool balanceQuantityDuplicate(const OrderItem &itemClick, qint64 quantity) const;
    // Whether a sent line may be deleted: only while no reduction of it exists.
    bool balanceQuantityAfterDelete(const OrderItem &line) const;
    static bool isFound(const OrderItem *a, const OrderItem *b);
    // The last new line of `lines` made from `line` (same product, turn and line), or null.
    static OrderItem *checkIsFound(QList<OrderItem> &lines, const OrderItem *line);
    static OrderItem &setQuantityAndTotal(OrderItem &line,
                                          std::optional<qint64> defaultQuantity = {},
                                          std::optional<bool> increase = {});
    // Removes the new lines (and new topping lines) left with nothing in them.
    void cleaningItems();
    bool isMinusQuantity() const;
    QList<OrderItem> getOrderItemsByProduct(const QString &code) const;
    qint64 totalQuantity() const;

    // The same order with the same lines: keys, POS codes, tables and lines agree. Amounts,
    // promotions and flags take no part.
    bool operator==(const Order &o) const;

private:
    QList<PromotionPtr> promotionsOfTypes(std::initializer_list<PaymentType> types) const;
    static Order decodeFields(const Json &j);
};

size_t qHash(const Order &order, size_t seed = 0);

} // namespace brevane
