#pragma once

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/view_mobile/common/gradient_button_mb.h"
#include "app/view_mobile/routes/order_detail_opener.h"
#include "app/view_mobile/screens/order_detail/order_detail_screen.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "app/view_mobile/screens/purchase_product/autocomplete_product.h"
#include "app/view_mobile/screens/purchase_product/catalog_groups.h"
#include "app/view_mobile/screens/purchase_product/purchase_menu_list.h"
#include "app/view_mobile/screens/purchase_product/purchase_product_screen.h"
#include "app/view_mobile/screens/topping/topping_screen.h"
#include "app/widgets/snack_bar.h"
#include "tests/integration/handheld_purchase/purchase_fixture.h"
#include "tests/support/store_server/handheld_order_demo.h"

#include <QLineEdit>
#include <QPushButton>

namespace brevane::test {

// The order-add screen opened from the order detail of an order of the demo store (by the
// detail's "Add" button), with helpers for the basket and the catalog.
class PurchaseScreenTest : public HandheldPurchase
{
protected:
    // Opens the order detail of `order` and, from its add button, the order-add screen, once the
    // catalog has loaded.
    mobile::PurchaseProductScreen *openPurchase(const Json &order, bool waitCatalog = true)
    {
        orderJson = order;
        mobile::OrderDetailRequest request;
        request.key = OrderKey::fromOrder(Order::fromJson(order));
        mobile::openOrderDetail(navigator(), request, false);
        detail = pageAs<mobile::OrderDetailScreen>();
        EXPECT_TRUE(detail);
        if (!detail)
            return nullptr;
        // The detail has the server's order (the add button sends its keys).
        const qint64 sequence = order["order_sequence"].get<qint64>();
        EXPECT_TRUE(waitUntil([&] {
            return holds_alternative<order_detail::Loaded>(detail->orderDetailBloc().state()) &&
                   SendOrderItemParam::fromOrder(detail->orderDetailBloc().order()).orderCode ==
                       sequence &&
                   detail->body()->topDetail()->row();
        }));
        pumpEvents(10);
        click(detail->body()->sendButton());
        EXPECT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() != nullptr; }));
        screen = pageAs<mobile::PurchaseProductScreen>();
        if (!screen)
            return nullptr;
        if (waitCatalog) {
            EXPECT_TRUE(waitForCatalog());
        }
        pumpEvents(10);
        return screen;
    }
    mobile::PurchaseProductScreen *openPurchase()
    {
        return openPurchase(addHandheldEmptyOrder(server));
    }

    bool waitForCatalog()
    {
        return waitUntil([&] { return holds_alternative<ProductFetchSuccess>(catalog().state()); });
    }

    mobile::purchase_product_screen::Body &body() { return *screen->body(); }
    PurchaseProductBloc &basket() { return screen->purchaseProductBloc(); }
    CatalogBloc &catalog() { return screen->catalogBloc(); }
    mobile::ProductGroup &grid() { return *body().productGroup(); }

    const purchase_product::Loaded *loaded()
    {
        return get_if<purchase_product::Loaded>(&basket().state());
    }
    // The basket's lines as (menu code, quantity), once it shows.
    QList<std::pair<QString, qint64>> lines()
    {
        QList<std::pair<QString, qint64>> out;
        if (const auto *shown = loaded()) {
            for (const OrderItem &line : shown->order.items)
                out.append({line.menuCode, line.quantity});
        }
        return out;
    }
    qsizetype selected()
    {
        const auto *shown = loaded();
        return shown ? shown->selectedIndex : -2;
    }

    // Shows the category named `name` and its sub-category `sub` (the first when empty).
    void showCategory(const QString &name, const QString &sub = QString())
    {
        mobile::CategoryGroup *categories = body().categoryGroup();
        const int at = int(categories->names().indexOf(name));
        ASSERT_GE(at, 0) << name.toStdString();
        click(categories->buttons()[at]);
        ASSERT_TRUE(waitUntil([&] {
            const CatalogView *view = mobile::catalogViewOf(catalog().state());
            return view && view->selectedCategory && view->selectedCategory->name == name;
        }));
        if (!sub.isEmpty()) {
            mobile::SubCategoryGroup *subs = body().subCategoryGroup();
            ASSERT_TRUE(waitUntil([&] { return subs->names().contains(sub); }));
            click(subs->buttons()[subs->names().indexOf(sub)]);
            ASSERT_TRUE(waitUntil([&] {
                const CatalogView *view = mobile::catalogViewOf(catalog().state());
                return view && view->selectedSubCategory && view->selectedSubCategory->name == sub;
            }));
        }
        pumpEvents(10);
    }

    // Taps the tile of `code` in the grid shown now.
    void tapTile(const QString &code)
    {
        mobile::CatalogProductTile *tile = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (tile = grid().tileOf(code)) != nullptr; }))
            << code.toStdString();
        click(tile->button());
    }
    // Taps `code` and waits until the basket shows `count` lines again.
    void add(const QString &code, qsizetype count)
    {
        tapTile(code);
        ASSERT_TRUE(waitUntil([&] { return loaded() && lines().size() == count; }))
            << code.toStdString();
    }

    // The texts of the snack bars shown now.
    static QStringList snackTexts()
    {
        QStringList texts;
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *bar = qobject_cast<SnackBar *>(widget); bar && bar->isVisible())
                texts << bar->text();
        }
        return texts;
    }

    Json orderJson;
    QPointer<mobile::OrderDetailScreen> detail;
    QPointer<mobile::PurchaseProductScreen> screen;
};

} // namespace brevane::test
