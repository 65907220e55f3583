/*
 * Walks one order screen through a long visit to T03 and stops at six points to grab a picture.
 * The fixture first enriches the order held by the test server, so the table already opens with an
 * option, a topping and a comment to show. The steps share one screen and one order and must keep
 * their sequence: the line counts waited for, and the line selected before the resend pop-up, come
 * from the steps before. When no folder is named, the walk and its checks still run and just the
 * pictures are skipped.
 */
#include "order_screen_fixture.h"

#include "app/view_desktop/screens/order/left_header/left_header_group_button_widget.h"
#include "app/view_desktop/screens/order/left_header/sold_out_button_widget.h"
#include "app/view_desktop/screens/order/topping/select_topping_dialog.h"
#include "app/widgets/buttons/gradient_button.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

using namespace brevane;
using namespace brevane::test;

namespace {

// Pictures of the order screen at 1280x720 for a person to look at, written only when
// BREVANE_SHOTS_DIR names a folder: an order with options, a topping, a comment, a held and a
// reduction line; the reason dialog; the option wizard; sold-out mode; the resend pop-up; the
// sold-out notice.
class OrderScreenShots : public OrderScreenFixture
{
protected:
    // Runs before the test body opens T03, so the screen loads the order as changed here.
    OrderScreenShots()
    {
        // Line 1 of T03 with a chosen option, a topping line and a kitchen comment.
        terminal.server.data().updateAll([](Json &documents) {
            // These are copies, so marking the option as selected further down leaves the catalog
            // itself as it was; the order is edited through references instead.
            Json pho = documents["catalog"][0]["classes"][0]["items"][0];
            Json size = pho["toppings"][0];
            Json large = size["items"][1];
            large["is_selected"] = true;
            large["quantity"] = 1;
            // The group is cut down to the one chosen item, so the order line carries the picked
            // size and not the whole choice.
            size["items"] = Json::array({large});
            Json comment = documents["comments"][0]["classes"][0]["items"][0];
            for (Json &order : documents["orders"]) {
                if (order["order_sequence"] != 1)
                    continue;
                Json &first = order["items"][0];
                first["nested_toppings"] = Json::array({size});
                // The topping starts as a copy of its parent line to inherit the fields not set
                // here. Its own options, toppings and comments are then emptied, or the egg would
                // repeat those of the pho.
                Json egg = first;
                egg["menu_code"] = "OP_EGG";
                egg["menu_name"] = "Poached egg";
                egg["quantity"] = 1;
                egg["price"] = 5000;
                egg["total_price"] = 5000;
                egg["nested_toppings"] = Json::array();
                egg["toppings"] = Json::array();
                egg["comments"] = Json::array();
                first["toppings"] = Json::array({egg});
                first["comments"] = Json::array({comment});
            }
            return 0;
        });
    }
    // Grabs the whole window after letting pending events draw. A pop-up menu is a window of its
    // own and is missing from that grab, so it is passed in and painted on top, its corner mapped
    // through screen coordinates to its place in the window.
    void save(const QString &name, QWidget *popup = nullptr)
    {
        const QString folder = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        pumpEvents(50);
        QPixmap picture = window.grab();
        // The painter lives in this inner block so that it has finished with the picture before
        // the picture is saved.
        if (popup) {
            QPainter painter(&picture);
            painter.drawPixmap(window.mapFromGlobal(popup->mapToGlobal(QPoint())), popup->grab());
        }
        EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
};

TEST_F(OrderScreenShots, OrderReasonDialogSoldOutModeAndResendPopUp)
{
    OrdersScreen *screen = openT03();
    const OrderItem &pho = screen->tableBloc().order()->items.first();
    EXPECT_FALSE(pho.toppingItems.isEmpty());
    EXPECT_FALSE(pho.comments.isEmpty());

    // A reduction of the second (sent) line, with its reason.
    screen->tableBloc().add(SelectOrderItemRequest{1, false});
    // Events are handled later, so the selection is awaited before the minus is asked for.
    ASSERT_TRUE(waitUntil([&] { return screen->tableBloc().selectedIndex() == 1; }));
    screen->tableBloc().add(PrepareMinusOrderItemRequested{1});
    QPushButton *reason = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (reason = window.findChild<QPushButton *>("reason_message_button_R01")) != nullptr;
    }));
    click(reason);
    pumpEvents(50);
    save(QStringLiteral("order_reason_dialog"));
    click(window.findChild<QPushButton *>("submit_reason_code_dialog_button"));
    // A reduction of a sent line is added as a line of its own: the order goes from two lines to
    // three.
    ASSERT_TRUE(waitUntil([&] { return lineCount(screen) == 3; }));

    // A new line with the option chosen in the wizard.
    screen->onPressProduct(catalogProduct(screen, QStringLiteral("F201")));
    ASSERT_TRUE(waitUntil([&] { return screen->toppingDialog() != nullptr; }));
    auto *wizard = qobject_cast<SelectToppingDialog *>(screen->toppingDialog());
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !wizard->cells(0).isEmpty(); }));
    save(QStringLiteral("order_option_wizard"));
    click(wizard->cells(0)[0]->button()); // two sides
    pumpEvents(50);
    // The cells are fetched again after the first tap, because the dialog may draw them anew.
    click(wizard->cells(0)[2]->button());
    pumpEvents(50);
    wizard->okButton()->click();
    ASSERT_TRUE(waitUntil([&] { return lineCount(screen) == 4; }));
    EXPECT_FALSE(screen->tableBloc().order()->items.last().toppings.isEmpty());

    // A new line held back from the kitchen.
    addProduct(screen, QStringLiteral("F103"));
    screen->tableBloc().add(TogglePrintOrderItemRequest{});
    ASSERT_TRUE(waitUntil([&] {
        return screen->tableBloc().order()->items.last().printout == QStringLiteral("Hold") ||
               screen->tableBloc().order()->items.last().printoutTemp == QStringLiteral("Hold");
    }));
    // Moves the selection to the first line, which leaves the line tapped for the resend pop-up
    // unselected, as that step needs.
    screen->tableBloc().add(SelectOrderItemRequest{0, false});
    ASSERT_TRUE(waitUntil([&] { return screen->tableBloc().selectedIndex() == 0; }));
    save(QStringLiteral("order_lines"));

    click(screen->leftHeader()->soldOutButton()->tapTarget());
    ASSERT_TRUE(waitUntil([&] { return screen->orderActionButtonBloc().isSoldOutMode(); }));
    save(QStringLiteral("order_sold_out_mode"));
    click(screen->leftHeader()->soldOutButton()->tapTarget());
    ASSERT_TRUE(waitUntil([&] { return !screen->orderActionButtonBloc().isSoldOutMode(); }));

    // The resend pop-up of an unselected sent line.
    click(screen->findChild<QWidget *>(QStringLiteral("order_item_2_name")));
    QMenu *menu = nullptr;
    // The menu is looked for among the top-level windows, passing over hidden ones. The assignment
    // inside the condition leaves the pointer on the visible menu when the wait succeeds.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if ((menu = qobject_cast<QMenu *>(top)) && menu->isVisible())
                return true;
        }
        return false;
    }));
    save(QStringLiteral("order_resend_popup"), menu);
    menu->close();

    click(child<QWidget>(screen, QStringLiteral("product_tap_F104")));
    ASSERT_TRUE(waitUntil([] { return !DialogService::contexts().isEmpty(); }));
    save(QStringLiteral("order_sold_out_notice"));
}

} // namespace
