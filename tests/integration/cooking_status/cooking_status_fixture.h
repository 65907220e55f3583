#pragma once

#include "app/application/menu_status/menu_status_bloc.h"
#include "app/application/menu_status_filter/bloc/menu_status_filter_bloc.h"
#include "app/application/push_messaging/broker_push_messaging.h"
#include "app/bloc/hydrated_storage.h"
#include "app/core/app_paths.h"
#include "app/core/document_store.h"
#include "app/core/push_messaging.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/cooking_status/menu_status_screen.h"
#include "app/view_mobile/screens/cooking_status/setup_fcm_cooking.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"

#include <QPushButton>

namespace brevane::test {

// Saves `widget` to build/dev/shots/cooking_status/<name>.png for review.
inline void saveCookingShot(QWidget &widget, const QString &name)
{
    const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/cooking_status");
    QDir().mkpath(dir);
    pumpEvents(300); // past the panels' 200 ms animation
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Staff member S01 signed in on a handheld of store ST01 whose server is the stand-in store
// server, its push broker and its document store.
class CookingStatus : public HandheldShell
{
protected:
    // The persisted-state box of the holders, as the start-up opens it.
    CookingStatus() { HydratedStorage::open(AppPaths::documentsDir()); }
    ~CookingStatus() override
    {
        stop();
        HydratedStorage::closeBox();
    }

    void open()
    {
        storeConnection();
        storeSignIn(QStringLiteral("1111"), "S01");
        start();
        frame->pushMessaging()->setApplicationActive(true);
        ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    }

    std::string token()
    {
        return awaitTask(PushMessaging::instance()->getToken()).value_or(QString()).toStdString();
    }

    // The fields of a device's document of the server's document store.
    Json document(const char *collection, const std::string &id)
    {
        const Json all = server.data().get("cloud_documents");
        if (!all.is_object() || !all.contains(collection) || !all[collection].contains(id))
            return Json::object();
        return all[collection][id];
    }
    void setDocument(const char *collection, const std::string &id, Json fields)
    {
        server.data().updateAll(
            [&](Json &documents) { documents["cloud_documents"][collection][id] = fields; });
    }

    mobile::MenuStatusScreen *openScreen()
    {
        navigator().pushNamed(mobile::Routes::cookingStatus);
        EXPECT_TRUE(waitUntil([&] { return screen() != nullptr; }));
        return screen();
    }
    mobile::MenuStatusScreen *screen()
    {
        for (int i = 0; i < navigator().depth(); ++i) {
            if (auto *page = qobject_cast<mobile::MenuStatusScreen *>(navigator().pageAt(i)))
                return page;
        }
        return nullptr;
    }
    // The set-up page on top, once it has read the device's documents and its tables.
    mobile::SetupFCMCooking *setupPage()
    {
        mobile::SetupFCMCooking *setup = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            setup = pageAs<mobile::SetupFCMCooking>();
            return setup && setup->isReady() && !setup->tableTiles().isEmpty();
        }));
        return setup;
    }
    // A tap on a tile, and the wait for its calls to end.
    void tap(mobile::SetupFCMCooking *setup, QWidget *tile)
    {
        ASSERT_NE(tile, nullptr);
        click(tile);
        ASSERT_TRUE(waitUntil([&] { return setup->pendingTaps() == 0; }));
    }

    // The rows shown, "table name: menu [status]" in list order.
    QStringList shownRows()
    {
        QStringList rows;
        for (mobile::MenuStatusWidget *row : screen()->grid()->rows())
            rows << row->row().info.tableName + QStringLiteral(": ") +
                        row->row().info.aboveShortName + QStringLiteral(" [") +
                        toWire(row->row().info.status) + QLatin1Char(']');
        return rows;
    }
    const MenuStatusLoaded *loaded()
    {
        return get_if<MenuStatusLoaded>(&screen()->menuStatusBloc()->state());
    }
    bool listShown()
    {
        return screen() && loaded() && !screen()->grid()->isLoading();
    }

    // Follows statuses Normal and Cooking and tables T03 and T04 through the set-up page.
    void chooseFilter(mobile::SetupFCMCooking *setup)
    {
        tap(setup, setup->statusTile(StatusCooking::Normal));
        tap(setup, setup->statusTile(StatusCooking::Cooking));
        tap(setup, setup->tableTile(QStringLiteral("T03")));
        tap(setup, setup->tableTile(QStringLiteral("T04")));
    }

    // A horizontal drag of a row by `dx`, with the mouse.
    void drag(QWidget *row, int dx)
    {
        const QPoint from(row->width() / 2, row->height() / 2);
        sendMouse(row, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            sendMouse(row, QEvent::MouseMove, from + QPoint(dx * step / 4, 0), Qt::LeftButton);
        sendMouse(row, QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
    }
};

} // namespace brevane::test
