#pragma once

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/order_update/order_update_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/top_detail/top_detail_bloc.h"
#include "app/core/common_color.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/routes/customer_openers.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"
#include "tests/support/store_server/handheld_order_demo.h"

#include <QPainter>
#include <QVBoxLayout>

#include <set>
#include <string>
#include <vector>

namespace brevane::test {

// Saves `widget` to build/dev/shots/handheld_order_elements/<name>.png for review.
inline void saveElementShot(QWidget &widget, const QString &name)
{
    const QString dir =
        QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_order_elements");
    QDir().mkpath(dir);
    pumpEvents(30);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A customer screen or the recommended products as the header opened them.
struct OpenedCustomerScreen
{
    mobile::CustomerScreenRequest request;
    QPointer<QWidget> page;
};
struct OpenedRecommendScreen
{
    mobile::RecommendScreenRequest request;
    QPointer<QWidget> page;
};

// A signed-in handheld on the stand-in store server with a test page on top of the top screen,
// the store's features chosen by the test, and doubles in place of the customer screens and the
// recommended products that record how they were opened.
class HandheldOrderElements : public HandheldShell
{
protected:
    HandheldOrderElements()
    {
        mobile::setCustomerScreenOpener([this](Navigator &navigator,
                                               const mobile::CustomerScreenRequest &request,
                                               Navigator::ResultCallback onClosed) {
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("CustomerScreenDouble"));
            customerScreens.push_back({request, page});
            return navigator.push(page, {}, std::move(onClosed));
        });
        mobile::setRecommendScreenOpener([this](Navigator &navigator,
                                                const mobile::RecommendScreenRequest &request,
                                                Navigator::ResultCallback onClosed) {
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("RecommendScreenDouble"));
            recommendScreens.push_back({request, page});
            return navigator.push(page, {}, std::move(onClosed));
        });
    }
    ~HandheldOrderElements() override
    {
        stop();
        mobile::setCustomerScreenOpener({});
        mobile::setRecommendScreenOpener({});
    }

    // The store's features: those of `active` on, every other one off (the recommendation
    // feature, which the demo store lacks, is added).
    void setFeatures(const std::set<std::string> &active)
    {
        server.data().updateAll([&](Json &documents) {
            Json &features = documents["store"]["features"];
            bool hasRecommend = false;
            for (Json &feature : features) {
                const std::string id = feature["feature_id"].get<std::string>();
                hasRecommend = hasRecommend || id == "RECOMMEND_WITH_CUSTOMER";
                feature["is_active"] = active.count(id) > 0;
            }
            if (!hasRecommend)
                features.push_back({{"feature_id", "RECOMMEND_WITH_CUSTOMER"},
                                    {"feature_name", "Recommend With Customer"},
                                    {"is_active", active.count("RECOMMEND_WITH_CUSTOMER") > 0},
                                    {"mandatory", false}});
        });
    }

    static std::set<std::string> headerFeatures()
    {
        return {"TABLE_NUMBER_BUTTON", "TABLE_GUEST_BUTTON", "RECOMMEND_WITH_CUSTOMER",
                "CUSTOMER_CRM_BUTTON", "PAYMENT_BUTTON"};
    }

    // Signs `password`'s owner in (with `currency` as the main currency), starts the handheld
    // and waits for the top screen, the POS and the features.
    void signIn(const QString &password = QStringLiteral("1111"), const std::string &code = "S01",
                const QString &currency = QStringLiteral("VND"))
    {
        storeConnection();
        awaitTask(SharedPreferencesData::save(PreferenceKeys::MAIN_CURRENCY, currency));
        storeSignIn(password, code);
        start();
        ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
        const auto settled = [] {
            const AppFeatureBloc &features = mobile::App::instance().appFeatureBloc();
            return holds_alternative<AppFeatureFetchSuccess>(features.state()) &&
                   features.runningHandlers() == 0 &&
                   mobile::App::instance().posBloc().hasFetchedPos();
        };
        ASSERT_TRUE(waitUntil(settled));
        // The fetched POS asks for the features again on the next turn of the event loop; while
        // that fetch runs the header shows none of them.
        pumpEvents(0);
        ASSERT_TRUE(waitUntil(settled));
        server.requests().clear();
    }

    // A white page pushed over the top screen, its elements in a column from the top.
    QWidget &pushTestPage()
    {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("OrderElementsTestPage"));
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, Qt::white);
        page->setPalette(palette);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(10, 10, 10, 10);
        layout->setSpacing(6);
        layout->addStretch(1);
        navigator().push(page);
        testPage = page;
        return *page;
    }

    // Adds `element` to the test page, above the stretch.
    template <class W> W &place(W *element)
    {
        auto *layout = static_cast<QVBoxLayout *>(testPage->layout());
        layout->insertWidget(layout->count() - 1, element);
        element->show();
        pumpEvents(10);
        return *element;
    }

    static Customer customer(const QString &name, CrmSource source = CrmSource::CRM,
                             const QString &level = QStringLiteral("Gold"))
    {
        Customer c;
        c.id = QStringLiteral("C-") + name.left(3);
        c.fullName = name;
        c.levelName = level;
        c.phoneNumber = QStringLiteral("0901234567");
        c.crmSource = source;
        return c;
    }

    // The holders an order screen makes for its header and lines, for the order `order` as the
    // server handed it out; the line holder loaded as the order detail screen loads it.
    void makeHolders(const Json &order)
    {
        orderJson = order;
        key = OrderKey::fromOrder(Order::fromJson(order));
        topDetail = makeBloc<TopDetailBloc>();
        orderUpdate = makeBloc<OrderUpdateBloc>();
        orderDetail = makeBloc<OrderDetailBloc>(mobile::App::instance().posBloc().pos());
    }
    void loadHeader()
    {
        topDetail->add(ETopDetailGet{key});
        ASSERT_TRUE(
            waitUntil([&] { return holds_alternative<STopDetailLoad>(topDetail->state()); }));
    }
    void loadLines()
    {
        // The state this load ends in, not one the holder showed before.
        bool answered = false;
        QObject context;
        QObject::connect(orderDetail.get(), &BlocBase::stateChanged, &context, [&] {
            answered = answered || holds_alternative<order_detail::Loaded>(orderDetail->state());
        });
        orderDetail->add(GetOrderDetailList{{{QStringLiteral("store_code"), key.storeCode},
                                             {QStringLiteral("table_code"), key.tableCode},
                                             {QStringLiteral("open_date"), key.openDate},
                                             {QStringLiteral("order_sequence"), key.orderCode},
                                             {QStringLiteral("cleaning"), false}}});
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }
    // The order as the server holds it now.
    Json serverOrder()
    {
        const Json orders = server.data().get("orders");
        for (const Json &order : orders) {
            if (order.value("order_sequence", Json()) == orderJson["order_sequence"] &&
                order.value("open_date", Json()) == orderJson["open_date"])
                return order;
        }
        return Json();
    }

    Json orderJson;
    OrderKey key;
    BlocPtr<TopDetailBloc> topDetail;
    BlocPtr<OrderUpdateBloc> orderUpdate;
    BlocPtr<OrderDetailBloc> orderDetail;
    std::vector<OpenedCustomerScreen> customerScreens;
    std::vector<OpenedRecommendScreen> recommendScreens;
    QPointer<QWidget> testPage;
};

} // namespace brevane::test
