#pragma once

#include "app/application/order_list/order_list_bloc.h"
#include "app/application/order_list_filter/order_list_filter_bloc.h"
#include "app/bloc/hydrated_storage.h"
#include "app/core/common_color.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/routes/order_detail_opener.h"
#include "app/view_mobile/routes/order_start_openers.h"
#include "app/view_mobile/screens/create_order/create_order_screen.h"
#include "app/view_mobile/screens/order_list/order_list_filter.h"
#include "app/view_mobile/screens/order_list/order_list_screen.h"
#include "app/view_mobile/screens/order_list/order_row.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"
#include "tests/support/store_server/order_list_demo_day.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>

namespace brevane::test {

// Saves `widget` to build/dev/shots/handheld_order_list/<name>.png for review.
inline void saveOrderListShot(QWidget &widget, const QString &name)
{
    const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_order_list");
    QDir().mkpath(dir);
    pumpEvents(30);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// One opening of the order detail screen as a row asks for it.
struct OrderListOpened
{
    mobile::OrderDetailRequest request;
    bool replaceTop = false;
};

// Mai signed in on the handheld whose demo day holds an order in every state the list shows (the
// paid one under the POS of its receipt), with order detail and new-order openers that record
// each opening and put a plain page in its place.
class HandheldOrderList : public HandheldShell
{
protected:
    HandheldOrderList()
    {
        HydratedStorage::open(env.files.documents());
        addOrderListDemoDay(server);
        mobile::setOrderDetailOpener([this](Navigator &navigator,
                                            const mobile::OrderDetailRequest &request,
                                            bool replaceTop, Navigator::ResultCallback onClosed) {
            opened.push_back({request, replaceTop});
            if (replaceTop)
                navigator.pop();
            return navigator.push(doublePage("OrderDetailDouble"), {}, std::move(onClosed));
        });
        mobile::setCreateOrderScreenOpener([this](Navigator &navigator,
                                                  const std::optional<Reservation> &reservation,
                                                  Navigator::ResultCallback onClosed) {
            newOrders.push_back(reservation);
            return navigator.push(doublePage("CreateOrderDouble"), {}, std::move(onClosed));
        });
    }
    ~HandheldOrderList() override
    {
        stop();
        mobile::setOrderDetailOpener({});
        mobile::setCreateOrderScreenOpener(&mobile::CreateOrderScreen::open);
        HydratedStorage::closeBox();
    }

    static QWidget *doublePage(const char *name)
    {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        return page;
    }

    // The top screen, then its "title.orderList" tile; waits for the first list.
    mobile::OrderListScreen &open(bool signIn = true)
    {
        if (signIn) {
            storeConnection();
            storeSignIn(QStringLiteral("1111"), "S01");
        }
        start();
        EXPECT_TRUE(waitForOnly<mobile::TopScreen>());
        auto *top = pageAs<mobile::TopScreen>();
        const auto tile = [&]() -> mobile::FunctionTile * {
            for (mobile::FunctionTile *t : top->body()->functionList()->tiles()) {
                if (t->entry().featureCode == QStringLiteral("ORDER_LIST_SCREEN"))
                    return t;
            }
            return nullptr;
        };
        EXPECT_TRUE(waitUntil([&] { return tile() != nullptr; }));
        server.requests().clear();
        click(tile());
        EXPECT_TRUE(waitUntil([&] { return pageAs<mobile::OrderListScreen>() != nullptr; }));
        mobile::OrderListScreen &screen = *pageAs<mobile::OrderListScreen>();
        EXPECT_TRUE(waitIdle(screen));
        return screen;
    }

    static bool waitIdle(mobile::OrderListScreen &screen)
    {
        return waitUntil([&] { return screen.orderListBloc().runningHandlers() == 0; });
    }

    // The order sequences of the rows, top to bottom (-1 for none).
    static QList<qint64> sequences(mobile::OrderListScreen &screen)
    {
        QList<qint64> out;
        for (mobile::order_list::OrderRow *row : screen.list()->rows())
            out.append(row->header().orderCode.value_or(-1));
        return out;
    }

    // A tap on the row of `sequence`, scrolled into view first.
    static void tapRow(mobile::OrderListScreen &screen, mobile::order_list::OrderRow *row)
    {
        screen.list()->scrollArea()->ensureWidgetVisible(row);
        pumpEvents(0);
        click(row);
    }

    static mobile::order_list::OrderRow *rowOf(mobile::OrderListScreen &screen, qint64 sequence)
    {
        for (mobile::order_list::OrderRow *row : screen.list()->rows()) {
            if (row->header().orderCode == sequence)
                return row;
        }
        return nullptr;
    }

    // The choice stored in the persisted-state box, as written there.
    static Json storedFilter()
    {
        const auto record = HydratedStorage::instance()->read(
            QString::fromLatin1(OrderListFilterBloc::kStorageName));
        return record ? Json(*record) : Json();
    }

    std::vector<OrderListOpened> opened;
    std::vector<std::optional<Reservation>> newOrders;
};

} // namespace brevane::test
