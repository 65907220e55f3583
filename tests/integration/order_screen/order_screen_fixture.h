/*
 * Sets up an order screen for a test and offers helpers to open it, act on it and read back its
 * lines, dialogs and requests. The constructor installs the clock and window for the whole
 * process, signs in and shows the top route; the destructor leaves the screen before it withdraws
 * them. Helpers that fail record a test failure but still return, so the test runs on.
 */
#pragma once

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/customer/customer_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/clock.h"
#include "app/core/file_reader.h"
#include "app/network/second_display_socket.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/order/orders_screen.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"
#include "tests/support/input_events.h"
#include "tests/support/signin_test_support.h"

#include "app/ui_kit/text_element.h"

#include <QLabel>
#include <QMainWindow>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace brevane::test {

// The order screen as the navigator shows it in a 1280x720 window against the stand-in store
// server, with a staff member signed in (S01, level 80, unless a test signs in another).
class OrderScreenFixture : public ::testing::Test
{
protected:
    OrderScreenFixture()
    {
        // Installed first, so signing in and building the screens already run on manual time.
        Clock::setInstance(&clock);
        terminal.signIn(QStringLiteral("1111"));
        settings.config([&](FileReader::Settings &s) { s.secondDisplay = false; });
        window.resize(1280, 720);
        navigator = new Navigator(RouteGenerator::table(), &window);
        // The window takes ownership of the navigator, so the fixture never deletes it.
        window.setCentralWidget(navigator);
        WindowHelper::setWindow(&window);
        window.show();
        navigator->pushNamed(Routes::top);
    }
    // Dialogs and the order screen go first, and pending events run, while the window and clock
    // are still installed. Both are members that die after this body, so the global pointers are
    // cleared last.
    ~OrderScreenFixture() override
    {
        OrdersScreen::setGuestDialog({});
        navigator->closeAllDialogs();
        navigator->popUntil(Navigator::withName(Routes::top));
        pumpEvents(20);
        WindowHelper::setWindow(nullptr);
        Clock::setInstance(nullptr);
    }

    // The floor's arguments for the tables of these codes.
    static QVariantMap floorArguments(const QStringList &codes, const QString &area = "2")
    {
        return {{"currentArea", area},      {"tables", codes},       {"backRoute", Routes::table},
                {"isFromOrderList", false}, {"openDate", QString()}, {"orderCode", 0}};
    }

    // Returns without waiting for any loading, for tests that need the screen while it is still
    // loading.
    OrdersScreen *open(const QVariant &arguments)
    {
        auto *screen = qobject_cast<OrdersScreen *>(navigator->pushNamed(Routes::order, arguments));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Opens T03 (an order of two sent lines) and waits for its lines and the catalog.
    OrdersScreen *openT03()
    {
        OrdersScreen *screen = open(floorArguments({"T03"}));
        EXPECT_TRUE(waitUntil([&] { return loaded(screen); }));
        pumpEvents(20);
        return screen;
    }
    static bool loaded(OrdersScreen *screen)
    {
        // The catalog not being in its fetching state is not enough, since that also holds for a
        // failed read; categories must be there as well.
        return screen->tableBloc().order() &&
               holds_alternative<TableDetailLoadedSuccess>(screen->tableBloc().state()) &&
               !screen->catalogBloc().categories().isEmpty() &&
               !holds_alternative<CatalogFetching>(screen->catalogBloc().state());
    }
    static const Product &catalogProduct(OrdersScreen *screen, const QString &code)
    {
        for (const Product &p : screen->catalogBloc().scanList()) {
            if (p.code == code)
                return p;
        }
        // A missing product fails the test, yet the caller still gets a valid reference, to one
        // shared empty product.
        static Product none;
        ADD_FAILURE() << "no product " << code.toStdString();
        return none;
    }
    static qsizetype lineCount(OrdersScreen *screen)
    {
        // No order gives -1, which keeps it apart from an order without lines.
        return screen->tableBloc().order() ? screen->tableBloc().order()->items.size() : -1;
    }
    // Taps a product and waits for the line it adds.
    static void addProduct(OrdersScreen *screen, const QString &code)
    {
        const qsizetype before = lineCount(screen);
        screen->onPressProduct(catalogProduct(screen, code));
        // Needs a product that adds a new line; one that only raises a quantity would run into the
        // time limit.
        EXPECT_TRUE(waitUntil([&] { return lineCount(screen) > before; })) << code.toStdString();
        pumpEvents(10);
    }
    // Counts from the start of the test. Paths here begin with /api, unlike those the tests give
    // to setFault.
    size_t requests(const std::string &method, const std::string &path)
    {
        return terminal.server.requests().count(method, path);
    }
    template <class T> T *child(OrdersScreen *screen, const QString &name)
    {
        T *found = screen->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // The texts of the alerts and notices open now, oldest first.
    static QStringList dialogTexts()
    {
        QStringList texts;
        for (QDialog *dialog : DialogService::contexts()) {
            // A dialog with neither of these texts is left out, so the list can be shorter than
            // the open dialogs.
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("dialogText")))
                texts << label->text();
            else if (auto *text =
                         dialog->findChild<TextElement *>(QStringLiteral("soldOutNoticeText")))
                texts << text->text();
        }
        return texts;
    }

    // Members die in reverse order, so the window and its widgets go before the terminal and the
    // clock. The settings reference must follow the terminal it points into.
    ManualClock clock;
    SignInTerminal terminal;
    ScopedSettings &settings = terminal.settings;
    QMainWindow window;
    Navigator *navigator = nullptr;
};

} // namespace brevane::test
