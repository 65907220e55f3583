#pragma once

#include "app/bloc/bloc.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/domain/order/order.h"
#include "app/domain/reference/app_feature.h"
#include "app/printing/receipt_config.h"
#include "tests/support/network_test_support.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/store_server_terminal.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace brevane::test {

// A signed-in POS 01 talking to the stand-in store server with the demo data, around a holder
// that settles orders (the payment or the check-bill holder). The REST client's alerts land in
// `alerts`, the holder's overlays and alerts in `notifier`, every state it announces in `seen`.
template <class Holder> class SettlingHolderTest : public ::testing::Test
{
protected:
    using HolderState = std::decay_t<decltype(std::declval<const Holder &>().state())>;

    SettlingHolderTest() : server(BREVANE_TEST_FIXTURES "/demo")
    {
        CredentialStore::setInstance(&keychain);
        FileReader::reset();
        ReceiptConfig::reset();
        connectToStoreServer(settings, server, keychain, "S001");
    }
    ~SettlingHolderTest() override
    {
        bloc.reset();
        pumpEvents(20);
        CredentialStore::setInstance(nullptr);
    }

    // The demo order of `sequence` as the server hands it out.
    Order demoOrder(int sequence)
    {
        for (const Json &order : server.data().get("orders")) {
            if (order.value("order_sequence", Json()) == Json(sequence))
                return Order::fromJson(order);
        }
        ADD_FAILURE() << "no demo order " << sequence;
        return Order{};
    }

    // Changes the stored order of `sequence` on the server.
    void changeServerOrder(int sequence, const std::function<void(Json &)> &change)
    {
        server.data().updateAll([&](Json &documents) {
            for (Json &order : documents["orders"]) {
                if (order.value("order_sequence", Json()) == Json(sequence))
                    change(order);
            }
            return 0;
        });
    }

    // Changes the master data ("payment_categories", "promotions", "e_promotions").
    void changeMasterData(const std::function<void(Json &)> &change)
    {
        Json document = server.data().get("master_data");
        change(document);
        server.data().set("master_data", document);
    }

    // Takes `holder` as the one under test, recording every state it announces.
    void watch(BlocPtr<Holder> holder)
    {
        bloc = std::move(holder);
        seen = std::make_shared<std::vector<HolderState>>();
        auto *watched = bloc.get();
        QObject::connect(watched, &BlocBase::stateChanged, watched,
                         [s = seen, watched] { s->push_back(watched->state()); });
    }

    // Sends one event and waits until its handler has announced its last state.
    template <class E> void send(E event)
    {
        bloc->add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    }

    // The promotion shown on the pages with this code.
    PromotionPtr onPages(const QString &code) const
    {
        for (const auto &page : bloc->promotionPages()) {
            for (const PromotionPtr &p : page) {
                if (p->code == code)
                    return p;
            }
        }
        return nullptr;
    }

    static AppFeature crmFeature(bool active)
    {
        AppFeature feature;
        feature.featureId = QStringLiteral("CUSTOMER_CRM_BUTTON");
        feature.featureName = QStringLiteral("CUSTOMER_CRM_BUTTON");
        feature.isActive = active;
        return feature;
    }

    ScopedSettings settings;
    TempAppEnv files;
    InMemoryCredentialStore keychain;
    StoreServer server;
    ErrorStreamProbe alerts;
    RecordingNotifier notifier;
    BlocPtr<Holder> bloc;
    std::shared_ptr<std::vector<HolderState>> seen;
};

} // namespace brevane::test
