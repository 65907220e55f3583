#pragma once

#include "app/application/purchase_product/purchase_product_bloc.h"
#include "app/bloc/hydrated_storage.h"
#include "app/core/app_paths.h"
#include "app/domain/pos.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"
#include "tests/support/store_server/handheld_topping_demo.h"

#include <QDir>

namespace brevane::test {

// Saves `widget` to build/dev/shots/handheld_toppings/<name>.png for review.
inline void saveToppingShot(QWidget &widget, const QString &name)
{
    const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_toppings");
    QDir().mkpath(dir);
    pumpEvents(30);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A signed-in handheld in its 390x844 window with a basket for table H01 of the demo store, the
// opener of the option and comment pages.
class HandheldToppings : public HandheldShell
{
protected:
    void SetUp() override
    {
        // The display settings are kept across starts, as the program's start-up keeps them.
        HydratedStorage::open(AppPaths::documentsDir());
        addHandheldToppingDemo(server);
        storeConnection();
        storeSignIn(QStringLiteral("1111"), "S01");
        start();
        ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
        ASSERT_TRUE(waitUntil(
            [] { return !mobile::App::instance().systemVariableBloc().variables().isEmpty(); }));
        basket = makeBloc<PurchaseProductBloc>(Pos::fromJson(server.data().get("pos")[0]));
    }

    void TearDown() override
    {
        stop();
        basket.reset();
        mobile::App::instance().reset();
        HydratedStorage::closeBox();
    }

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

    // Adds `code` to the basket as a new line and waits until it is the selected line.
    void addLine(const std::string &code)
    {
        const qsizetype before = lines().size();
        basket->add(purchase_product::AddOrderItem{product(code)});
        ASSERT_TRUE(waitUntil([&] {
            const auto *loaded = get_if<purchase_product::Loaded>(&basket->state());
            return loaded && loaded->order.items.size() > before;
        }));
    }

    QList<OrderItem> lines() const
    {
        if (const auto *loaded = get_if<purchase_product::Loaded>(&basket->state()))
            return loaded->order.items;
        const auto line = basket->currentOrderItemSelected();
        return line ? QList<OrderItem>{*line} : QList<OrderItem>{};
    }

    // Pushes `page` over the top screen; its result is kept in `result`.
    template <class Page> Page *open(Page *page)
    {
        popped = false;
        result = QVariant();
        navigator().push(page, {}, [this](const QVariant &value) {
            popped = true;
            result = value;
        });
        return page;
    }

    BlocPtr<PurchaseProductBloc> basket;
    bool popped = false;
    QVariant result;
};

} // namespace brevane::test
