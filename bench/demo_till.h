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
#include <QElapsedTimer>
#include <QTimer>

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

} // namespace brevane::bench
