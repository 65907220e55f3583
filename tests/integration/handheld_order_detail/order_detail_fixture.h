#pragma once

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/routes/order_detail_opener.h"
#include "app/view_mobile/routes/order_detail_openers.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/order_detail/order_detail_screen.h"
#include "app/view_mobile/screens/order_detail/top_detail.h"
#include "app/view_mobile/screens/purchase_product/purchase_product_screen.h"
#include "app/widgets/snack_bar.h"
#include "tests/integration/handheld_order_elements/order_elements_fixture.h"

#include <QPushButton>

#include <vector>

namespace brevane::test {

// Saves the handheld window to build/dev/shots/handheld_order_detail/<name>.png for review.
inline void saveDetailShot(QWidget &widget, const QString &name)
{
    const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_order_detail");
    QDir().mkpath(dir);
    pumpEvents(30);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A signed-in handheld on the stand-in store server with a double in place of the check-bill
// screen, which records what it was opened with; the add button opens the real order-add screen.
class HandheldOrderDetail : public HandheldOrderElements
{
protected:
    HandheldOrderDetail()
    {
        mobile::setCheckBillScreenOpener(
            [this](Navigator &navigator, const OrderKey &key, Navigator::ResultCallback onClosed) {
                auto *page = new QWidget;
                page->setObjectName(QStringLiteral("CheckBillScreenDouble"));
                checkBillKeys.push_back(key);
                return navigator.push(page, {}, std::move(onClosed));
            });
    }
    ~HandheldOrderDetail() override
    {
        stop();
        mobile::setCheckBillScreenOpener({});
    }

    // Opens the order `order` (as the server handed it out) the way the floor does, and waits
    // for its lines and header.
    mobile::OrderDetailScreen &open(const Json &order, bool cleaning = false)
    {
        orderJson = order;
        key = OrderKey::fromOrder(Order::fromJson(order));
        mobile::OrderDetailRequest request;
        request.key = key;
        request.isCleaning = cleaning;
        mobile::openOrderDetail(navigator(), request, false);
        screen = pageAs<mobile::OrderDetailScreen>();
        EXPECT_NE(screen, nullptr);
        if (!screen)
            throw std::runtime_error("no order detail screen");
        // The holder shows itself loaded with the empty order before its read has come, and the
        // header comes by a read of its own: the order is read once the holder has the server's
        // and nothing runs on it.
        EXPECT_TRUE(waitUntil([&] {
            const OrderDetailBloc &holder = screen->orderDetailBloc();
            return holder.hasServerOrder() && holder.runningHandlers() == 0 &&
                   holds_alternative<order_detail::Loaded>(holder.state()) &&
                   screen->body()->topDetail()->row();
        }));
        pumpEvents(10);
        return *screen;
    }

    // Pops the screen and waits until it is gone.
    void closeScreen()
    {
        navigator().pop();
        EXPECT_TRUE(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !screen;
        }));
    }
    mobile::order_detail_screen::Body &body() { return *screen->body(); }
    mobile::MenuList &list() { return *body().menuList(); }
    OrderDetailBloc &bloc() { return screen->orderDetailBloc(); }
    bool loaded() { return holds_alternative<order_detail::Loaded>(bloc().state()); }
    QString sendLabel() { return body().sendButton()->text(); }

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

    QPointer<mobile::OrderDetailScreen> screen;
    // The order-add screen on top, once it is.
    mobile::PurchaseProductScreen *purchaseScreen()
    {
        return pageAs<mobile::PurchaseProductScreen>();
    }
    std::vector<OrderKey> checkBillKeys;
};

} // namespace brevane::test
