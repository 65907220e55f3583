/*
 * Builds fixed sample data for document tests: a store's settings, a waiter, a paid order and the
 * stored receipt of an order. Small specs become order lines and options, which paidOrder puts
 * together with promotions, tips and a customer before it runs the order's own calculation.
 * storedReceipt then copies lines, totals, taxes and promotion amounts from an order, so it needs
 * one whose amounts are already worked out. Some receipt fields are constants that agree with
 * paidOrder and have to change together with it.
 */
#include "document_fixture.h"

#include <memory>

namespace brevane::test {

Pos bistroPos(bool withSecondCurrency)
{
    Json currency = {{"origin_currency_value", 1},
                     {"origin", {{"code", "USD"}, {"decimal_digit", 2}, {"unit", "$"}}},
                     {"destination_currency_value", 150},
                     {"destination", {{"code", "JPY"}, {"decimal_digit", 0}, {"unit", "¥"}}},
                     {"stdate", "20260101"},
                     {"eddate", "20261231"}};
    // The destination key stays, with a null value; the rate and the dates are left in place.
    if (!withSecondCurrency)
        currency["destination"] = nullptr;
    return Pos::fromJson(Json{{"pos_no", "02"},
                              {"store_id", "ST01"},
                              {"primary_pos_no", "01"},
                              {"store_name", "Brevane Bistro"},
                              {"store_short_name", "Bistro"},
                              {"store_phone", "028 3822 0000"},
                              {"first_line_store_address", "12 Harbour Street"},
                              {"second_line_store_address", "Riverside, 70000"},
                              {"store_website", "www.brevane-bistro.example"},
                              {"open_date", "20260115"},
                              {"currency", currency}});
}

User waiter()
{
    return User::fromJson(
        Json{{"code", "S07"}, {"name", "Mai Tran"}, {"display_name", "Mai"}, {"authority", "50"}});
}

OrderItem makeDocumentLine(const DocumentLineSpec &spec)
{
    OrderItem line;
    // The code comes from the first four letters of the name, so "Margherita Pizza" gives
    // "M-MARG". Two names that begin with the same four letters would share a code.
    const QString code = QStringLiteral("M-") + spec.name.left(4).toUpper();
    const QString taxCode = QString::number(spec.taxValue);
    line.menuCode = code;
    line.menuName = spec.name;
    line.translate = spec.translate;
    line.orderTime = QStringLiteral("1200");
    line.price = spec.price;
    line.quantity = spec.quantity;
    // Covers the line alone, without its toppings: two pizzas at 12.5 give 25.
    line.totalPrice = spec.price * double(spec.quantity);
    // The tax type set below means the price doesn't contain tax, so the amounts without VAT equal
    // the plain ones.
    line.priceExcludeVat = spec.price;
    line.totalPriceExcludeVat = line.totalPrice;
    line.taxType = QStringLiteral("price_before_tax");
    line.taxValue = spec.taxValue;
    line.taxCode = taxCode;
    line.serviceFlag = spec.serviceFlag;
    line.isNew = spec.isNew;
    // The product repeats the line's code, price and tax fields. Keep the two in step, or the
    // result will depend on which of them a reader uses.
    auto product = std::make_shared<Product>();
    product->code = code;
    product->name = spec.name;
    product->price = spec.price;
    product->taxType = line.taxType;
    product->taxValue = spec.taxValue;
    product->taxCode = taxCode;
    product->serviceFlag = spec.serviceFlag;
    line.product = std::move(product);
    return line;
}

// Calls itself for nested options and puts them all in a single group titled "extras". The
// recursion ends at a spec with no nested entries, whose toppings are left untouched.
ProductOptionItem makeOption(const OptionSpec &spec)
{
    ProductOptionItem item;
    item.code = QStringLiteral("O-") + spec.name.left(4).toUpper();
    item.name = spec.name;
    item.price = spec.price;
    item.quantity = spec.quantity;
    item.actualQuanlity = spec.quantity;
    item.taxType = QStringLiteral("price_before_tax");
    item.taxValue = spec.taxValue;
    if (!spec.nested.isEmpty()) {
        ProductOption group;
        group.title = QStringLiteral("extras");
        for (const OptionSpec &nested : spec.nested)
            group.items.append(makeOption(nested));
        item.toppings = {group};
    }
    return item;
}

// Fills in only what a promotion is given. The amount it comes to, applyValueInclude, is not set
// here, though storedReceipt reads it.
PromotionPtr makePromotion(PaymentType type, const QString &name, double value,
                           const QString &valueType, qint64 quantity, double customizeValue)
{
    auto p = std::make_shared<Promotion>();
    p->type = toWire(type);
    p->name = name;
    p->code = toWire(type) + QStringLiteral("-") + name;
    p->value = value;
    p->valueType = valueType;
    p->quantity = quantity;
    p->customizeValue = customizeValue;
    return p;
}

Order paidOrder()
{
    // The pizza carries its extras as options inside a titled group, while the lemonade below
    // carries its extra as an order line. Together they take storedReceipt through both of its
    // topping loops.
    OrderItem pizza = makeDocumentLine({.name = QStringLiteral("Margherita Pizza"),
                                        .price = 12.5,
                                        .quantity = 2,
                                        .translate = QStringLiteral("マルゲリータ")});
    ProductOption options;
    options.title = QStringLiteral("toppings");
    options.items = {
        makeOption({.name = QStringLiteral("Extra cheese"), .price = 1.5, .quantity = 2}),
        makeOption({.name = QStringLiteral("Chili oil"), .price = 0.5})};
    pizza.toppings = {options};
    pizza.promotions = {
        makePromotion(PaymentType::ItemDiscount, QStringLiteral("Staff 10%"), 10, "percent")};

    OrderItem lemonade = makeDocumentLine(
        {.name = QStringLiteral("Lemonade"), .price = 4, .quantity = 3, .taxValue = 8});
    OrderItem mint = makeDocumentLine(
        {.name = QStringLiteral("Mint"), .price = 0.5, .quantity = 3, .taxValue = 8});
    // The mint points to its parent by menu code, and this must be set before the next line copies
    // the mint into the lemonade.
    mint.productParentId = lemonade.menuCode;
    lemonade.toppingItems = {mint};

    OrderItem tiramisu = makeDocumentLine({.name = QStringLiteral("Tiramisu"), .price = 6});
    tiramisu.promotions = {makePromotion(PaymentType::ItemDiscount, QStringLiteral("Promo"), 1)};

    Order order;
    order.orderCode = 42;
    order.posId = QStringLiteral("02");
    order.storeId = QStringLiteral("ST01");
    order.tableName = QStringLiteral("A12");
    order.guest = 4;
    // The lines are copied into the order, so a later change to pizza, lemonade or tiramisu would
    // not reach it.
    order.items = {pizza, lemonade, tiramisu};
    // The amounts sit in different fields: Visa has value 0 and its 20 in customizeValue, cash has
    // 50 in value, and the voucher is 5 with a quantity of 2.
    order.promotions = {
        makePromotion(PaymentType::Discount, QStringLiteral("Happy hour 5%"), 5, "percent"),
        makePromotion(PaymentType::Service, QStringLiteral("Service 10%"), 10, "percent"),
        makePromotion(PaymentType::Voucher, QStringLiteral("Gift voucher"), 5, "money", 2),
        makePromotion(PaymentType::Credit, QStringLiteral("Visa"), 0, "money", 1, 20),
        makePromotion(PaymentType::Cash, QStringLiteral("Cash"), 50)};
    // The same 50 as the cash promotion above and the cash entry storedReceipt adds; change all
    // three together.
    order.cashReceived = 50;
    order.cashTip = 2;
    order.creditTip = 3;
    auto customer = std::make_shared<Customer>();
    customer->id = QStringLiteral("C-1001");
    customer->fullName = QStringLiteral("Linh Pham");
    order.customer = customer;
    // Comes last because it can only work from the lines, promotions, cash and tips the order
    // holds by then.
    order.estimatePro(2);
    return order;
}

namespace {

// Keeps the promotion's nominal value apart from the money it came to: "Staff 10%" has a
// paymentValue of 10 with type "percent", while monetaryValue is the amount the caller passes.
ReceiptItemDiscount receiptPromotion(const Promotion &p, double monetary)
{
    ReceiptItemDiscount d;
    d.paymentType = p.type;
    d.paymentName = p.name;
    d.valueType = p.valueType;
    d.quantity = p.quantity;
    d.paymentValue = p.value;
    d.monetaryValue = monetary;
    return d;
}

// Toppings get their own "T-" code made from the name, not the code they had on the order: the
// mint is "M-MINT" there and "T-MINT" here. Its total is 0.5 * 3 = 1.5. Nested toppings are left
// to the caller.
ReceiptItem receiptTopping(const QString &name, double price, qint64 quantity, double taxValue)
{
    ReceiptItem t;
    t.menuCode = QStringLiteral("T-") + name.left(4).toUpper();
    t.menuName = name;
    t.price = price;
    t.quantity = quantity;
    t.totalPrice = price * double(quantity);
    t.taxValue = taxValue;
    return t;
}

} // namespace

Receipt storedReceipt(const Order &order, bool deleted)
{
    Receipt r;
    r.storeCode = QStringLiteral("ST01");
    r.checkNumber = 1234;
    r.receiptNumber = 88;
    r.staffName = QStringLiteral("Mai Tran");
    r.openAt = QStringLiteral("1130");
    r.tableName = order.tableName;
    r.guest = order.guest;
    // Item discounts are taken off here; order-wide promotions are listed separately further down.
    r.subtotal = order.billTotalPrice - order.totalItemDiscValue();
    r.totalAmount = order.totalAmount;
    r.serviceCharge = order.totalServiceCharge;
    r.cashReceived = order.cashReceived;
    r.cashChange = order.change;
    r.cashtip = order.cashTip;
    r.credittip = order.creditTip;
    // A constant equal to paidOrder's orderCode, not read from the order passed in.
    r.orderSequence = 42;
    r.posno = QStringLiteral("02");
    // A fixed time keeps the printed text the same on every run.
    r.timePayment = QDateTime(QDate(2026, 1, 15), QTime(12, 34));
    r.isDeleted = deleted;
    r.qrString = kQrString;
    for (const auto &[rate, amount] : order.taxList) {
        ReceiptTax tax;
        tax.taxName = rate + QStringLiteral("%");
        // Here taxValue is the amount of tax and the rate goes into the name, "8" becoming "8%";
        // on the items below, taxValue is copied from the order line.
        tax.taxValue = amount;
        r.taxList.append(tax);
    }
    for (const OrderItem &line : order.items) {
        ReceiptMainItem item;
        item.menuCode = line.menuCode;
        item.menuName = line.menuName;
        item.translate = line.translate;
        item.price = line.price;
        item.quantity = line.quantity;
        item.totalPrice = line.totalPrice;
        item.taxValue = line.taxValue;
        // Options from all groups go into one flat list and the group titles are dropped. One
        // level of nested options is kept; anything deeper is not copied.
        for (const ProductOption &group : line.toppings)
            for (const ProductOptionItem &option : group.items) {
                ReceiptItem topping =
                    receiptTopping(option.name, option.price, option.quantity, option.taxValue);
                topping.isOptionalTopping = true;
                for (const ProductOption &nestedGroup : option.toppings)
                    for (const ProductOptionItem &nested : nestedGroup.items)
                        topping.toppings.append(receiptTopping(nested.name, nested.price,
                                                               nested.quantity, nested.taxValue));
                item.toppings.append(topping);
            }
        // Toppings that are order lines join the same list after the options, without the
        // isOptionalTopping mark set above.
        for (const OrderItem &topping : line.toppingItems) {
            ReceiptItem stored =
                receiptTopping(topping.menuName, topping.price, topping.quantity, topping.taxValue);
            for (const OrderItem &nested : topping.toppingItems)
                stored.toppings.append(receiptTopping(nested.menuName, nested.price,
                                                      nested.quantity, nested.taxValue));
            item.toppings.append(stored);
        }
        for (const PromotionPtr &p : line.itemDiscountPromotion())
            item.promotions.append(receiptPromotion(*p, p->applyValueInclude));
        // Derived from the finished list, so it has to follow the loop that fills it.
        item.hasPromotion = !item.promotions.isEmpty();
        r.items.append(item);
    }
    for (const PromotionPtr &p : order.promotions) {
        // Cash is left out because a cash entry is added after the loop; without this it would be
        // listed twice.
        if (p->isType(PaymentType::Cash))
            continue;
        r.promotions.append(receiptPromotion(*p, p->applyValueInclude));
    }
    // Added last and for any order, with a fixed 50 that doesn't follow order.cashReceived.
    ReceiptItemDiscount cash;
    cash.paymentType = toWire(PaymentType::Cash);
    cash.paymentName = QStringLiteral("Cash");
    cash.valueType = QStringLiteral("money");
    cash.quantity = 1;
    cash.paymentValue = 50;
    cash.monetaryValue = 50;
    r.promotions.append(cash);
    return r;
}

} // namespace brevane::test
