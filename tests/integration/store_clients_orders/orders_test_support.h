#pragma once

// A signed-in desktop terminal (store ST01, POS 01) talking to the stand-in store server with the
// demo data, the app-wide error stream listened to, and the helpers the order, customer,
// payment and reservation client tests share.

#include "app/core/file_reader.h"
#include "app/core/preference_keys.h"
#include "app/core/shared_preferences_data.h"
#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/printing/receipt_config.h"
#include "app/printing/receipt_split_settings.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "tests/support/network_test_support.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/unconnectable_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevane::test {

class OrdersClientTest : public ::testing::Test
{
protected:
    OrdersClientTest()
    {
        settings.config([&](FileReader::Settings &s) {
            s.apiBaseUrl = server.baseUrl();
            s.storeId = QStringLiteral("ST01");
            s.posNo = QStringLiteral("01");
        });
        awaitTask(terminal.keychain.write(PreferenceKeys::USER_TOKEN,
                                          QString::fromStdString(server.issueToken("S01"))));
    }
    // Runs as a handheld whose stored HOST is the stand-in server.
    void becomeHandheld()
    {
        Platform::setOverride(PlatformKind::Android);
        awaitTask(SharedPreferencesData::save(PreferenceKeys::HOST, server.baseUrl()));
    }

    // Every request from here on waits for a server that never takes the connection, and gives
    // up after a short connect time-out.
    void sendToSilentServer()
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = silent.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) {
            s.connectTimeout = std::chrono::milliseconds(200);
        });
    }

    // The demo's current POS record, as the POS information holder keeps it.
    Pos demoPos() { return Pos::fromJson(server.data().get("pos")[0]); }
    // A demo order as the server hands it out, by its sequence.
    Order demoOrder(int sequence)
    {
        for (const Json &order : server.data().get("orders")) {
            if (order["order_sequence"] == sequence)
                return Order::fromJson(order);
        }
        ADD_FAILURE() << "no demo order " << sequence;
        return Order();
    }
    Json serverOrder(int sequence)
    {
        for (const Json &order : server.data().get("orders")) {
            if (order["order_sequence"] == sequence)
                return order;
        }
        return Json();
    }

    // The one request sent to `path` (below "/api"), failing the test unless exactly one was.
    RecordedRequest onlyRequest(const std::string &method, const std::string &path)
    {
        const auto sent = server.requests().matching(method, path);
        EXPECT_EQ(sent.size(), 1u) << method << " " << path;
        return sent.empty() ? RecordedRequest() : sent.back();
    }

    // The keys of a JSON object in their order.
    static std::vector<std::string> keysOf(const Json &object)
    {
        std::vector<std::string> keys;
        for (const auto &[key, value] : object.items())
            keys.push_back(key);
        return keys;
    }

    TerminalEnv terminal;
    ScopedSettings &settings = terminal.settings;
    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};
    UnconnectablePort silent;
    ErrorStreamProbe errors;
};

} // namespace brevane::test
