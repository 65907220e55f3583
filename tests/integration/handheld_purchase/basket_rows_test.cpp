// The basket rows of the order-add screen: what one row draws of a line, and the option page of
// a second level opened from an option row, in the 390x844 window.

#include "tests/integration/handheld_purchase/purchase_screen_fixture.h"
#include "tests/support/store_server/handheld_topping_demo.h"

#include <QLabel>

namespace brevane::test {
namespace {

using mobile::ProductMenuRow;

// The chosen count decides whether a row draws the option: the test gives 0 to Egg and Lime, and
// neither appears.
ProductOptionItem optionItem(const QString &code, const QString &name, qint64 chosen)
{
    ProductOptionItem item;
    item.code = code;
    item.name = name;
    item.actualQuanlity = chosen;
    return item;
}

// Without a name the comment is still drawn, as the bare mark "(c) ".
Comment comment(std::optional<QString> name)
{
    Comment c;
    c.name = std::move(name);
    return c;
}

class BasketRows : public HandheldPurchase
{
};

TEST_F(BasketRows, ARowDrawsChosenOptionsOnTwoLevelsWithTheirComments)
{
    OrderItem line;
    line.product = std::make_shared<Product>();
    line.product->name = QStringLiteral("Noodle set");
    line.menuCode = QStringLiteral("F109");
    line.quantity = 2;
    ProductOptionItem herbs = optionItem(QStringLiteral("OP_HERBS"), QStringLiteral("Herbs"), 1);
    herbs.comments = {comment(QStringLiteral("chopped")), comment(std::nullopt)};
    ProductOption second;
    second.items = {optionItem(QStringLiteral("B"), QStringLiteral("Basil"), 2),
                    optionItem(QStringLiteral("L"), QStringLiteral("Lime"), 0)};
    second.items[0].comments = {comment(QStringLiteral("fresh"))};
    // Groups and items are copied into their parents, so each must be complete before it is put
    // in: first the second level, then the herbs, then the extras. A change made to herbs after
    // the extras are filled would not reach the line.
    herbs.toppings = {second};
    ProductOption extras;
    // Egg comes first with a count of 0 so that the herbs have index 1 while being the first
    // option row drawn. This tells an index in the group apart from a position on the screen.
    extras.items = {optionItem(QStringLiteral("E0"), QStringLiteral("Egg"), 0), herbs};
    line.toppings = {extras};
    line.comments = {comment(QStringLiteral("no onion"))};

    QList<std::pair<qsizetype, qsizetype>> options;
    int taps = 0;
    ProductMenuRow::Callbacks callbacks;
    callbacks.onTap = [&](qsizetype index, const OrderItem &) {
        EXPECT_EQ(index, 3);
        ++taps;
    };
    callbacks.onOption = [&](qsizetype g, qsizetype i, const ProductOptionItem &) {
        options.append({g, i});
    };
    auto *page = new QWidget;
    // The first 3 is the row's own index, handed to onTap, and the second is the selected index.
    // They are equal, so the row draws itself as selected; the nameless row below has 0 against 3
    // and does not.
    auto *row = new ProductMenuRow(line, 3, callbacks, 3, QStringLiteral("ST01"), page);
    // The page has no layout, so the row is placed by hand, with the height it asks for at the
    // time.
    row->setGeometry(10, 10, 370, row->sizeHint().height());
    open(page);
    pumpEvents(10);

    EXPECT_EQ(row->quantityText(), QStringLiteral("2"));
    EXPECT_EQ(row->nameText(), QStringLiteral("Noodle set"));
    // Each option is followed by its comments and then by its second level, which is indented
    // further and marked ">>". The line's own comment comes last.
    EXPECT_EQ(row->detailTexts(), (QStringList{"  >Herbs (x1)", "(c) chopped", "(c) ",
                                               "    >>Basil (x2)", "(c) fresh", "(c) no onion"}));
    EXPECT_TRUE(row->isSelectedLine());
    EXPECT_EQ(row->borderColor(), QColor(CommonColor::blue500));
    EXPECT_EQ(row->printMarkColor(), QColor::fromRgba(line.getColorPrintout()));
    savePurchaseShot(*frame, QStringLiteral("basket_row_two_levels"));

    // The quantity cell keeps its taps; the first-level option row reports its place.
    click(row->quantityCell());
    EXPECT_EQ(taps, 0);
    click(row->optionRows()[0]);
    EXPECT_EQ(taps, 1);
    // Group 0, item 1: the place in the line's full option list, with the undrawn Egg counted. The
    // same tap also counted as a tap on the row.
    EXPECT_EQ(options, (QList<std::pair<qsizetype, qsizetype>>{{0, 1}}));
    click(row);
    EXPECT_EQ(taps, 2);

    // A line without a product name, not selected.
    OrderItem nameless;
    // The product pointer stays null here, so the name must come from the fallback text.
    nameless.quantity = 1;
    // The empty callbacks and the missing place on the page do no harm, since the row is only
    // asked for its values and is not tapped.
    auto *other = new ProductMenuRow(nameless, 0, {}, 3, QStringLiteral("ST01"), page);
    EXPECT_EQ(other->nameText(), QStringLiteral("No name"));
    EXPECT_FALSE(other->isSelectedLine());
    EXPECT_EQ(other->borderColor(), QColor(CommonColor::grey300));
}

class SecondLevel : public PurchaseScreenTest
{
protected:
    // The demo product has to be on the server before openPurchase() runs, so that the menu it
    // loads contains the tile tapped below.
    void prepareServer() override { addHandheldToppingDemo(server); }
};

TEST_F(SecondLevel, AnOptionRowWithASecondLevelOpensItsOptionPage)
{
    openPurchase();
    tapTile(QString::fromLatin1(kHandheldToppingDemo));
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::ToppingScreen>() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<purchase_product::FetchToppingProduct>(basket().state());
    }));
    // Small bowl, two sides that are not sold out, and the herbs.
    const QList<ProductOption> groups = basket().optionGroups();
    // Guards the fixed indexes 0 to 2 used below. The groups are a copy, so they stay readable
    // after the basket has moved on and the page is closed.
    ASSERT_EQ(groups.size(), 3);
    // Sends the choice straight to the basket's holder, because this test is about the basket row
    // and not about the buttons of the option page.
    auto choose = [&](qsizetype g, qsizetype i) {
        basket().add(purchase_product::CheckToppingProduct{g, i, true});
    };
    choose(0, 0);
    int sides = 0;
    for (qsizetype i = 0; i < groups[1].items.size() && sides < 2; ++i) {
        if (!groups[1].items[i].isSoldOut) {
            choose(1, i);
            ++sides;
        }
    }
    // Stays -1 if the option is absent, which the assertion below catches before the value is used
    // as an index.
    qsizetype herbs = -1;
    for (qsizetype i = 0; i < groups[2].items.size(); ++i) {
        if (groups[2].items[i].code == QStringLiteral("OP_HERBS"))
            herbs = i;
    }
    ASSERT_GE(herbs, 0);
    choose(2, herbs);
    basket().add(purchase_product::FinishAddToppingToPurchaseProductEvent{});
    // Compares with the screen opened at the start, so a new order-add screen on top would not
    // pass.
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() == screen; }));
    ASSERT_TRUE(waitUntil([&] { return body().menuList()->rows().size() == 1; }));
    ProductMenuRow *row = body().menuList()->rows()[0];
    savePurchaseShot(*frame, QStringLiteral("basket_with_set"));

    QWidget *herbRow = nullptr;
    for (QWidget *option : row->optionRows()) {
        if (qobject_cast<QLabel *>(option)->text().contains(QStringLiteral("Fresh herbs")) ||
            qobject_cast<QLabel *>(option)->text().contains(groups[2].items[herbs].name +
                                                            QStringLiteral(" (x")))
            herbRow = option;
    }
    ASSERT_TRUE(herbRow);
    click(herbRow);
    auto *page = pageAs<mobile::ToppingScreen>();
    // The condition stores the page it finds, so the pointer used below is the one that ended the
    // wait.
    ASSERT_TRUE(waitUntil([&] { return (page = pageAs<mobile::ToppingScreen>()) != nullptr; }));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("toppingName"))->text(),
              groups[2].items[herbs].name);
    // The set itself has three groups, so a count of one shows that this page was opened for the
    // herbs and not for the whole product.
    ASSERT_TRUE(waitUntil([&] { return page->pageView()->count() == 1; }))
        << "the herbs' own group";
    page->back();
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::PurchaseProductScreen>() == screen; }));
    ASSERT_TRUE(waitUntil([&] { return loaded() != nullptr; }));
    // Going back without choosing anything must keep the line in the basket.
    EXPECT_EQ(lines().size(), 1) << "nothing was required on the second level";
}

} // namespace
} // namespace brevane::test
