#pragma once

#include "app/core/clock.h"
#include "app/core/file_reader.h"
#include "app/printing/receipt_config.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/order/orders_screen.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/view_desktop/screens/table/table_cell.h"
#include "app/view_desktop/screens/table/tables_screen.h"
#include "app/view_desktop/screens/top/top_screen.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/app_view.h"
#include "app/view_desktop/shell/desktop_app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"
#include "tests/support/input_events.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/second_display_simulator.h"
#include "tests/support/shown_widgets.h"
#include "tests/support/signin_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace brevane::test {

// The limit of every wait of the day. A wait ends as soon as its condition holds; the limit
// allows for sanitizers on a loaded machine, where one step can take many times as long.
inline constexpr int kDayWaitMs = 30000;

// What a settle at POS 01 (the store's primary POS) prints: its settle report and the store's,
// each followed by its slip of deleted items. A step that settles waits for all four, so that no
// printout of its day is still on its way when the next day's printer takes its place.
inline constexpr int kSettlePrintouts = 4;

// The desktop application as it runs at a till: its window, shell and route table in a 1280x720
// window, against the stand-in store server of the demo restaurant (POS 01), a network receipt
// printer and a customer display, all on loopback. The tests only click, tap and type.
class RestaurantDay : public ::testing::Test
{
protected:
    // The morning before the shift opens, or (shiftOpen) the middle of a day whose shift is open.
    // With `demoAsServed` the store is the demo restaurant as the demo program serves it on the
    // clock's day (POS 01 closed its last day with its receipts, POS 02 trading since the morning).
    // `beforeStart` runs once the store server holds the day and before the application starts
    // (a server that does not answer yet, say).
    explicit RestaurantDay(bool shiftOpen = false, bool demoAsServed = false,
                           const std::function<void(StoreServer &)> &beforeStart = {});
    ~RestaurantDay() override;

    // Waits for `done` with the day's limit (hides the test support's shorter default).
    static bool waitUntil(const std::function<bool()> &done, int timeoutMs = kDayWaitMs)
    {
        return brevane::test::waitUntil(done, timeoutMs);
    }

    Navigator *navigator() const { return app->appView()->navigator(); }
    QString topRoute() const { return navigator()->routeStack().value(navigator()->depth() - 1); }
    // Waits until the page on top is the page of `route`.
    bool waitForRoute(const QString &route, int timeoutMs = kDayWaitMs);
    template <class T> T *page() const { return qobject_cast<T *>(navigator()->currentPage()); }

    // The shown widgets of type T named `name` in every window of the application, dialogs
    // included: the last shown one (the one on top) first.
    template <class T = QWidget> static QList<T *> shown(const QString &name = QString())
    {
        return shownWidgets<T>(name);
    }
    template <class T = QWidget> static T *find(const QString &name)
    {
        return shownWidget<T>(name);
    }
    // Waits for a shown widget named `name` and taps it; false when none showed up.
    static bool tap(const QString &name, int timeoutMs = kDayWaitMs);
    // Waits until no animation of any window runs (a page turning, a panel sliding in).
    static bool waitForAnimations(int timeoutMs = kDayWaitMs);
    // Whether the receipt list shows its grid and the row of that check number in it.
    static bool showsReceiptRow(qint64 checkNumber);
    // Waits for the receipt list to show the row of that check number, scrolls it into view and
    // taps it; false when it did not show up.
    static bool tapReceiptRow(qint64 checkNumber, int timeoutMs = kDayWaitMs);
    // The alert, confirmation or notice on top, or null.
    static QDialog *topDialog();
    static QString dialogText(QDialog *dialog);
    // The texts of every open alert and notice.
    static QStringList dialogTexts();
    // Types a staff password into the password dialog that opens and confirms it by its keys.
    static bool enterPassword(const QString &password);

    // Saves the window as <BREVANE_SHOTS_DIR>/<name>.png when the variable is set.
    void shot(const QString &name);
    // Moves the application clock on second by second, letting the event loop run in between.
    void tick(int seconds);

    // The floor's cell of the table shown under this name, or null.
    static TableCell *cellOf(const QString &tableName);
    // Taps the table of this name on the floor and waits for its order screen to show the order
    // with `lines` lines (any number when negative) and the catalog.
    OrdersScreen *openTable(const QString &tableName, qsizetype lines);
    // Opens a free table for `guests` through the guest dialog and waits for its order screen.
    OrdersScreen *openFreeTable(const QString &tableName, int guests);
    // Taps the catalog's category at `index`, then the product, and waits for the line it adds.
    bool addProduct(OrdersScreen *screen, int category, const QString &code);
    // With the shift already open: the cashier signs in on the top screen and walks to the floor.
    bool cashierToTheFloor();
    // Taps the close or OK button of every open alert, newest first.
    static void dismissAlerts();
    QString signedInCode() { return terminal.signedInCode(); }

    Json serverPos();
    Json serverOrders();
    Json serverReceipts();
    // The store server's answer to a GET of `pathAndQuery` (below "/api") by a signed-in manager;
    // null when it did not answer 200.
    Json serverGet(const QString &pathAndQuery);
    // The bytes the till sends the printer for this document: the job a print of it gives.
    static QByteArray printedAs(std::unique_ptr<QWidget> document);

    SignInTerminal terminal;
    ScopedSettings &settings = terminal.settings;
    AuthenticationRepository frameRepository;
    PrinterSimulator printer;
    SecondDisplaySimulator display;
    ManualClock clock{QDateTime(QDate(2026, 1, 15), QTime(11, 0, 0))};
    std::unique_ptr<DesktopApp> app;
};

} // namespace brevane::test
