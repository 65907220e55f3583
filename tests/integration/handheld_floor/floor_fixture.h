/*
 * Gives the floor tests a handheld whose tables, clock and refresh interval are known, with a
 * plain page in place of the order detail. The fixture's constructor seeds the server and installs
 * the clock and the opener before the app starts, and its destructor takes the process-wide ones
 * out again. open() goes from the sign-in over the top screen to the floor, and the other helpers
 * work on the screen it returns. The test clock moves by tick(), while replies and widgets are
 * waited for with the event loop running. Apart from the fixture there are helpers for screenshots
 * and for counting alerts.
 */
#pragma once

#include "app/application/table/floor_refresh_countdown.h"
#include "app/application/table/table_bloc.h"
#include "app/application/table_action_button/table_action_button_bloc.h"
#include "app/core/clock.h"
#include "app/core/common_color.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/routes/order_detail_opener.h"
#include "app/view_mobile/screens/create_table/create_table_screen.h"
#include "app/view_mobile/screens/outlet/area_tables.h"
#include "app/view_mobile/screens/outlet/outlet_screen.h"
#include "app/view_mobile/screens/outlet/table_x.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"

#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QToolButton>

namespace brevane::test {

// Counts the alerts of the HTTP error channel the handheld shows, each dialog once.
class AlertCounter : public QObject
{
public:
    // A filter on the application sees the events of all its widgets, so dialogs are counted
    // however they are opened. It must be removed again, which ties the counting to the lifetime
    // of this object.
    AlertCounter() { qApp->installEventFilter(this); }
    ~AlertCounter() override { qApp->removeEventFilter(this); }
    // The number of different dialogs, not of show events.
    int count() const { return int(m_seen.size()); }

protected:
    // Watches for the alert's title label being shown and climbs from it to the dialog around it.
    // It returns false on every path, so the events still reach their widgets and counting changes
    // nothing the test sees.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show ||
            watched->objectName() != QLatin1String("httpErrorTitle"))
            return false;
        QObject *dialog = watched;
        // Ends at the nearest QDialog above the label, or at null when there is none.
        while (dialog && !qobject_cast<QDialog *>(dialog))
            dialog = dialog->parent();
        // A set, so a dialog whose title is shown several times still counts once.
        m_seen.insert(dialog);
        return false;
    }

private:
    // Used as identities only; the pointers are never followed, so a closed dialog still counts.
    QSet<QObject *> m_seen;
};

// Saves `widget` to build/dev/shots/handheld_floor/<name>.png for review.
inline void saveFloorShot(QWidget &widget, const QString &name)
{
    const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_floor");
    // Creates the missing parent folders too; saving an image does not create them.
    QDir().mkpath(dir);
    // Lets outstanding layout and painting finish before the picture is taken.
    pumpEvents(30);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The same with the popup menu `menu` drawn where it is open.
inline void saveFloorShotWithMenu(QWidget &window, QMenu *menu, const QString &name)
{
    const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_floor");
    QDir().mkpath(dir);
    pumpEvents(30);
    QPixmap shot = window.grab();
    // Without an open menu the picture is just that of the window.
    if (menu) {
        QPainter painter(&shot);
        // A popup menu is a window of its own and is not part of window.grab(). Its corner is
        // taken to screen coordinates and back into the window's: a menu at (110, 240) over a
        // window at (100, 200) is drawn at (10, 40).
        painter.drawPixmap(window.mapFromGlobal(menu->mapToGlobal(QPoint())), menu->grab());
    }
    shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// One opening of the order detail screen, as the floor and the guest screen ask for it.
struct OpenedOrder
{
    mobile::OrderDetailRequest request;
    // True when the order takes the place of the page in front instead of going on top of it.
    bool replaceTop = false;
};

// Mai signed in on the handheld, a test clock, TIME_INTERVAL 3, and an order detail opener that
// records each opening and puts a plain page in its place.
class HandheldFloor : public HandheldShell
{
protected:
    // Everything is prepared here and nothing is started, so a test can still change server data,
    // settings or faults before open().
    HandheldFloor()
    {
        addAreas();
        Clock::setInstance(&clock);
        setInterval(3);
        mobile::setOrderDetailOpener([this](Navigator &navigator,
                                            const mobile::OrderDetailRequest &request,
                                            bool replaceTop, Navigator::ResultCallback onClosed) {
            // Recorded before the navigator moves, so a test that has seen the entry may still
            // have to wait for the page.
            opened.push_back({request, replaceTop});
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("OrderDetailDouble"));
            // The page in front goes first, so the depth stays as it was: top and guest screen
            // make 2, then 1 after the pop and 2 again after the push.
            if (replaceTop)
                navigator.pop();
            return navigator.push(page, RouteSettings{mobile::Routes::orderDetail, {}},
                                  std::move(onClosed));
        });
    }
    // The app is stopped first, while the clock and the opener it may use are still in place. The
    // opener holds `this` and the clock is a member, so neither may stay installed after the
    // fixture is gone.
    ~HandheldFloor() override
    {
        stop();
        mobile::setOrderDetailOpener({});
        Clock::setInstance(nullptr);
        FloorRefreshCountdown::resetTimeInterval();
    }

    // Three more areas on the floor: the Patio with a table of every status (kept and check
    // tables without orders among them), the Bar with three free tables, the Rooftop with none.
    void addAreas()
    {
        const std::vector<std::pair<std::string, std::string>> areas = {
            {"4", "Patio"}, {"5", "Bar"}, {"6", "Rooftop"}};
        // The position decides the code: the first entry is P01 and the twentieth P20. The free
        // tables are thus P01, P15, P16, P19 and P20, which the chooser test lists by code, so new
        // entries belong at the end.
        const std::vector<std::string> patio = {
            "Ready",      "reserved",   "Order",     "Check", "clearing", "Keep",  "momo",
            "tto_check",  "Escort",     "merge",     "busy",  "PrintError", "PrintCheck",
            "CheckBill",  "Ready",      "Ready",     "Keep",  "Check",    "Ready", "Ready"};
        const auto table = [](const std::string &code, const std::string &name,
                              const std::string &status, const std::string &area,
                              const std::string &areaName) {
            return Json{{"table_code", code},    {"table_name", name},
                        {"table_status", status}, {"table_type", "normal"},
                        {"tag_number", area},    {"tag_name", areaName},
                        {"area_code", "A" + area}, {"area_name", areaName},
                        {"order", nullptr},      {"table_pos_x", 40},
                        {"table_pos_y", 40},     {"table_width", 160},
                        {"table_height", 120}};
        };
        server.data().updateAll([&](Json &documents) {
            // A reference, so that the additions land in the stored document and not in a copy.
            Json &floor = documents["tables"];
            for (const auto &[number, name] : areas)
                floor["areas"].push_back(Json{{"tag_number", number}, {"tag_name", name},
                                              {"area_width", 1000}, {"area_height", 600},
                                              {"ground_image", ""}, {"layout_image", ""}});
            for (size_t i = 0; i < patio.size(); ++i) {
                // Pads to two digits: i = 8 gives P09 and i = 9 gives P10.
                const std::string code = (i + 1 < 10 ? "P0" : "P") + std::to_string(i + 1);
                floor["tables"].push_back(
                    table(code, "Patio " + std::to_string(i + 1), patio[i], "4", "Patio"));
            }
            for (int i = 1; i <= 3; ++i)
                floor["tables"].push_back(table("B0" + std::to_string(i),
                                                "Bar " + std::to_string(i), "Ready", "5", "Bar"));
        });
    }

    // Changes the setting and then resets the countdown's own interval, in that order, so that the
    // countdown does not go on with an earlier one.
    void setInterval(int seconds)
    {
        env.settings.config([&](FileReader::Settings &s) { s.timeInterval = seconds; });
        FloorRefreshCountdown::resetTimeInterval();
    }

    // The top screen, then its "title.tableList" tile: the floor on its first area.
    mobile::OutletScreen &open()
    {
        mobile::OutletScreen &floor = openPage();
        EXPECT_TRUE(waitForTiles(floor));
        return floor;
    }

    // The same without waiting for the tiles.
    mobile::OutletScreen &openPage()
    {
        // The connection and the sign-in are stored before the start, so the app comes up on the
        // top screen without asking for either.
        storeConnection();
        storeSignIn(QStringLiteral("1111"), "S01");
        start();
        EXPECT_TRUE(waitForOnly<mobile::TopScreen>());
        auto *top = pageAs<mobile::TopScreen>();
        // The tiles may come later than the page itself, so the wait is for the one tile that will
        // be tapped.
        EXPECT_TRUE(waitUntil([&] {
            for (mobile::FunctionTile *tile : top->body()->functionList()->tiles()) {
                if (tile->entry().featureCode == QStringLiteral("TABLE_LIST_SCREEN"))
                    return true;
            }
            return false;
        }));
        for (mobile::FunctionTile *tile : top->body()->functionList()->tiles()) {
            if (tile->entry().featureCode == QStringLiteral("TABLE_LIST_SCREEN"))
                click(tile);
        }
        EXPECT_TRUE(waitUntil([&] { return pageAs<mobile::OutletScreen>() != nullptr; }));
        return *pageAs<mobile::OutletScreen>();
    }

    // For tests that let a request time out and should not wait the usual time for it.
    void shortenReplyTimeout(int ms)
    {
        env.settings.repository([ms](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(ms);
        });
    }

    // Wants the loaded state and also a first tile that is really visible, since the state can
    // change before the widgets do. An area without tables, such as the Rooftop, never meets this,
    // so it needs another wait.
    bool waitForTiles(mobile::OutletScreen &floor)
    {
        return waitUntil([&] {
            return holds_alternative<TableLoadingSuccess>(floor.tableBloc().state()) &&
                   !floor.tiles().isEmpty() && floor.tiles().first()->isVisible();
        });
    }

    // Taps the tab of `area` and waits for its tiles.
    void chooseArea(mobile::OutletScreen &floor, const QString &area)
    {
        // `area` is the tag number, not the name: "4" finds the tab "area_4", the Patio.
        for (QPushButton *tab : floor.areaTables()->tabs()) {
            if (tab->objectName() == QStringLiteral("area_") + area) {
                // Swiped into view first, as staff do.
                floor.areaTables()->ensureWidgetVisible(tab);
                pumpEvents(5);
                click(tab);
            }
        }
        // The area is waited for first, because the tiles of the area being left would satisfy
        // waitForTiles at once.
        EXPECT_TRUE(waitUntil([&] { return floor.currentAreaKey() == area; }));
        EXPECT_TRUE(waitForTiles(floor));
    }

    // A code without a tile marks the test as failed and gives null, but does not stop it.
    mobile::TableX *tile(mobile::OutletScreen &floor, const QString &code)
    {
        for (mobile::TableX *t : floor.tiles()) {
            if (t->objectName() == QStringLiteral("table_") + code)
                return t;
        }
        ADD_FAILURE() << "no tile " << code.toStdString();
        return nullptr;
    }

    // Holds the press on `widget` until the long-press menu is open (the menu then takes the
    // pointer).
    QMenu *longPress(mobile::OutletScreen &floor, QWidget *widget)
    {
        // Only the press is sent. A release would turn the hold into a tap.
        sendMouse(widget, QEvent::MouseButtonPress, widget->rect().center(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return floor.longPressMenu() != nullptr; }));
        pumpEvents(10);
        return floor.longPressMenu();
    }

    // Goes second by second with the event loop running in between, so a countdown sees each
    // second by itself. With the interval of 3, tick(3) covers one interval in three steps of
    // 1,000 ms.
    void tick(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1000);
            pumpEvents(5);
        }
    }

    // Counts from the start of the server, so tests compare the number before and after a step.
    size_t tableLoads() { return count("GET", "/api/pos/tables/"); }

    // Both the bloc's state and the text on the grid must tell of the failure, so a failure that
    // is not shown does not pass.
    bool showsFailure(mobile::OutletScreen &floor)
    {
        return holds_alternative<TableLoadingFailure>(floor.tableBloc().state()) &&
               floor.gridMessage() == brevane::tr(QStringLiteral("clientError.tableLoadFailed"));
    }

    ManualClock clock;
    // The openings in the order they were asked for.
    std::vector<OpenedOrder> opened;
};

} // namespace brevane::test
