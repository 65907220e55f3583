#pragma once

#include "app/core/json_support.h"
#include "app/domain/catalog/comment.h"
#include "app/domain/catalog/order_item_tax.h"
#include "app/domain/catalog/product.h"
#include "app/domain/catalog/product_option.h"
#include "app/domain/money/line_amount_results.h"
#include "app/domain/order/promotion.h"
#include "app/domain/reference/reason_message.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace brevane {

namespace json {
class TextReader;
}

// One line of an order: a product with its quantity, prices, tax data, option groups, topping
// lines, comments, item promotions and service charge, its numbering on the store server and its
// print state. The same record is a topping line inside another line (`toppingItems`).
//
// A line is new (`isNew`) while it exists only on this terminal; once the server holds it, it is a
// sent line and is never changed in place: corrections are new lines. `toppings` are the line's
// option groups (JSON "nested_toppings"); `toppingItems` its topping lines (JSON "toppings").
struct OrderItem
{
    std::optional<QString> id; // made on a handheld; never sent
    QString storeId;
    QString primaryPosId;
    QString posId;
    QString date; // "open_date"
    qint64 orderCode = 0;
    qint64 orderTurn = 0; // send round in which the server received the line
    qint64 orderLine = 0; // line number within that round
    // The catalog product. Copies of a line share it.
    std::shared_ptr<Product> product;
    QString genSequence;     // "geneseq"
    QString productType;     // "meisaikb"
    QString productParentId; // "parent_code": menu code of a topping line's parent
    QString subOrderLine;    // "smenucd"
    qint64 quantity = 0;     // negative on a reduction line
    double price = 0;
    double priceExcludeVat = 0;
    double totalPrice = 0;
    double totalPriceExcludeVat = 0;
    QString orderTime;                  // "HHmm"
    std::optional<QString> printStatus; // a PrintStatus name
    QString printkb = QStringLiteral("0");
    QString menuCode;
    bool isHalf = false;
    QString taxType; // "price_before_tax", "price_after_tax" or "no_tax"
    QList<ProductOption> toppings;
    QString translate;
    bool isNew = false;
    QString menuName;
    double totalDiscount = 0; // the line's share of bill discounts
    double totalDiscountExcludeVat = 0;
    QString orderBy = QStringLiteral("0");
    // False for a line read back without "order_by": who ordered it is not known, though
    // `orderBy` then reads "0" as the till's.
    bool orderByKnown = true;
    // Item promotions; copies of a line share the records, so the money engine's results on a
    // copy show on the line it came from.
    QList<PromotionPtr> promotions;
    QString menuType = QStringLiteral("0");
    QString printout = QStringLiteral("Print"); // the print choice the server holds
    QList<OrderItem> toppingItems;
    QString toppingType;
    QList<Comment> comments;
    QString comment;
    std::optional<ProductOption> leftTopping; // halves of a half-and-half line
    std::optional<ProductOption> rightTopping;
    qint64 fromOrderTurn = 0; // the sent line that this line corrects
    qint64 fromOrderLine = 0;
    QString taxCode;
    QString taxName;
    double taxValue = 0; // rate in percent
    double totalTax = 0;
    double totalTaxExclude = 0;
    double totalDiscountIncludeVATForItemDics = 0;
    double totalDiscountExcludeVATForItemDics = 0;
    std::optional<qint64> toppingGroupId; // "topping_gyono": option group of a topping line, from 1
    std::optional<QString> aboveShortName;
    std::optional<QString> belowShortName;
    bool hasLevel2 = false;
    bool isContainToppingShowIsNotCheck = false;
    std::optional<ReasonMessage> reasonMessage;     // sent as "reason_code"
    QString printoutTemp = QStringLiteral("Print"); // the print choice pending on this terminal
    bool selected = false;
    bool selectedHasPromotion = false;
    bool isNegative = false;
    QString barcd;
    QString combinedMenuCode; // "combined_menucd"
    double percentOnBill = 0; // the line's share of the bill, set by the money engine
    bool serviceFlag = false;
    double totalServiceCharge = 0;
    double totalServiceChargeExcludeVat = 0;
    double serviceChargeVat = 0;

    // Reads a line as the server holds it: always a sent line without option groups, its product
    // rebuilt from the line's own keys, its total recomputed from price and quantity.
    static OrderItem fromJson(const Json &j);
    // Reads a line straight from the text of its JSON object at the reader (see
    // record::decodeText), as fromJson reads the value parse() gives for that text. False, or a
    // DecodeError, where the caller decodes the value instead.
    static bool readJsonText(json::TextReader &in, OrderItem &out, int depth);

    // The line as the server takes it. Encoding first drops the empty option groups and the option
    // items that are not kept in the line, from the line itself.
    Json toJson();
    // The same object, leaving a line that may not be changed as it is.
    Json toJson() const;
    // Drops the empty option groups and the option items whose keepInLine is false.
    void pruneOptionGroups();

    // A new line with the same values (and `quantity` when given). Option groups and topping lines
    // are copied; product, promotions, comments, reason and halves are shared; the per-line
    // discount results, short names, option-group number and level flag start over.
    OrderItem copyWith(std::optional<qint64> quantity = std::nullopt) const;

    // "turn-line", as 2-5.
    QString orderNo() const;
    bool isEmptyToppings() const { return toppings.isEmpty(); }
    bool isNotEmptyToppings() const { return !toppings.isEmpty(); }
    bool isEmptyToppingItems() const { return toppingItems.isEmpty(); }
    bool isNotEmptyToppingItems() const { return !toppingItems.isEmpty(); }
    // The rows shown under the line's name: chosen options of a new line, else its topping lines.
    QStringList displayToppingTitleArrow() const;
    // The reason text of a reduction line; "" for any other line.
    QString displayReasonMessage() const;
    // The staff toggled the line's print choice since it was read.
    bool isReSendPrintOut() const { return printout != printoutTemp; }
    // The colour of the line's print mark on the handheld lists.
    QRgb getColorPrintout() const;

    // Amounts of the line tree (the line, its option items and its topping lines, two levels
    // each), defined with the money engine in app/domain/money/line_amounts.cpp. Nothing is
    // rounded unless a `decimalPlaces` is taken.

    // Option items (at the larger of their two quantities) and topping lines, for display.
    double toppingsPrice() const;
    double totalPriceWithToppings() const;
    // The unit price with everything one unit carries.
    double priceWithToppings() const;
    QList<PromotionPtr> itemDiscountPromotion() const;
    double totalItemDiscountValue() const;
    double totalDiscountItemIncludeToppingItemDiscountIncludeVAT() const;
    double totalDiscountIncludeToppingItemDiscountIncludeVAT() const;

    // The line total with its chosen option items and topping lines, rounded after each addition.
    double getTotalUnitPriceWithTopping(int decimalPlaces) const;
    // The same from the product's price where the line has none; the line's own part unrounded.
    double totalUnitPriceWithToppingExcludeVAT(int decimalPlaces) const;
    // Applies the line's item discount (its first promotion) and spreads it over the tree;
    // returns the discount.
    double calcPromotionItem(int decimalPlaces);
    double setTotalDiscountItemIncludeVAT(double discount, double unitPrice, int decimalPlaces);
    // The tree's item discount without tax (after calcPromotionItem).
    double calcPromotionItemExcludeTax(int decimalPlaces);
    double setTotalDiscountItemExcludeVAT(int decimalPlaces);
    // Sets the tree's share of the bill discount.
    BillDiscountShare calcPromotion(double netSubtotal, double billDiscount, int decimalPlaces);
    // This line's share, with tax and without.
    std::pair<double, double> setTotalDiscountIncludeVAT(double netSubtotal, double billDiscount,
                                                         int decimalPlaces);
    double updateTotalDiscountExcludeVATFromInclude(int decimalPlaces);
    // Sets the tree's service charge at `rate` percent.
    ServiceChargeAmounts calcServiceCharge(double rate, int decimalPlaces);
    // The tree's separate tax entries: the line, its topping lines, then its option items.
    QList<OrderItemTax> getSeparateTax(int decimalPlaces);
    OrderItemTax setTotalTax(int decimalPlaces);
    OrderItem &setTotalTaxExclude(int decimalPlaces);
    double totalTaxWithTopping(int decimalPlaces);
    MainItemSums sumForMainItem(int decimalPlaces) const;
    // After a quantity change: topping lines follow it and the totals are recomputed.
    void recaculate();

    // Quantity changes (app/domain/line_editing/). Topping lines and option items hold totals for
    // the whole line; a change of the line's quantity rescales each through its per-unit
    // quantity. Raises answer false, changing nothing, when the line has no product or its
    // counted stock is used up. The order's totals are not recomputed here.
    bool increaseQuantity();
    void decreaseQuantity();
    bool increaseQuantityAllNestedOrderItem(qint64 oldQuantity, qint64 quantityInput);
    void decreaseQuantityAllNestedOrderItem(qint64 oldQuantity, qint64 quantityInput);
    bool setQuantity(qint64 quantity);
    // Turns topping lines into the topping lines of a reduction: each becomes minus its per-unit
    // quantity (per unit of `oldParentQuantityX`, or 1 when not given) times `units`, or, when
    // deleting, minus its own quantity; all become new.
    static void setDefaulAllNestedOrderItem(QList<OrderItem> &lines, qint64 units,
                                            bool isDeleteOrderItem = false,
                                            std::optional<qint64> oldParentQuantityX = {});
    // The handheld's plus and minus: one unit, with the chosen option quantities following.
    void setQuantityAllNested(bool increase);
    static void setQuantityAllNestedProduct(ProductOptionItem &item, bool increase,
                                            qint64 quantity);
    void setPrice(qint64 price);
    // Switches a new line between printing and being held; releases or re-holds a sent line
    // that is held. A sent line that went to the kitchen stays as it is.
    void togglePrint();

    // Correcting lines of a sent line (app/domain/line_editing/). Each rescales the receiver's
    // topping lines, so it is called on a copy from cloneItem().
    // A new, independent copy through the JSON form, marked new.
    OrderItem cloneItem() const;
    OrderItem createPositiveItem(qint64 quantity, const QString &openDate, const QString &storeId,
                                 const QString &posId);
    OrderItem createNegativeItem(qint64 quantity, const QString &openDate, const QString &storeId,
                                 const QString &posId);
    OrderItem createNegativeDeleteItem(const QString &openDate, const QString &storeId,
                                       const QString &posId);

    // Same product, half flag, tax type, option groups, comments and topping lines; quantities,
    // prices, numbering, print state, promotions and reason take no part.
    bool operator==(const OrderItem &o) const;
};

size_t qHash(const OrderItem &item, size_t seed = 0);

} // namespace brevane
