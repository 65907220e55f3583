// Cost of putting a receipt on paper: building the document, laying it out, rendering it off
// screen strip by strip and encoding the ESC/POS job. Compared with the time an 80 mm printer
// (8 dots per mm) needs at 250 mm/s to print the same document.

#include "app/printing/document_renderer.h"
#include "app/printing/esc_pos_encoder.h"
#include "app/printing/printer_util.h"
#include "app/printing/render_element.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace brevane;

namespace {

constexpr double kDotsPerMm = 8.0;
constexpr double kPrintSpeedMmPerSecond = 250.0;

// A receipt of `lines` order lines in the built-in layout.
std::unique_ptr<QWidget> builtInReceipt(int lines)
{
    const Currency yen{QStringLiteral("JPY"), 0, QStringLiteral("¥")};
    PrintRows rows;
    rows.push_back(PrinterUtil::createLogoReceipt());
    rows.push_back(PrinterUtil::addCenterText(QStringLiteral("Brevane Bistro")));
    rows.push_back(PrinterUtil::addCenterText(QStringLiteral("TEL 03-1234-5678")));
    rows.push_back(PrinterUtil::posPrinterStatus(QStringLiteral(" RECEIPT ")));
    rows.push_back(PrinterUtil::addDatetime(QStringLiteral("No.000042:02")));
    rows.push_back(PrinterUtil::createHeaderItemList());
    rows.push_back(PrinterUtil::createDashLine());
    for (int i = 0; i < lines; ++i) {
        for (auto &row : PrinterUtil::addItemWidget(
                 QStringLiteral("Menu item number %1").arg(i + 1), 480 + i, 1 + i % 3,
                 (480 + i) * (1 + i % 3), false, false, yen, QString(), 10))
            rows.push_back(std::move(row));
    }
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(PrinterUtil::addPaymentInformation(QStringLiteral("Total"),
                                                      QStringLiteral("99,999"), true));
    return PrinterUtil::createColumn(std::move(rows));
}

// The same receipt from the default JSON template.
std::unique_ptr<QWidget> templateReceipt(int lines)
{
    QFile file(QStringLiteral(":/assets/receipt_template.json"));
    file.open(QIODevice::ReadOnly);
    QList<Json> elements;
    for (const Json &e : Json::parse(file.readAll().toStdString()))
        elements.push_back(e);
    Json params = {{"storeName", "Brevane Bistro"},
                   {"storePhone", "03-1234-5678"},
                   {"noNumber", "000042:02"},
                   {"dateTimeString", "14/12/2026 7:45 PM"},
                   {"username", "Aiko"},
                   {"guest", "3"},
                   {"tableName", "A-12"},
                   {"subTotal", "99,999"},
                   {"total", "99,999"},
                   {"orderSequence", "[00042]"}};
    Json list = Json::array();
    for (int i = 0; i < lines; ++i)
        list.push_back({{"name", "Menu item number " + std::to_string(i + 1)},
                        {"price", "480"},
                        {"quantity", "2"},
                        {"totalPrice", "960"},
                        {"taxValue", "10"},
                        {"toppings", Json::array()},
                        {"toppingItems", Json::array()}});
    params["orderList"] = list;
    return buildTemplateDocument(elements, params);
}

template <class Build> void renderAndEncode(benchmark::State &state, Build build)
{
    qint64 height = 0;
    qint64 bytes = 0;
    // A checksum of the job (32-bit FNV-1a): the same figure from two programs is the same
    // printout, to see that a change to the drawing changed nothing on paper.
    quint32 sum = 0;
    // Where the time goes: building the widgets, laying them out, painting and encoding.
    double buildNs = 0, layoutNs = 0, paintNs = 0;
    QElapsedTimer phase;
    for (auto _ : state) {
        phase.start();
        auto document = build(int(state.range(0)));
        buildNs += phase.nsecsElapsed();
        phase.start();
        DocumentRenderer renderer(std::move(document));
        layoutNs += phase.nsecsElapsed();
        phase.start();
        const QByteArray job = EscPosEncoder::encodeDocument(renderer);
        paintNs += phase.nsecsElapsed();
        height = renderer.size().height();
        bytes = job.size();
        sum = 2166136261u;
        for (const char byte : job)
            sum = (sum ^ quint8(byte)) * 16777619u;
        benchmark::DoNotOptimize(job.constData());
    }
    const double runs = double(state.iterations());
    state.counters["build_ms"] = buildNs / runs / 1e6;
    state.counters["layout_ms"] = layoutNs / runs / 1e6;
    state.counters["paint_encode_ms"] = paintNs / runs / 1e6;
    const double printSeconds = height / kDotsPerMm / kPrintSpeedMmPerSecond;
    state.counters["rows"] = double(height);
    state.counters["job_bytes"] = double(bytes);
    state.counters["job_sum"] = double(sum);
    state.counters["print_ms"] = printSeconds * 1000.0;
}

void BM_BuiltInReceipt(benchmark::State &state)
{
    renderAndEncode(state, builtInReceipt);
}

void BM_TemplateReceipt(benchmark::State &state)
{
    renderAndEncode(state, templateReceipt);
}

} // namespace

BENCHMARK(BM_BuiltInReceipt)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateReceipt)->Arg(60)->Unit(benchmark::kMillisecond);
