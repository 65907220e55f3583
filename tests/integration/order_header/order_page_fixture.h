#pragma once

// A signed-in desktop terminal in a 1280x720 window on the stand-in store server, with the holders
// the order screen gives its header and option wizard: an order opened on a free table and
// loaded, the guest keypad, the catalog and the sold-out mode.

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/customer/customer_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/file_reader.h"
#include "app/domain/pos.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"
#include "tests/support/input_events.h"
#include "tests/support/signin_test_support.h"

#include <QDir>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brevane::test {

class OrderPageTest : public ::testing::Test
{
protected:
    OrderPageTest()
    {
        terminal.signIn(QStringLiteral("1111"));
        window.resize(1280, 720);
        // The navigator on the left half, the elements under test in a column on the right, as
        // the order screen places its header.
        auto *central = new QWidget(&window);
        auto *row = new QHBoxLayout(central);
        row->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(RouteGenerator::table(), central);
        row->addWidget(navigator, 1);
        column = new QWidget(central);
        column->setObjectName(QStringLiteral("orderTestColumn"));
        column->setFixedWidth(640);
        columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(8, 8, 8, 8);
        columnLayout->addStretch();
        row->addWidget(column);
        window.setCentralWidget(central);
        WindowHelper::setWindow(&window);
        window.show();
        navigator->pushNamed(Routes::top);
        pumpEvents(20);
        customers = makeBloc<CustomerBloc>();
        tableOrder = makeBloc<TableOrderBloc>(customers.get(),
                                              Pos::fromJson(terminal.server.data().get("pos")[0]));
        guestKeyboard = makeBloc<KeyboardBloc>(qint64(0), 3);
        actions = makeBloc<OrderActionButtonBloc>();
    }
    ~OrderPageTest() override
    {
        navigator->popUntil(Navigator::withName(Routes::top));
        if (Navigator *n = navigator)
            n->closeAllDialogs();
        pumpEvents(20);
        catalog.reset();
        actions.reset();
        guestKeyboard.reset();
        tableOrder.reset();
        customers.reset();
        WindowHelper::setWindow(nullptr);
    }

    // Places `element` at the top of the right column (the column takes it).
    template <class W> W *place(W *element)
    {
        columnLayout->insertWidget(0, element);
        pumpEvents(20);
        return element;
    }

    // Adds the event and waits until every handler of the holder has returned.
    template <class B, class E> static void run(B &bloc, E event)
    {
        bloc.add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; }));
        pumpEvents(0);
    }

    // Opens the free table and loads its (empty) order.
    void openOrderOn(const char *code)
    {
        Table table;
        table.id = Json(code);
        table.name = QString::fromLatin1(code);
        run(*tableOrder, OpenTableRequested{{table}, 2, std::nullopt, true});
        ASSERT_TRUE(tableOrder->currentTable());
        run(*tableOrder,
            InitialOrderItemsRequested{tableOrder->currentTable(), false, std::nullopt, {}});
        ASSERT_TRUE(tableOrder->order());
    }

    // The dialog shown last over the window, if any.
    QDialog *topDialog() const
    {
        const QList<QDialog *> dialogs = navigator->openDialogs();
        return dialogs.isEmpty() ? nullptr : dialogs.last();
    }

    // Saves a picture of the window when BREVANE_SHOTS_DIR is set.
    void shoot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir + QStringLiteral("/order_header"));
        pumpEvents(30);
        window.grab().save(dir + QStringLiteral("/order_header/") + name + QStringLiteral(".png"));
    }

    SignInTerminal terminal;
    ScopedSettings &settings = terminal.settings;
    QMainWindow window;
    QPointer<Navigator> navigator;
    BlocPtr<CustomerBloc> customers;
    BlocPtr<TableOrderBloc> tableOrder;
    BlocPtr<KeyboardBloc> guestKeyboard;
    BlocPtr<OrderActionButtonBloc> actions;
    BlocPtr<CatalogBloc> catalog;
    QWidget *column = nullptr;
    QVBoxLayout *columnLayout = nullptr;
};

} // namespace brevane::test
