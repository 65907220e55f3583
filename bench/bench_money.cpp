// Cost of recomputing an order with the money engine: lines with topping lines and option items,
// item discounts, a bill discount, a voucher, a service charge, cash and a card. The cost per line
// should stay flat as the order grows.

#include "app/domain/order/order.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace brevane;

OrderItem benchLine(int index, double price, qint64 quantity)
{
    static const QString taxTypes[] = {QStringLiteral("price_before_tax"),
                                       QStringLiteral("price_after_tax")};
    static const double rates[] = {10, 8};
    OrderItem line;
    line.menuCode = QStringLiteral("M%1").arg(index);
    line.price = price;
    line.quantity = quantity;
    line.totalPrice = price * double(quantity);
    line.priceExcludeVat = price / 1.1;
    line.totalPriceExcludeVat = line.priceExcludeVat * double(quantity);
    line.taxType = taxTypes[index % 2];
    line.taxValue = rates[index % 2];
    line.taxCode = QString::number(line.taxValue);
    line.serviceFlag = index % 3 != 0;
    auto product = std::make_shared<Product>();
    product->code = line.menuCode;
    product->price = line.priceExcludeVat;
    product->taxType = line.taxType;
    product->taxValue = line.taxValue;
    product->taxCode = line.taxCode;
    line.product = std::move(product);
    return line;
}

PromotionPtr promotion(PaymentType type, double value, const QString &valueType = {})
{
    auto p = std::make_shared<Promotion>();
    p->type = toWire(type);
    p->code = p->type;
    p->name = p->type;
    p->value = value;
    p->valueType = valueType;
    return p;
}

Order benchOrder(int lines)
{
    Order order;
    order.items.reserve(lines);
    for (int i = 0; i < lines; ++i) {
        OrderItem line = benchLine(i, 480 + (i % 7) * 35.5, 1 + i % 3);
        for (int t = 0; t < 2; ++t) {
            OrderItem topping = benchLine(i + t + 1, 50 + t * 12.25, line.quantity);
            if (t == 1)
                topping.toppingItems.append(benchLine(i + 3, 20, line.quantity));
            line.toppingItems.append(topping);
        }
        ProductOptionItem option;
        option.price = 30;
        option.actualQuanlity = 1;
        option.taxType = line.taxType;
        option.taxValue = line.taxValue;
        ProductOption group;
        group.items = {option};
        line.toppings = {group};
        if (i % 3 == 0)
            line.promotions = {promotion(PaymentType::ItemDiscount, 10, QStringLiteral("percent"))};
        order.items.append(line);
    }
    order.promotions = {promotion(PaymentType::Discount, 5, QStringLiteral("percent")),
                        promotion(PaymentType::Voucher, 500),
                        promotion(PaymentType::Service, 10, QStringLiteral("percent")),
                        promotion(PaymentType::Cash, 10000), promotion(PaymentType::Credit, 0)};
    return order;
}

void BM_OrderEstimatePro(benchmark::State &state)
{
    const int lines = int(state.range(0));
    Order order = benchOrder(lines);
    order.estimatePro(2);
    // Working the same order out again must give the same total, and a total there must be.
    const double total = order.totalAmount;
    if (!(total > 0)) {
        state.SkipWithError("the engine produced no total");
        return;
    }
    for (auto _ : state) {
        order.estimatePro(2);
        // The whole order is written out before the check reads its total back (a
        // DoNotOptimize of the very double read next lets an optimised build read it from a
        // register that never held it).
        benchmark::ClobberMemory();
        if (order.totalAmount != total) {
            state.SkipWithError("working the order out again changed its total");
            break;
        }
    }
    state.counters["per_line"] = benchmark::Counter(
        lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OrderEstimatePro)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_OrderSeparateByTax(benchmark::State &state)
{
    const int lines = int(state.range(0));
    Order order = benchOrder(lines);
    order.estimatePro(2);
    for (auto _ : state) {
        const QList<Order> parts = order.separateOrderByTax(2);
        benchmark::DoNotOptimize(parts);
        // One part per tax rate (10 % and 8 %); every line is in one of them at least (a line
        // whose topping lines are of the other rate is in both).
        qsizetype separated = 0;
        for (const Order &part : parts)
            separated += part.items.size();
        if (parts.size() != 2 || separated < lines) {
            state.SkipWithError("the order was not separated by its two taxes");
            break;
        }
    }
}
BENCHMARK(BM_OrderSeparateByTax)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
