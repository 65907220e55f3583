#pragma once

// What the benchmarks that open screens against the stand-in store server share: waiting in the
// event loop, the demo day's first order grown to a number of lines, and a signed-in terminal.

#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/json_support.h"
#include "app/core/preference_keys.h"
#include "app/domain/order/order.h"
#include "tests/support/store_server/store_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include <qcoro/qcorotask.h>

#include <functional>

namespace brevane::bench {

// Sleeps in the event loop until `done` holds, or ten seconds passed.
inline bool waitInEventLoop(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    wake.start(100);
    while (!done() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// Gives order 1 of the demo day `lines` copies of its first line.
inline void growFirstOrder(Json &documents, int lines)
{
    for (Json &order : documents["orders"]) {
        if (order.value("order_sequence", Json()) != Json(1))
            continue;
        const Json line = order["items"][0];
        order["items"] = Json::array();
        for (int i = 0; i < lines; ++i) {
            Json copy = line;
            copy["order_line"] = i + 1;
            order["items"].push_back(copy);
        }
    }
}

// Makes the lines of order 1 (grown by growFirstOrder) differ from each other and from those of
// other rounds, as the lines of the next table's order do: each line its own name, quantity and
// price, all of them other in every `round`. Benchmarks that open an order again and again use
// it so that nothing the screens keep of one opening's texts and amounts serves the next.
inline void varyFirstOrder(Json &documents, int round)
{
    for (Json &order : documents["orders"]) {
        if (order.value("order_sequence", Json()) != Json(1))
            continue;
        int i = 0;
        for (Json &line : order["items"]) {
            const int quantity = 1 + (i + round) % 9;
            const int price = 10000 + 500 * ((i * 37 + round * 11) % 400);
            line["menu_name"] =
                "Dish " + std::to_string(i + 1) + " of round " + std::to_string(round);
            line["quantity"] = quantity;
            line["price"] = line["price_exclude_vat"] = price;
            line["total_price"] = line["total_price_exclude_vat"] = price * quantity;
            ++i;
        }
    }
}

// Points the terminal at `server` as POS 01 of store ST01 and signs staff S001 in.
inline void signIn(test::StoreServer &server, InMemoryCredentialStore &keychain)
{
    CredentialStore::setInstance(&keychain);
    FileReader::changeSettings([&](FileReader::Settings &s) {
        s.apiBaseUrl = server.baseUrl();
        s.storeId = QStringLiteral("ST01");
        s.posNo = QStringLiteral("01");
    });
    bool written = false;
    [](InMemoryCredentialStore &store, QString token, bool &done) -> QCoro::Task<> {
        co_await store.write(PreferenceKeys::USER_TOKEN, token);
        done = true;
    }(keychain, QString::fromStdString(server.issueToken("S001")), written);
    waitInEventLoop([&] { return written; });
}

// Order 1 of the demo day as the server holds it.
inline Order firstOrder(test::StoreServer &server)
{
    Order order;
    for (const Json &o : server.data().get("orders")) {
        if (o.value("order_sequence", Json()) == Json(1))
            order = Order::fromJson(o);
    }
    return order;
}

// Order 1 made new for `round` on the server (varyFirstOrder), as the server then holds it.
inline Order nextVariedOrder(test::StoreServer &server, int round)
{
    server.data().updateAll([round](Json &documents) {
        varyFirstOrder(documents, round);
        return 0;
    });
    return firstOrder(server);
}

// With BREVANE_BENCH_GRAB=<folder>, saves what `window` shows as <folder>/<name>.png, to see that
// a change to the screens' cost changed nothing on them. When the folder already holds that
// picture (from the program of another commit), the pixels that differ and the rectangle around
// them are printed instead of overwriting it.
inline void grabForComparison(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("BREVANE_BENCH_GRAB");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage earlier(path);
    if (earlier.isNull()) {
        shown.save(path);
        std::fprintf(stderr, "grab: %s saved\n", qPrintable(path));
        return;
    }
    const QImage before = earlier.convertToFormat(QImage::Format_RGB32);
    if (before.size() != shown.size()) {
        std::fprintf(stderr, "grab: %s differs in size\n", qPrintable(name));
        return;
    }
    int differing = 0;
    QRect around;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != before.pixel(x, y)) {
                ++differing;
                around |= QRect(x, y, 1, 1);
            }
        }
    }
    std::fprintf(stderr, "grab: %s: %d pixels differ, within x %d..%d y %d..%d\n", qPrintable(name),
                 differing, around.left(), around.right(), around.top(), around.bottom());
    if (differing > 0)
        shown.save(folder + QLatin1Char('/') + name + QStringLiteral("-now.png"));
}

// grabForComparison once for each name in the program's run.
inline void grabOnce(QWidget &window, const QString &name)
{
    static QStringList grabbed;
    if (grabbed.contains(name))
        return;
    grabbed.append(name);
    grabForComparison(window, name);
}

} // namespace brevane::bench
