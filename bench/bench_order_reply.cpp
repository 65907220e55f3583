// Reading the store server's order reply alone: text to order, by way of the JSON value (/0)
// and straight from the text (/1), on an order whose lines are the fixture order's lines
// repeated to 100.

#include "app/core/json_parse.h"
#include "app/repositories/order_repository.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <optional>
#include <stdexcept>

namespace {

using brevane::Json;

// Builds the reply text by cycling through the fixture's lines until the wanted number is reached,
// then wrapping the order under "result". The fixture needs at least one line, since the index is
// taken modulo their number.
std::string orderReply(int lines)
{
    QFile file(QStringLiteral(BREVANE_TEST_FIXTURES "/order/order.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the fixture order is missing");
    const QByteArray text = file.readAll();
    Json order = brevane::json::parse(text.constBegin(), text.constEnd());
    // A copy, because the order's own "items" are replaced below.
    const Json sample = order["items"];
    Json items = Json::array();
    for (int n = 0; n < lines; ++n) {
        Json line = sample[static_cast<std::size_t>(n) % sample.size()];
        // Repeated lines get their own numbers, 1 to 100 for a hundred lines.
        line["order_line"] = n + 1;
        items.push_back(std::move(line));
    }
    order["items"] = std::move(items);
    return Json{{"result", std::move(order)}}.dump();
}

void BM_OrderReplyRead(benchmark::State &state)
{
    constexpr int kLines = 100;
    const std::string text = orderReply(kLines);
    // Both pointers look into the text, which therefore has to stay unchanged until the last
    // reading.
    const char *begin = text.data();
    const char *end = text.data() + text.size();
    const bool fromText = state.range(0) == 1;
    // Both roads must read the same order of all its lines.
    const std::optional<brevane::Order> read = brevane::orderOfReplyText(begin, end);
    const brevane::Order parsed = brevane::orderOfReply(brevane::json::parse(begin, end));
    // The empty result is tested first, as the later tests dereference it. All this runs before
    // the loop and is not timed.
    if (!read || read->items.size() != kLines || parsed.items.size() != kLines ||
        read->toJson() != parsed.toJson()) {
        state.SkipWithError("the two readings of the reply differ or miss lines");
        return;
    }
    for (auto _ : state) {
        qsizetype lines = 0;
        if (fromText) {
            std::optional<brevane::Order> order = brevane::orderOfReplyText(begin, end);
            // A failed reading counts as 0 lines and so ends the run at the check below.
            lines = order ? order->items.size() : 0;
            benchmark::DoNotOptimize(order);
        } else {
            // The JSON value is built anew in every round, so its cost belongs to this road's
            // time.
            brevane::Order order = brevane::orderOfReply(brevane::json::parse(begin, end));
            lines = order.items.size();
            benchmark::DoNotOptimize(order);
        }
        if (lines != kLines) {
            state.SkipWithError("the reply was not read whole");
            break;
        }
    }
    // Both roads read the same text, so their byte rates compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_OrderReplyRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
