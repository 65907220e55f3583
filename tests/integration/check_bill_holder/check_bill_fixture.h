#pragma once

#include "app/application/check_bill/check_bill_bloc.h"
#include "app/bloc/bloc.h"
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

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brevane::test {

template <class S> bool isCheckBillState(const CheckBillState &state)
{
    return std::holds_alternative<S>(state);
}

inline Json checkBillPromotionJson(const std::string &type, const std::string &code,
                                   Json subType = Json(), double value = 0)
{
    return Json{{"payment_type", type},   {"payment_code", code},  {"payment_name", code},
                {"payment_value", value}, {"value_type", "money"}, {"promotion_sub_type", subType},
                {"quantity", 1},          {"promotion_id", code}};
}

// A signed-in POS 01 talking to the stand-in store server with the demo data; the REST client's
// alerts land in `alerts`, the holder's overlays and alerts in `notifier`.
class CheckBillHolderTest : public ::testing::Test
{
protected:
    CheckBillHolderTest() : server(BREVANE_TEST_FIXTURES "/demo")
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
    ~CheckBillHolderTest() override
    {
        bloc.reset();
        pumpEvents(20);
        ReceiptConfig::reset();
        FileReader::reset();
        CredentialStore::setInstance(nullptr);
    }

    Order demoOrder(int sequence)
    {
        for (const Json &order : server.data().get("orders")) {
            if (order.value("order_sequence", Json()) == Json(sequence))
                return Order::fromJson(order);
        }
        ADD_FAILURE() << "no demo order " << sequence;
        return Order{};
    }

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

    void changeMasterData(const std::function<void(Json &)> &change)
    {
        Json document = server.data().get("master_data");
        change(document);
        server.data().set("master_data", document);
    }

    void makeHolder(QList<Order> orders, QList<AppFeature> features = {}, Pos pos = {})
    {
        bloc =
            makeBloc<CheckBillBloc>(User{}, std::move(orders), std::move(pos), std::move(features));
        seen = std::make_shared<std::vector<CheckBillState>>();
        auto *holder = bloc.get();
        QObject::connect(holder, &BlocBase::stateChanged, holder,
                         [s = seen, holder] { s->push_back(holder->state()); });
    }

    // Opens the screen and waits until the opening has ended.
    void open(QList<Order> orders, QList<AppFeature> features = {}, Pos pos = {})
    {
        makeHolder(std::move(orders), std::move(features), std::move(pos));
        send(CheckBillOpenRequest{0});
    }

    template <class E> void send(E event)
    {
        bloc->add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    }

    void openCategory(const QString &type) { send(CheckBillOpenCategoryRequest{type}); }

    std::vector<std::string> namesSince(size_t from) const
    {
        std::vector<std::string> names;
        for (size_t i = from; i < seen->size(); ++i)
            names.push_back(checkBillStateName((*seen)[i]).toStdString());
        return names;
    }

    // "METHOD /pos/..." of every request the server saw.
    std::vector<std::string> requestLines()
    {
        std::vector<std::string> lines;
        for (const auto &r : server.requests().all())
            lines.push_back(r.method + " " + r.path.substr(r.path.rfind("/pos/")));
        return lines;
    }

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
    BlocPtr<CheckBillBloc> bloc;
    std::shared_ptr<std::vector<CheckBillState>> seen;
};

} // namespace brevane::test
