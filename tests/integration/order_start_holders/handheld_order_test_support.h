#pragma once

// A signed-in handheld (store ST01, POS 01) on the stand-in store server with the demo data,
// and helpers that run a holder's events and read what it announced.

#include "app/bloc/bloc.h"
#include "app/core/app_data.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/preference_keys.h"
#include "app/core/translator.h"
#include "app/domain/catalog/product.h"
#include "app/domain/pos.h"
#include "tests/support/network_test_support.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/state_recorder.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"
#include "tests/unit/domain_records/qt_printers.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace brevane::test {

// What the configuration gives as ORDER_BY_HANDY in these tests.
inline const char *const kOrderByHandy = "7";

class HandheldOrderTest : public ::testing::Test
{
protected:
    HandheldOrderTest() : server(BREVANE_TEST_FIXTURES "/demo")
    {
        CredentialStore::setInstance(&keychain);
        FileReader::reset();
        settings.config([&](FileReader::Settings &s) {
            s.apiBaseUrl = server.baseUrl();
            s.storeId = QStringLiteral("ST01");
            s.posNo = QStringLiteral("01");
            s.orderByHandy = QString::fromLatin1(kOrderByHandy);
        });
        Translator::instance().setLanguage(QStringLiteral("en"));
        awaitTask(keychain.write(PreferenceKeys::USER_TOKEN,
                                 QString::fromStdString(server.issueToken("S01"))));
    }
    ~HandheldOrderTest() override
    {
        AppData::instance().brandNo.reset();
        CredentialStore::setInstance(nullptr);
    }

    Pos demoPos() { return Pos::fromJson(server.data().get("pos")[0]); }

    // The catalog's product `code`, as the catalog holder hands it out.
    Product product(const std::string &code)
    {
        for (const Json &category : server.data().get("catalog")) {
            for (const Json &sub : category["classes"]) {
                for (const Json &item : sub["items"]) {
                    if (item["menu_code"] == code)
                        return Product::fromJson(item);
                }
            }
        }
        ADD_FAILURE() << "no product " << code;
        return {};
    }

    // The demo's open order on `table`, as the server holds it.
    Json serverOrderOn(const std::string &table)
    {
        for (const Json &order : server.data().get("orders")) {
            if (order.value("table_code", Json()) == table &&
                order.value("order_status", Json()) == "Order")
                return order;
        }
        ADD_FAILURE() << "no open order on " << table;
        return Json::object();
    }

    // Adds the event and waits until every handler of the holder has returned.
    template <class B, class E> void run(B &bloc, E event)
    {
        bloc.add(std::move(event));
        ASSERT_TRUE(waitUntil([&bloc] { return bloc.runningHandlers() == 0; }));
        pumpEvents(0);
    }

    // Every state the holder announces from now on.
    template <class B> auto record(B &bloc) { return recordStates(bloc); }

    ScopedSettings settings;
    TempAppEnv files;
    InMemoryCredentialStore keychain;
    StoreServer server;
    ErrorStreamProbe alerts;
};

// The names of the alternatives of a state list, for comparing sequences.
template <class Variant, size_t N>
std::vector<std::string> stateNames(const std::vector<Variant> &states,
                                    const char *const (&names)[N])
{
    static_assert(N == std::variant_size_v<Variant>);
    std::vector<std::string> out;
    for (const Variant &s : states)
        out.emplace_back(names[s.index()]);
    return out;
}

} // namespace brevane::test
