/*
 * Runs the real handheld window against a store server, receipt printer and camera that the test
 * controls. The constructor puts the peers, the storage box and the server's data in place; a test
 * then calls one of the start methods before it taps anything. Taps first look up or wait for
 * their widget, then send mouse events and pump the event loop so that handlers and rebuilds can
 * run. Waits poll a condition up to a limit and report a miss as false or null, which the caller
 * has to check. The server helpers read the data again on each call, so a result is a snapshot.
 */
#include "tests/integration/handheld_day/handheld_day_rig.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/core/preference_keys.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "app/view_mobile/screens/setting/setting_screen.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/support/another_terminal.h"
#include "tests/support/store_server/order_state.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QScrollArea>
#include <QStyleHints>
#include <QTabBar>

namespace brevane::test {

HandheldDay::HandheldDay()
{
    // Checked before the storage box and the camera factory are set: a throwing constructor gets
    // no destructor call, so nothing process-wide is left behind by this class.
    if (!printer.start())
        throw std::runtime_error("the printer simulator cannot listen");
    // The persisted-state box of the holders, as the start-up opens it.
    HydratedStorage::open(AppPaths::documentsDir());
    // The scanner that asks for a source owns it; `camera` only watches the latest one and turns
    // null by itself when the scanner destroys it.
    QrFrameSource::setFactory([this] {
        auto source = std::make_unique<FedFrameSource>();
        camera = source.get();
        return std::unique_ptr<QrFrameSource>(std::move(source));
    });
    // The shift of POS 01 is open; no order is taken yet today.
    server.data().update("pos", [](Json &list) {
        for (Json &record : list) {
            if (record.value("pos_no", "") == "01")
                record["pos_status"] = "Opened";
        }
        return 0;
    });
    server.data().updateAll([](Json &documents) {
        order_state::startEmptyDay(documents);
        return 0;
    });
}

HandheldDay::~HandheldDay()
{
    // The handheld goes down first, while the storage box and the camera factory still exist. The
    // factory captures this rig, so it must be cleared before the rig is gone, and the printer
    // fields live in a singleton that the next test would otherwise inherit.
    stop();
    QrFrameSource::setFactory({});
    HydratedStorage::closeBox();
    AppData::instance().printerType.reset();
    AppData::instance().printerInformation.reset();
}

// The ASSERT macros return from this helper only, so a test that must not go on after a failed
// start checks HasFatalFailure() itself.
void HandheldDay::startUnconfigured()
{
    start();
    frame->pushMessaging()->setApplicationActive(true);
    ASSERT_TRUE(waitForOnly<mobile::SettingScreen>());
    // The start-up asks for the store's features before any store number is stored; the server
    // refuses and the shell shows its one alert, through the error stream a turn or more after
    // the refusal: it is closed once it has come.
    ASSERT_TRUE(waitUntil([&] {
        const auto asked = server.requests().last("GET", "/pos/features/");
        return asked && asked->status != 0 && !openDialogs().isEmpty();
    }));
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    pumpEvents(20);
}

void HandheldDay::storePrinter()
{
    // Written twice on purpose: the preferences are what a start-up finds stored, while AppData is
    // the copy in memory. Each save is awaited so that it is complete before the handheld starts.
    awaitTask(SharedPreferencesData::save(PreferenceKeys::PRINTER_TYPE, QStringLiteral("0")));
    awaitTask(SharedPreferencesData::save(PreferenceKeys::PRINTER_INFORMATION, printer.address()));
    AppData::instance().printerType = QStringLiteral("0");
    AppData::instance().printerInformation = printer.address();
}

void HandheldDay::startSignedIn(const QString &password, const std::string &staffCode)
{
    // Everything stored has to be in place before start(), because the start-up decides from it
    // whether the top screen or the set-up screen opens.
    storeConnection();
    storePrinter();
    storeSignIn(password, staffCode);
    start();
    frame->pushMessaging()->setApplicationActive(true);
    ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
    // The top screen can show before its data has arrived. Without this wait a test could tap
    // while the features or the POS are still unread.
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<AppFeatureFetchSuccess>(
                   mobile::App::instance().appFeatureBloc().state()) &&
               mobile::App::instance().posBloc().hasFetchedPos();
    }));
    pumpEvents(20);
}

QString HandheldDay::topRoute()
{
    const QStringList routes = navigator().routeStack();
    return routes.isEmpty() ? QString() : routes.last();
}

bool HandheldDay::waitForRoute(const QString &route, int timeoutMs)
{
    // Only the top of the stack counts: a route that lies under another page does not end the
    // wait.
    const bool reached = waitUntil([&] { return topRoute() == route; }, timeoutMs);
    pumpEvents(20);
    return reached;
}

bool HandheldDay::tap(const QString &name, int timeoutMs)
{
    // A widget that is rebuilt between two looks is not steady, so the tap does not land on one
    // about to be replaced.
    QWidget *target = waitForSteadyWidget(
        name, [](QWidget *widget) { return widget->isEnabled(); }, timeoutMs);
    if (!target)
        return false;
    tap(target);
    return true;
}

void HandheldDay::tap(QWidget *widget)
{
    // The click may close the page that holds `widget`, so the pointer is not used after it.
    click(widget);
    pumpEvents(20);
}

void HandheldDay::longPress(QWidget *widget)
{
    const QPoint at = widget->rect().center();
    // The event loop runs while the button is down, and a press-and-hold handler may delete the
    // widget; the release is then left out.
    QPointer<QWidget> guard(widget);
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    QElapsedTimer held;
    held.start();
    // The margin of 100 ms puts the hold clearly past the platform's limit: an interval of 800 ms
    // gives a hold of 900 ms.
    const int holdMs = QGuiApplication::styleHints()->mousePressAndHoldInterval() + 100;
    while (held.elapsed() < holdMs)
        pumpEvents(10);
    if (guard)
        sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    pumpEvents(20);
}

void HandheldDay::swipe(QWidget *widget, int dx)
{
    const QPoint from(widget->width() / 2, widget->height() / 2);
    QPointer<QWidget> guard(widget);
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Multiplying before dividing makes the last move land exactly on `dx`: for 100 the offsets
    // are 16, 33, 50, 66, 83 and 100, whereas adding 100 / 6 six times would end at 96. A handler
    // may delete the widget on the way, which ends the loop.
    for (int step = 1; step <= 6 && guard; ++step)
        sendMouse(widget, QEvent::MouseMove, from + QPoint(dx * step / 6, 0), Qt::LeftButton);
    if (guard)
        sendMouse(widget, QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
    pumpEvents(20);
}

mobile::FunctionTile *HandheldDay::topTile(const QString &route)
{
    for (auto *tile : shown<mobile::FunctionTile>()) {
        if (tile->entry().route == route)
            return tile;
    }
    return nullptr;
}

bool HandheldDay::tapTopTile(const QString &route, int timeoutMs)
{
    mobile::FunctionTile *tile = nullptr;
    // The tile is assigned inside the condition, so the one tapped comes from the last poll and
    // not from a menu that has since been rebuilt.
    if (!waitUntil([&] { return (tile = topTile(route)) != nullptr; }, timeoutMs))
        return false;
    tap(tile);
    return true;
}

void HandheldDay::type(QWidget *field, const QString &text)
{
    // The field is not cleared first; a caller that wants to replace its text has to empty it.
    click(field);
    field->setFocus();
    keyClicks(field, text);
    pumpEvents(10);
}

QWidget *HandheldDay::waitForTappable(const std::function<QWidget *()> &current, int timeoutMs)
{
    return waitForSteady(
        [&]() -> QWidget * {
            // `current` is asked again at every poll and may return null while a panel is being
            // rebuilt. A disabled widget counts as absent.
            QWidget *now = current();
            return tappable(now) && now->isEnabled() ? now : nullptr;
        },
        timeoutMs);
}

void HandheldDay::bringIntoView(QWidget *widget)
{
    // Stops at the first scroll area found going up, so an outer one around it stays where it is.
    // Without a scroll area nothing happens.
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            scroll->ensureWidgetVisible(widget, 0, 0);
            return;
        }
    }
}

bool HandheldDay::tapPromotion(mobile::PromotionList *list, const QString &code, int timeoutMs)
{
    // The event loop runs during each wait and may destroy the grid, hence the guarded pointer.
    // Each of the three waits has the full limit, so a failing call can take up to three times
    // `timeoutMs`.
    QPointer<mobile::PromotionList> grid(list);
    // Gives the first tab that holds the code, or -1 when none does or the grid is gone. Tab 0 is
    // a valid answer, so callers test for >= 0.
    const auto tabOf = [&] {
        for (int tab = 0; grid && tab < grid->tabBar()->count(); ++tab) {
            for (mobile::PromotionButton *button : grid->buttonsOf(tab)) {
                if (button->promotion().code == code)
                    return tab;
            }
        }
        return -1;
    };
    int tab = -1;
    if (!waitUntil([&] { return (tab = tabOf()) >= 0; }, timeoutMs))
        return false;
    if (grid->currentTab() != tab) {
        bringIntoView(grid->tabBar());
        // Tabs are not widgets of their own, so the click goes to the tab's rectangle inside the
        // bar.
        click(grid->tabBar(), grid->tabBar()->tabRect(tab).center());
        // Compared with a fresh tabOf(), since a rebuild may have moved the promotion to another
        // index than the one clicked.
        if (!waitUntil([&] { return grid && grid->currentTab() == tabOf(); }, timeoutMs))
            return false;
    }
    QWidget *button = waitForTappable(
        [&]() -> QWidget * {
            if (!grid)
                return nullptr;
            for (mobile::PromotionButton *button : grid->buttonsOf(grid->currentTab())) {
                if (button->promotion().code == code)
                    return button;
            }
            return nullptr;
        },
        timeoutMs);
    if (!button)
        return false;
    bringIntoView(button);
    tap(button);
    return true;
}

QString HandheldDay::dialogText(QDialog *dialog)
{
    QStringList texts;
    if (!dialog)
        return QString();
    // The handheld's messages are text elements; titles and small captions may be labels.
    for (TextElement *text : dialog->findChildren<TextElement *>()) {
        // Visibility is judged relative to the dialog, so text on a hidden panel is left out even
        // though it is still a child.
        if (text->isVisibleTo(dialog) && !text->text().isEmpty())
            texts << text->text();
    }
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->isVisibleTo(dialog) && !label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QLatin1Char('\n'));
}

QStringList HandheldDay::dialogTexts()
{
    QStringList texts;
    for (QDialog *dialog : openDialogs())
        texts << dialogText(dialog);
    return texts;
}

QDialog *HandheldDay::waitForDialog(const QString &text, int timeoutMs)
{
    QDialog *found = nullptr;
    waitUntil(
        [&] {
            // The loop runs on after a match, so the newest of several matching dialogs is
            // returned. An empty `text` matches any open dialog.
            for (QDialog *dialog : openDialogs()) {
                if (dialogText(dialog).contains(text))
                    found = dialog;
            }
            return found != nullptr;
        },
        timeoutMs);
    pumpEvents(20);
    return found;
}

void HandheldDay::dismissDialogs(const QString &buttonName)
{
    // One button is pressed per round and the list is read again, since a press may close, delete
    // or open dialogs. Ten rounds bound the loop when a press leaves its dialog open.
    for (int guard = 0; guard < 10; ++guard) {
        QWidget *button = nullptr;
        const QList<QDialog *> open = openDialogs();
        for (auto it = open.rbegin(); it != open.rend() && !button; ++it)
            button = (*it)->findChild<QWidget *>(buttonName);
        if (!button)
            return;
        click(button);
        pumpEvents(20);
    }
}

void HandheldDay::shot(const QString &name)
{
    pumpEvents(50);
    const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
    if (dir.isEmpty() || !frame)
        return;
    QDir().mkpath(dir);
    QImage image = frame->grab().toImage();
    // A dialog that is a window of its own is drawn where it stands over the frame; the overlays
    // drawn inside the window are in the grab already.
    QPainter painter(&image);
    for (QDialog *dialog : openDialogs()) {
        // The difference of the two global origins is the dialog's place in the picture: a frame
        // at (100, 50) and a dialog at (120, 250) give (20, 200).
        if (dialog->isWindow())
            dialog->render(&painter, dialog->mapToGlobal(QPoint()) - frame->mapToGlobal(QPoint()),
                           QRegion(), QWidget::DrawChildren);
    }
    painter.end();
    EXPECT_TRUE(image.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

bool HandheldDay::showCode(const QString &text)
{
    if (!waitUntil([&] { return camera && camera->isStarted(); }))
        return false;
    const QImage picture = qrCodeImage(text, 6);
    // Held up until the scanner has read it and stopped its camera.
    return waitUntil([&] {
        // Looked at before and after the feed, because pumping can stop the camera or destroy it.
        // A vanished camera counts as read: the scanner has closed with it.
        if (!camera || !camera->isStarted())
            return true;
        camera->feed(picture);
        pumpEvents(20);
        return !camera || !camera->isStarted();
    });
}

Json HandheldDay::serverOrders()
{
    const Json orders = server.data().get("orders");
    // An absent list becomes an empty array, so callers can loop over it without a check.
    return orders.is_null() ? Json::array() : orders;
}

Json HandheldDay::serverOrder(const Json &id)
{
    for (const Json &order : serverOrders()) {
        if (order.contains("id") && order["id"] == id)
            return order;
    }
    return Json();
}

Json HandheldDay::openOrderOn(const std::string &tableName)
{
    for (const Json &order : serverOrders()) {
        // A flag that is absent counts as false, so an order without `is_paid` and `is_deleted` is
        // still open.
        if (order.value("table_name", "") == tableName && !order.value("is_paid", false) &&
            !order.value("is_deleted", false))
            return order;
    }
    return Json();
}

Json HandheldDay::serverReceipts()
{
    const Json receipts = server.data().get("receipts");
    return receipts.is_null() ? Json::array() : receipts;
}

Json HandheldDay::serverGet(const QString &pathAndQuery)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(server.baseUrl() + QStringLiteral("/api") + pathAndQuery));
    request.setRawHeader("Authorization",
                         "Bearer " + QByteArray::fromStdString(server.issueToken("S01")));
    QNetworkReply *reply = manager.get(request);
    waitUntil([reply] { return reply->isFinished(); });
    Json body;
    if (reply->isFinished() &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
        body = Json::parse(reply->readAll().toStdString(), nullptr, false);
    delete reply;
    return body.is_discarded() ? Json() : body;
}

} // namespace brevane::test

// --- the kitchen as a peer, taps under the snack bars --------------------------------

#include "app/widgets/notifications/banner_notifications.h"
#include "app/widgets/snack_bar.h"

namespace brevane::test {

Json HandheldDay::kitchenMarks(const QString &menuCode, const std::string &action,
                               const std::string &tableCode)
{
    const Json listed =
        serverGet(QStringLiteral("/pos/order/status-menu-list/?status_list=&table_code_list=") +
                  QString::fromStdString(tableCode));
    if (!listed.is_object())
        return Json();
    Json line;
    // The last row with this menu code wins. The whole row is posted back as the server listed it,
    // with only the action added.
    for (const Json &row : listed.value("status_menu_list", Json::array())) {
        if (row["info"].value("menu_code", "") == menuCode.toStdString())
            line = row;
    }
    if (line.is_null())
        return Json();
    return kitchenPost({{"action", action}, {"status_menu", line}});
}

Json HandheldDay::kitchenPost(const Json &body)
{
    return askServerAs("S01", "POST", QStringLiteral("/api/pos/order/update-status-menu/"), body)
        .value_or(Json());
}

std::optional<Json> HandheldDay::askServerAs(const char *staff, const QByteArray &verb,
                                             const QString &path, const Json &body)
{
    // The qualification picks the free function; the plain name would find this member first.
    return test::askServerAs(server, staff, verb, path, body);
}

bool HandheldDay::tapUncovered(QWidget *widget, int timeoutMs)
{
    QPointer<QWidget> target(widget);
    // Both rectangles are taken in window coordinates, so widgets with different parents compare:
    // a button from y 700 to 748 is covered by a bar from 740 to 788. The target is used unchecked
    // here, so callers test it first.
    const auto covered = [&] {
        QWidget *window = target->window();
        const QRect area(target->mapTo(window, QPoint()), target->size());
        QList<QWidget *> messages;
        for (SnackBar *bar : window->findChildren<SnackBar *>())
            messages << bar;
        for (NotificationBanner *banner : window->findChildren<NotificationBanner *>())
            messages << banner;
        for (QWidget *message : std::as_const(messages)) {
            if (message->isVisible() &&
                QRect(message->mapTo(window, QPoint()), message->size()).intersects(area))
                return true;
        }
        return false;
    };
    // The target is tested for a null argument, then in the wait, which ends early if it is
    // deleted, and once more because that early end also counts as success.
    if (!target || !waitUntil([&] { return !target || !covered(); }, timeoutMs) || !target)
        return false;
    tap(target.data());
    return true;
}

bool HandheldDay::tapUncovered(const QString &name, int timeoutMs)
{
    QWidget *target = nullptr;
    // The search and the wait for the cover to go each have the full limit.
    if (!waitUntil(
            [&] {
                target = find(name);
                return target && target->isEnabled();
            },
            timeoutMs))
        return false;
    return tapUncovered(target, timeoutMs);
}

} // namespace brevane::test
