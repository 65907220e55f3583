#pragma once

#include "app/bloc/hydrated_storage.h"
#include "app/core/app_paths.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"
#include "tests/support/code_frames.h"
#include "tests/support/fed_frame_source.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/shown_widgets.h"

#include <QLabel>
#include <QPointer>

#include <functional>
#include <optional>

namespace brevane::mobile {
class FunctionTile;
class PromotionList;
} // namespace brevane::mobile

namespace brevane::test {

// The limit of every wait of the handheld day. A wait ends as soon as its condition holds; the
// limit allows for sanitizers on a loaded machine.
inline constexpr int kHandheldDayWaitMs = 30000;

// The handheld as a waiter carries it: the real handheld frame (`MobileApp`: its shell, route
// table, holders, repositories, `ApiClient`, push messaging and document store clients) in a
// 390x844 window, against the stand-in store server of the demo restaurant with its push broker
// and document store, a network receipt printer and a camera that sees the QR pictures the test
// holds up, all on loopback. The shift of POS 01 is open and no order is taken yet. The tests only
// tap, press, swipe and type on what the screens draw.
class HandheldDay : public HandheldShell
{
protected:
    HandheldDay();
    ~HandheldDay() override;

    // Waits for `done` with the day's limit (hides the shorter default of the test support).
    static bool waitUntil(const std::function<bool()> &done, int timeoutMs = kHandheldDayWaitMs)
    {
        return brevane::test::waitUntil(done, timeoutMs);
    }

    // --- Starting the handheld ---
    // Starts the handheld with nothing stored: the set-up screen shows (the start-up's one alert
    // about the store features it cannot ask yet is closed).
    void startUnconfigured();
    // The connection, the printer and the sign-in of `password`'s owner stored as a finished
    // set-up and sign-in leave them; starts the handheld and waits for the top screen with the
    // POS and the features read.
    void startSignedIn(const QString &password = QStringLiteral("4444"),
                       const std::string &staffCode = "S04");
    // The printer stored as the configuration page stores it (the simulator's address).
    void storePrinter();
    // The address of the stand-in server as staff type it on the set-up screen.
    QString hostAddress() const { return server.baseUrl() + QStringLiteral("/api"); }

    // --- What the waiter sees ---
    // The route of the page on top ("" when it was pushed without a route).
    QString topRoute();
    bool waitForRoute(const QString &route, int timeoutMs = kHandheldDayWaitMs);
    // Waits until the page on top is a `Page` and returns it (null after the limit).
    template <class Page> Page *waitForPage(int timeoutMs = kHandheldDayWaitMs)
    {
        Page *found = nullptr;
        waitUntil([&] { return (found = pageAs<Page>()) != nullptr; }, timeoutMs);
        pumpEvents(20);
        return found;
    }
    // The shown widgets of type T named `name` (any name when empty) in every window, dialogs
    // included: the last shown one (the one on top) first.
    template <class T = QWidget> static QList<T *> shown(const QString &name = QString())
    {
        return shownWidgets<T>(name);
    }
    template <class T = QWidget> static T *find(const QString &name)
    {
        return shownWidget<T>(name);
    }
    // Waits for a shown, enabled widget named `name` that stays the same over an event-loop turn
    // (panels are rebuilt once per turn) and taps it; false when none showed up.
    static bool tap(const QString &name, int timeoutMs = kHandheldDayWaitMs);
    // Taps `widget` (at its centre) and lets the event loop run.
    static void tap(QWidget *widget);
    // A press held past the platform's press-and-hold time, then released without moving.
    static void longPress(QWidget *widget);
    // A horizontal swipe across `widget` by `dx` pixels (negative: to the left).
    static void swipe(QWidget *widget, int dx);
    // The shown tile of the top screen's menu that opens `route` (null when none shows), and a tap
    // on it once it shows; false when it never did.
    static mobile::FunctionTile *topTile(const QString &route);
    static bool tapTopTile(const QString &route, int timeoutMs = kHandheldDayWaitMs);
    // Types `text` into `field` as keys, after giving it the focus by a tap.
    static void type(QWidget *field, const QString &text);
    // Waits until `current` names a widget that shows with a size, is enabled and stays the same
    // over a turn (a panel built again hands a new one), as a finger waits for it; null when none
    // did.
    static QWidget *waitForTappable(const std::function<QWidget *()> &current,
                                    int timeoutMs = kHandheldDayWaitMs);
    // Scrolls the nearest scroll area around `widget` (as a finger would) until it is in view.
    static void bringIntoView(QWidget *widget);
    // Taps the button of the promotion `code` in a tab grid of promotions, as a waiter does: waits
    // for a tab to hold it (the grid fills when its list has been read), taps that tab when
    // another one shows, then taps the button once it shows there, enabled, and stays the same
    // over a turn (the grid is built again with every change of the order); false when it never
    // did.
    static bool tapPromotion(mobile::PromotionList *list, const QString &code,
                             int timeoutMs = kHandheldDayWaitMs);

    // The dialogs open now, oldest first, and their texts (every shown text element, then every
    // shown label, joined by "\n").
    static QList<QDialog *> dialogs() { return openDialogs(); }
    static QString dialogText(QDialog *dialog);
    static QStringList dialogTexts();
    // Waits until a dialog is open whose text contains `text`; returns it (null after the limit).
    static QDialog *waitForDialog(const QString &text, int timeoutMs = kHandheldDayWaitMs);
    // Presses the button named `buttonName` ("action.ok", "action.close", ...) of every open
    // dialog that has one, newest first.
    static void dismissDialogs(const QString &buttonName = QStringLiteral("action.ok"));

    // Saves the handheld window with its open dialogs as <BREVANE_SHOTS_DIR>/<name>.png when the
    // variable is set.
    void shot(const QString &name);

    // --- Peers ---
    // Holds a QR code of `text` up to the camera until the open scanner has read a code it takes
    // and stopped its camera; false when no camera was started or it never stopped.
    bool showCode(const QString &text);
    Json serverOrders();
    // The server's order of this id, or null.
    Json serverOrder(const Json &id);
    // The order the server holds open (neither paid nor deleted) on the table of this name, or
    // null.
    Json openOrderOn(const std::string &tableName);
    Json serverReceipts();
    // The store server's answer to a GET of `pathAndQuery` (below "/api") by a signed-in manager;
    // null when it did not answer 200.
    Json serverGet(const QString &pathAndQuery);

    PrinterSimulator printer;
    QPointer<FedFrameSource> camera;

    // --- the receipt of the day's payment ---
    // The golden picture (under tests/integration/handheld_day/golden/) the receipt printed at
    // the payment is compared with: the whole day's receipt, unless a test that reaches the
    // payment with another order names its own.
    QString receiptGolden = QStringLiteral("day_receipt.png");

    // --- the kitchen as a peer ---
    // The stand-in kitchen changes the cooking status of the line of `menuCode` on the day's
    // table (`action`: "cook", "serve", ...), as a kitchen screen posts it: the server answers
    // and pushes the change to the table's topic. Returns the changed line (null when the
    // server refused or no such line is listed).
    Json kitchenMarks(const QString &menuCode, const std::string &action,
                      const std::string &tableCode = "H01");
    // Posts `body` to the kitchen's status route as a kitchen screen does; the server's answer, or
    // null when it did not answer 200.
    Json kitchenPost(const Json &body);
    // `verb` with `body` to `path` (below the server's address, "/api/..."), straight to the store
    // server as another terminal signed in as `staff` sends it: the reply's JSON (null when it is
    // not JSON) when the server answered 200, none otherwise.
    std::optional<Json> askServerAs(const char *staff, const QByteArray &verb, const QString &path,
                                    const Json &body);
    // Waits until no snack bar or notification banner lies over the widget (as a waiter waits
    // for the message over a button to go before tapping it), then taps it as tap() does; false
    // when none showed up or it stayed covered.
    static bool tapUncovered(const QString &name, int timeoutMs = kHandheldDayWaitMs);
    static bool tapUncovered(QWidget *widget, int timeoutMs = kHandheldDayWaitMs);
    // Waits with the day's limit until `Page` is alone on the stack (the sign-in routing's
    // result).
    template <class Page> bool waitForOnlyPage(int timeoutMs = kHandheldDayWaitMs)
    {
        const bool reached = waitUntil(
            [&] { return navigator().depth() == 1 && pageAs<Page>() != nullptr; }, timeoutMs);
        pumpEvents(20);
        return reached;
    }
};

} // namespace brevane::test
