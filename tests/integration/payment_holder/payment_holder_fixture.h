#pragma once

#include "app/application/payment/payment_bloc.h"
#include "app/bloc/bloc.h"
#include "app/core/app_data.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/preference_keys.h"
#include "app/printing/receipt_config.h"
#include "tests/support/network_test_support.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brevane::test {

// Where a state came from, as the screen would tell them apart.
template <class S> bool isState(const PaymentState &state)
{
    return std::holds_alternative<S>(state);
}

inline std::string paymentStateName(const PaymentState &state)
{
    return std::visit(
        [](const auto &s) {
            int status = 0;
            char *demangled = abi::__cxa_demangle(typeid(s).name(), nullptr, nullptr, &status);
            std::string name = demangled ? demangled : typeid(s).name();
            std::free(demangled);
            const auto at = name.rfind("::");
            return at == std::string::npos ? name : name.substr(at + 2);
        },
        state);
}

// A signed-in POS 01 talking to the stand-in store server with the demo data; the REST client's
// alerts are collected in `alerts`, the overlays and alerts the holder shows in `notifier`.
class PaymentHolderTest : public ::testing::Test
{
protected:
    PaymentHolderTest() : server(BREVANE_TEST_FIXTURES "/demo")
    {
        CredentialStore::setInstance(&keychain);
        FileReader::reset();
        ReceiptConfig::reset();
        FileReader::apiBaseUrl = server.baseUrl();
        FileReader::storeId = QStringLiteral("ST01");
        FileReader::posNo = QStringLiteral("01");
        awaitTask(keychain.write(PreferenceKeys::USER_TOKEN,
                                 QString::fromStdString(server.issueToken("S001"))));
    }
    ~PaymentHolderTest() override
    {
        bloc.reset();
        pumpEvents(20);
        ReceiptConfig::reset();
        FileReader::reset();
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

    // A holder over `orders`, recording every state it announces.
    void makeHolder(QList<Order> orders, QList<AppFeature> features = {}, Pos pos = {})
    {
        bloc = makeBloc<PaymentBloc>(std::nullopt, User{}, std::move(orders), std::move(pos),
                                     std::move(features));
        seen = std::make_shared<std::vector<PaymentState>>();
        auto *holder = bloc.get();
        QObject::connect(holder, &BlocBase::stateChanged, holder,
                         [s = seen, holder] { s->push_back(holder->state()); });
    }

    // Opens the screen and waits for the opening to end.
    void open(QList<Order> orders, QList<AppFeature> features = {})
    {
        makeHolder(std::move(orders), std::move(features));
        bloc->add(FetchCategoryPromotionsRequest{0});
        ASSERT_TRUE(waitUntil([&] {
            return isState<FetchCategoryPromotionsSuccess>(bloc->state()) ||
                   isState<FetchCategoryPromotionsFailure>(bloc->state());
        }));
    }

    // Sends one event and waits until its handler has announced its last state.
    template <class E> void send(E event)
    {
        bloc->add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    }

    // Opens a category and waits for its pages.
    void openCategory(const QString &type)
    {
        const size_t before = seen->size();
        bloc->add(FetchPromotionsRequest{type});
        ASSERT_TRUE(waitUntil([&] {
            return seen->size() > before && isState<FetchPromotionsSuccess>(seen->back()) &&
                   bloc->runningHandlers() == 0;
        }));
    }

    // The states announced since `from`, by class name.
    std::vector<std::string> namesSince(size_t from) const
    {
        std::vector<std::string> names;
        for (size_t i = from; i < seen->size(); ++i)
            names.push_back(paymentStateName((*seen)[i]));
        return names;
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

    TempAppEnv files;
    InMemoryCredentialStore keychain;
    StoreServer server;
    ErrorStreamProbe alerts;
    RecordingNotifier notifier;
    BlocPtr<PaymentBloc> bloc;
    std::shared_ptr<std::vector<PaymentState>> seen;
};

} // namespace brevane::test
