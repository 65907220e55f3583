#pragma once

// The order screen's right-hand column on a page of a signed-in terminal: the order lines panel
// over the keypad panel, with the real holders against the stand-in store server, and the reason
// dialog opened the way the order screen opens it.

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/catalog/catalog_bloc.h"
#include "app/application/customer/customer_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/view_desktop/screens/order/bottom/bottom_group_widget.h"
#include "app/view_desktop/screens/order/lines/list_order_item_widget.h"
#include "app/view_desktop/screens/order/lines/order_item_name_widget.h"
#include "app/view_desktop/screens/order/lines/order_item_price_widget.h"
#include "app/view_desktop/screens/order/lines/order_item_quantity_widget.h"
#include "app/view_desktop/screens/order/lines/order_item_widget.h"
#include "app/view_desktop/screens/order/lines/order_reason_dialog.h"
#include "app/view_desktop/shell/app.h"
#include "app/widgets/window_helper.h"
#include "tests/support/input_events.h"
#include "tests/support/signin_test_support.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brevane::test {

class OrderLinesPage : public ::testing::Test
{
protected:
    OrderLinesPage()
    {
        App::instance().posBloc().add(GetPosInfo{});
        EXPECT_TRUE(waitUntil(
            [] { return holds_alternative<PosFetchSuccess>(App::instance().posBloc().state()); }));
        refetchFeatures();
        page.resize(1280, 720);
        WindowHelper::setWindow(&page);
    }
    ~OrderLinesPage() override
    {
        for (QDialog *dialog : page.findChildren<QDialog *>())
            delete dialog;
        delete list;
        delete bottom;
        WindowHelper::setWindow(nullptr);
    }

    static void refetchFeatures()
    {
        App::instance().appFeatureBloc().add(FetchAppFeature{});
        EXPECT_TRUE(waitUntil([] {
            return holds_alternative<AppFeatureFetchSuccess>(
                App::instance().appFeatureBloc().state());
        }));
        pumpEvents(0);
    }

    // The holders and the two panels; `order` is an order the holder starts with.
    void build(std::optional<Order> order = std::nullopt)
    {
        customers = makeBloc<CustomerBloc>();
        tableOrder = makeBloc<TableOrderBloc>(customers.get(), App::instance().posBloc().pos(),
                                              std::move(order));
        catalog = makeBloc<CatalogBloc>();
        keyboard = makeBloc<KeyboardBloc>(qint64(0), 3);
        QObject::connect(tableOrder.get(), &BlocBase::stateChanged, &page, [this] {
            if (const auto *ask = get_if<OpenDialogReasonMessageState>(&tableOrder->state()))
                openOrderReasonDialog(&page, tableOrder.get(), catalog.get(), *ask);
        });
        auto *row = new QHBoxLayout(&page);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(3);
        auto *column = new QVBoxLayout;
        list = new ListOrderItemWidget(tableOrder.get(), catalog.get());
        bottom = new BottomGroupWidget(tableOrder.get(), keyboard.get());
        column->addWidget(list, 1);
        column->addWidget(bottom);
        row->addLayout(column, 2);
        page.show();
        pumpEvents(0);
    }

    // The demo's order on T03: two lines sent at 11:45.
    void loadT03()
    {
        Table table;
        table.id = Json("T03");
        table.name = QStringLiteral("Terrace 3");
        tableOrder->add(
            InitialOrderItemsRequested{table, true, qint64(1), QStringLiteral("20260115")});
        ASSERT_TRUE(waitUntil(
            [this] { return holds_alternative<TableDetailLoadedSuccess>(tableOrder->state()); }));
        settle();
        ASSERT_EQ(list->rows().size(), 2);
    }
    // Waits until the holders have handled everything asked so far.
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] {
            return tableOrder->runningHandlers() == 0 && catalog->runningHandlers() == 0 &&
                   keyboard->runningHandlers() == 0;
        }));
        pumpEvents(0);
    }

    OrderItemWidget *row(int i) const { return list->rows().value(i); }
    void tapName(int i)
    {
        click(list->findChild<QWidget *>(QStringLiteral("order_item_%1_name").arg(i + 1)));
        settle();
    }
    // A tap on the row away from the name: on its price cell.
    void tapRow(int i)
    {
        click(row(i)->priceCell());
        settle();
    }
    // A tap on a control by its key, through its guard when it has one; `wait`: until the
    // holders are done with it.
    void tap(const char *key, bool wait = true)
    {
        QWidget *control = page.findChild<QWidget *>(QString::fromLatin1(key));
        ASSERT_NE(control, nullptr) << key;
        if (QWidget *area = control->findChild<QWidget *>(QStringLiteral("authorize_tap_area")))
            control = area;
        click(control);
        if (wait)
            settle();
    }
    void typeDigits(const QString &digits)
    {
        for (QChar d : digits)
            tap(QStringLiteral("caculatorButton_%1").arg(d).toLatin1().constData());
    }
    // A new line of a product of the demo catalog.
    void addProduct(const char *code, const char *name, double price)
    {
        auto product = std::make_shared<Product>();
        product->code = QString::fromLatin1(code);
        product->name = QString::fromLatin1(name);
        product->price = price;
        product->taxType = QStringLiteral("price_after_tax");
        product->display = true;
        tableOrder->add(AddProductToOrder{product, 1});
        settle();
    }
    QMenu *popup() const
    {
        return page.findChild<QMenu *>(QStringLiteral("resend_order_item_menu"));
    }
    QDialog *reasonDialog() const
    {
        return page.findChild<QDialog *>(QStringLiteral("reasonMessageDialog"));
    }
    size_t count(const char *method, const char *path)
    {
        return terminal.server.requests().count(method, path);
    }
    const OrderItem &holderLine(int i) const { return tableOrder->order()->items[i]; }

    SignInTerminal terminal;
    QWidget page;
    BlocPtr<CustomerBloc> customers;
    BlocPtr<TableOrderBloc> tableOrder;
    BlocPtr<CatalogBloc> catalog;
    BlocPtr<KeyboardBloc> keyboard;
    QPointer<ListOrderItemWidget> list;
    QPointer<BottomGroupWidget> bottom;
};

} // namespace brevane::test
