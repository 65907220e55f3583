/*
 * Checks the colours and texts of the promotion tile and the size of the header buttons, and for
 * both the role that their authorization wrapper asks for. The widgets are built directly with
 * literal arguments; only the header buttons are laid out in a shown row, because their width
 * depends on it.
 */
#include "app/core/common_color.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/header_button_widget.h"
#include "app/widgets/promotion/promotion_widget.h"
#include "tests/support/test_env.h"

#include <QHBoxLayout>

#include <gtest/gtest.h>

#include <optional>

using namespace brevane;
using namespace brevane::test;

namespace {

TEST(PromotionWidget, TakesItsColoursFromActionSelectionAndTheGivenTexts)
{
    bool selected = false;
    // Captures the flag by reference, so changing it later alters the tile's background without
    // building a new tile.
    auto select = [&] { return selected; };
    PromotionWidget plain([] {}, "Cash", "", select, std::nullopt, "", "");
    EXPECT_EQ(plain.background(), QColor(Qt::white));
    EXPECT_EQ(plain.textColor(), QColor(Qt::black));
    EXPECT_EQ(plain.quantityText(), "");

    // A colour is accepted with or without the leading #. A quantity of 0.0 is still shown as x0;
    // only a missing one gives an empty text.
    PromotionWidget coloured([] {}, "Voucher", "500", select, 0.0, "42A5F5", "#FFFFFF");
    EXPECT_EQ(coloured.background(), QColor(0xFF42A5F5));
    EXPECT_EQ(coloured.textColor(), QColor(Qt::white));
    EXPECT_EQ(coloured.quantityText(), "x0");
    selected = true;
    EXPECT_EQ(coloured.background(), QColor(CommonColor::salomie));

    // Without an action the disabled colour wins over the given 42A5F5, though the quantity is
    // still shown.
    PromotionWidget inactive({}, "Card", "", select, 2.0, "42A5F5", "");
    EXPECT_EQ(inactive.background(), QColor(CommonColor::disabled));
    EXPECT_EQ(inactive.quantityText(), "x2");
    EXPECT_TRUE(inactive.wrapper()->isDisable());
    EXPECT_EQ(inactive.wrapper()->screenRoleRequiredName(), ScreenRoleRequiredName::payment);
}

TEST(HeaderButtonWidget, SharesItsRowUnlessGivenAWidthAndIsGuardedByTheOrderDetailRole)
{
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    // Margins and spacing are cleared so the widths add up exactly: 470 less the fixed 70 leaves
    // 400, or 200 for each of the other two buttons.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *table = new HeaderButtonWidget("table.png", "A1");
    auto *guests = new HeaderButtonWidget("guests.png", "4");
    auto *fixed = new HeaderButtonWidget("guests.png", "", 70);
    layout->addWidget(table);
    layout->addWidget(guests);
    layout->addWidget(fixed);
    row.resize(470, 60);
    row.show();
    pumpEvents(10);
    EXPECT_EQ(fixed->width(), 70);
    // The button keeps its height of 45 although the row is 60 high.
    EXPECT_EQ(fixed->height(), 45);
    EXPECT_EQ(table->wrapper()->child()->height(), 45);
    EXPECT_EQ(table->wrapper()->child()->width(), 200);
    EXPECT_EQ(table->width(), 200);
    EXPECT_EQ(guests->width(), 200);
    EXPECT_EQ(table->wrapper()->screenRoleRequiredName(), ScreenRoleRequiredName::orderDetail);
}

} // namespace
