// Cost of the desktop receipt list on a busy day: 2,000 and 20,000 receipts read from the stand-in
// store server, decoded and shown (open_ms), the grid scrolled forty pages down a page at a time
// and then to its end (scroll_page_ms, a page's scroll painted), and a row far down tapped until
// it shows selected (tap_ms). list_own_open_ms is the grid's share of the open: from the loaded
// list handed over to the grid painted. Checks of what shows: every receipt a row, the day's net
// sale, the tapped row drawn selected with its check number, and no more widgets than a screen's
// worth of rows needs, whatever the number of receipts. grown_mb is the memory the process grew
// by from before the holder was made (the receipts read, the holder's states and the list).

#include "app/application/receipt/receipt_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/receipt_list/receipt_data_table_source.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_group_widget.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_util.h"
#include "bench/demo_till.h"
#include "tests/support/resident_memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// The widgets the list may own whatever the receipts' number: its pages, header cells, the
// grid's parts and scroll bars.
constexpr int kMostListWidgets = 60;
// How long the list may take to arrive, read and show (a debug build on a loaded machine).
constexpr qint64 kOpenWaitMs = 120000;
// The pages scrolled a page at a time in a round.
constexpr int kScrolledPages = 40;

// `count` receipts of POS 01 on the demo day, made of the demo's first one: each its own check
// number, staff, table, guests and total; every 7th tipped, every 13th a checked bill and every
// 17th deleted. The net sale they make (the live paid receipts' net sales) goes to `netSales`.
brevane::Json busyDayReceipts(const brevane::Json &model, int count, double &netSales)
{
    const char *staff[] = {"Linh", "Minh", "Quang", "Lan", "Tuan"};
    brevane::Json list = brevane::Json::array();
    netSales = 0;
    for (int i = 0; i < count; ++i) {
        brevane::Json receipt = model;
        receipt["check_number"] = i + 1;
        receipt["receipt_number"] = i + 1;
        receipt["staff_name"] = staff[i % 5];
        receipt["table_name"] = i % 50 == 0 ? "SHARING_TABLE" : "Hall " + std::to_string(i % 40);
        receipt["open_at"] = (i % 14 + 10 < 10 ? "0" : "") + std::to_string(i % 14 + 10) +
                             (i % 60 < 10 ? "0" : "") + std::to_string(i % 60);
        receipt["guest"] = 1 + i % 6;
        receipt["tip"] = i % 7 == 0 ? 5000 : 0;
        receipt["bill_total_price_exclude_promotions_and_include_tax"] = 20000 + 500 * (i % 300);
        receipt["net_sales"] = 18000 + 500 * (i % 300);
        receipt["status"] = i % 13 == 0 ? "CheckBill" : "Normal";
        receipt["is_deleted"] = i % 17 == 0;
        if (i % 17 != 0 && i % 13 != 0)
            netSales += 18000 + 500 * (i % 300);
        list.push_back(receipt);
    }
    return list;
}

// The colour the grid draws a row on: a point inside the border of its staff cell.
QColor drawnRowColour(brevane::ReceiptListGroupWidget &list, int row)
{
    QTableView *view = list.view();
    const QRect cell =
        view->visualRect(list.source()->index(row, brevane::ReceiptDataTableSource::Staff));
    const QImage drawn = view->viewport()->grab(cell).toImage();
    const int inside = int(3 * drawn.devicePixelRatio());
    return drawn.pixelColor(inside, inside);
}

// A press and a release of the primary button at `at` of a shown widget, delivered to its window
// as the platform delivers a finger's tap.
void tapAt(QWidget *widget, QPoint at)
{
    QWidget *top = widget->window();
    const QPointF inWindow = widget->mapTo(top, QPointF(at));
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, inWindow, inWindow, global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top->windowHandle(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inWindow, inWindow, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(top->windowHandle(), &release);
}

void BM_ReceiptListOpenScrollTap(benchmark::State &state)
{
    const int count = int(state.range(0));
    brevane::test::StoreServer server(BREVANE_TEST_FIXTURES "/demo");
    double netSales = 0;
    server.data().update("receipts", [&](brevane::Json &list) {
        brevane::Json model;
        for (const brevane::Json &receipt : list) {
            if (receipt.value("check_number", 0) == 1 &&
                receipt.value("open_date", "") == "20260115")
                model = receipt;
        }
        list = busyDayReceipts(model, count, netSales);
        return 0;
    });
    brevane::InMemoryCredentialStore keychain;
    brevane::bench::signIn(server, keychain);
    const qint64 residentBefore = brevane::test::residentKb();
    {
        brevane::Pos pos;
        pos.currentOpenDate = QStringLiteral("20260115");
        auto bloc = brevane::makeBloc<brevane::ReceiptBloc>(pos);
        // The list arrives: from here the grid's own work is timed.
        QElapsedTimer handedOver;
        QObject::connect(bloc.get(), &brevane::BlocBase::stateChanged, bloc.get(), [&] {
            if (holds_alternative<brevane::ReceiptLoaded>(bloc->state()))
                handedOver.start();
        });
        // Half of the screen's 1280x720, as the receipt list screen gives it.
        brevane::ReceiptListGroupWidget list(*bloc);
        // As the receipt list screen does: a tap selects the row's receipt.
        QObject::connect(&list, &brevane::ReceiptListGroupWidget::rowTapped, bloc.get(),
                         [&](const brevane::Receipt &receipt) {
                             bloc->add(brevane::SelectReceiptRequest{receipt});
                         });
        list.resize(630, 600);
        list.show();
        QCoreApplication::processEvents();
        const QString shownNetSale = brevane::tr(QStringLiteral("payment.netSale")) +
                                     QStringLiteral(": ") + brevane::receiptAmount(netSales);
        const int farRow = count - 5;
        const QColor selected(brevane::CommonColor::greyLight);
        double openMs = 0;
        double ownMs = 0;
        double scrollMs = 0;
        double tapMs = 0;
        int round = 0;
        for (auto _ : state) {
            QElapsedTimer timer;
            timer.start();
            bloc->add(brevane::FetchReceiptList{pos.currentOpenDate});
            // A day of receipts may take longer to read than the common wait allows.
            const auto shown = [&] {
                return bloc->runningHandlers() == 0 && list.isListShown() &&
                       list.source()->rowCount() == count;
            };
            while (!shown() && timer.elapsed() < kOpenWaitMs)
                brevane::bench::waitInEventLoop(shown);
            const bool opened = shown();
            list.repaint();
            openMs += double(timer.nsecsElapsed()) / 1e6;
            ownMs += double(handedOver.nsecsElapsed()) / 1e6;
            if (!opened || list.netSalesText() != shownNetSale) {
                state.SkipWithError("the list does not show every receipt and the day's net sale");
                break;
            }

            timer.restart();
            QScrollBar *bar = list.view()->verticalScrollBar();
            // A page at a time from the top, then the scroll bar dragged to the end.
            bar->setValue(0);
            for (int page = 0; page < kScrolledPages; ++page) {
                bar->setValue(bar->value() + bar->pageStep());
                list.repaint();
            }
            bar->setValue(bar->maximum());
            list.repaint();
            scrollMs += double(timer.nsecsElapsed()) / 1e6 / (kScrolledPages + 1);

            // A row far down, then (every other round) one beside it, so each tap moves the
            // highlight.
            const int row = farRow - (round++ % 2);
            const qint64 check = list.source()->receipt(row).checkNumber;
            timer.restart();
            const QRect at = list.showRow(row);
            tapAt(list.view()->viewport(), at.center());
            const bool tapped = brevane::bench::waitInEventLoop([&] {
                return bloc->runningHandlers() == 0 && list.isListShown() &&
                       list.source()->selectedRow() == row;
            });
            list.repaint();
            tapMs += double(timer.nsecsElapsed()) / 1e6;
            if (!tapped || bloc->selectedReceipt()->checkNumber != check ||
                drawnRowColour(list, row) != selected ||
                list.source()
                        ->index(row, brevane::ReceiptDataTableSource::CheckNo)
                        .data()
                        .toString() != QString::number(check)) {
                state.SkipWithError("the row tapped does not show selected");
                break;
            }
            if (list.findChildren<QWidget *>().size() > kMostListWidgets) {
                state.SkipWithError("the list holds widgets by the receipt");
                break;
            }
            brevane::bench::grabOnce(list, QStringLiteral("receipt_list_%1").arg(count));
        }
        const double rounds = double(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["open_ms"] = openMs / rounds;
        state.counters["list_own_open_ms"] = ownMs / rounds;
        state.counters["scroll_page_ms"] = scrollMs / rounds;
        state.counters["tap_ms"] = tapMs / rounds;
        // What the day's receipts, the holder's states and the list hold once shown.
        state.counters["grown_mb"] = double(brevane::test::residentKb() - residentBefore) / 1024;
        state.SetItemsProcessed(state.iterations() * count);
    }
    brevane::CredentialStore::setInstance(nullptr);
    brevane::FileReader::changeSettings(
        [](brevane::FileReader::Settings &s) { s.apiBaseUrl.reset(); });
}
BENCHMARK(BM_ReceiptListOpenScrollTap)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
