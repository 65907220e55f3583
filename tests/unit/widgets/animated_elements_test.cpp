/*
 * Checks widgets that move by running their real animations: a test taps or calls, pumps events
 * for a short time to look at the middle of a movement, or waits with a time limit for its end.
 * The pumped times must stay shorter than the animations, or the checks made on the way would see
 * the final state. The circular menu tests share a helper that builds the menu on a page. The
 * expansion tile tests need a PageStorage attached to the page, which carries the open state from
 * one tile to the next. The wave outline and the legend are compared as plain data.
 */
#include "app/core/common_color.h"
#include "app/widgets/expansion_tile.h"
#include "app/widgets/fab_circular_menu.h"
#include "app/widgets/page_storage.h"
#include "app/widgets/promotion/wave_widget.h"
#include "app/widgets/table_legend/table_example.h"
#include "app/widgets/vector_icon.h"
#include "tests/support/test_env.h"
#include "tests/unit/widgets/element_test_support.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace brevane;
using namespace brevane::test;

namespace {

// The page must outlive the returned menu. Callers declare the page first, so the menu is
// destroyed first and leaves the page before the page deletes its children.
std::unique_ptr<FabCircularMenu> menuWithItems(int count, QWidget *page)
{
    QList<QWidget *> items;
    for (int i = 0; i < count; ++i) {
        auto *item = new QPushButton(QString::number(i));
        item->setFixedSize(50, 50);
        items.append(item);
    }
    auto menu = std::make_unique<FabCircularMenu>(
        items, VectorIcon::icon(VectorIconKind::Close, Qt::blue), QPen(Qt::black, 1),
        VectorIcon::icon(VectorIconKind::Menu, Qt::blue), QColor(158, 158, 158, 50), page);
    // No layout places the menu, so it is given the page's size by hand, and again after a resize.
    menu->setGeometry(page->rect());
    return menu;
}

QAbstractButton *fabButton(FabCircularMenu &menu)
{
    return menu.findChild<QAbstractButton *>("fabCircularMenuButton");
}

TEST(FabCircularMenu, PlacesThreeItemsOnTheMiddleOfTheRingBand)
{
    QWidget page;
    page.resize(400, 800);
    auto menu = menuWithItems(3, &page);
    EXPECT_EQ(menu->directionX(), -1);
    EXPECT_EQ(menu->directionY(), 1);
    // Three items share a quarter circle of radius 100 at 0, 45 and 90 degrees; 100 times the
    // cosine of 45 degrees is 70.71. Up is negative, as widget coordinates grow downwards.
    const QPointF expected[] = {{100, 0}, {70.71, -70.71}, {0, -100}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(menu->itemOffset(i).x(), expected[i].x(), 0.01) << i;
        EXPECT_NEAR(menu->itemOffset(i).y(), expected[i].y(), 0.01) << i;
    }
    // The ring is centred on the button in the bottom-left corner.
    EXPECT_DOUBLE_EQ(menu->translationX(), -((400 - 48) / 2.0 - 16));
    EXPECT_DOUBLE_EQ(menu->translationY(), (800 - 48) / 2.0 - 16);
    // For 400 by 800 the translations are -160 and 360. From the page's centre (200, 400) they
    // lead to (40, 760), in the bottom-left corner.
    EXPECT_EQ(menu->ringCenter(), menu->buttonRect().center());

    // A resize computes the translations again.
    page.resize(600, 500);
    menu->setGeometry(page.rect());
    // At 600 wide the translation is -260, and 300 - 260 is 40 again: the ring keeps its distance
    // from the left edge.
    EXPECT_DOUBLE_EQ(menu->translationX(), -((600 - 48) / 2.0 - 16));
    EXPECT_EQ(menu->ringCenter(), menu->buttonRect().center());
}

TEST(FabCircularMenu, IgnoresATapWhileItMovesAndShowsItemsOnlyOnceTheRingHasGrown)
{
    QWidget page;
    page.resize(400, 800);
    auto menu = menuWithItems(3, &page);
    page.show();
    QAbstractButton *button = fabButton(*menu);
    ASSERT_NE(button, nullptr);

    button->click();
    EXPECT_TRUE(menu->animating());
    pumpEvents(100);
    // Still growing: the ring is drawn without items.
    EXPECT_LT(menu->scaleValue(), 1.0);
    EXPECT_FALSE(menu->showsItems());
    EXPECT_FALSE(menu->items()[0]->isVisible());
    // If this tap counted, the menu would turn back and close; the checks after the wait find it
    // open.
    button->click(); // ignored
    ASSERT_TRUE(waitUntil([&] { return !menu->animating(); }, 3000));
    EXPECT_TRUE(menu->opened());
    EXPECT_TRUE(menu->showsItems());
    EXPECT_DOUBLE_EQ(menu->rotateValue(), 1.0);
    // At rest the items stand where their offsets say.
    for (int i = 0; i < 3; ++i) {
        // The item sits in a holder, and the holder is what the menu places. QRectF keeps the half
        // pixels that QRect::center() would drop, and the tolerance of 1 allows for whole-pixel
        // positions.
        const QPointF centre = QRectF(menu->items()[i]->parentWidget()->geometry()).center();
        const QPointF at = menu->ringCenter() + menu->itemOffset(i);
        EXPECT_NEAR(centre.x(), at.x(), 1.0) << i;
        EXPECT_NEAR(centre.y(), at.y(), 1.0) << i;
        EXPECT_TRUE(menu->items()[i]->isVisible());
    }

    // A second tap closes it; the owner's close is not guarded.
    button->click();
    pumpEvents(50);
    // The close has run for about 50 ms. Unlike a tap, open() is obeyed during a movement, so the
    // menu ends open.
    menu->open();
    ASSERT_TRUE(waitUntil([&] { return !menu->animating(); }, 3000));
    EXPECT_TRUE(menu->opened());
    menu->close();
    ASSERT_TRUE(waitUntil([&] { return !menu->animating(); }, 3000));
    EXPECT_FALSE(menu->opened());
    EXPECT_EQ(menu->scaleValue(), 0.0);
    EXPECT_FALSE(menu->items()[0]->isVisible());
}

TEST(FabCircularMenu, OpeningTakesItsFullDuration)
{
    QWidget page;
    page.resize(400, 800);
    auto menu = menuWithItems(2, &page);
    QElapsedTimer timer;
    timer.start();
    // The page is not shown in this test, so the opening has to run on a hidden widget too.
    menu->open();
    ASSERT_TRUE(waitUntil([&] { return menu->opened(); }, 3000));
    // The clock starts before open(), so a shorter time means the menu reported itself open too
    // early; 50 ms are allowed for timer inaccuracy.
    EXPECT_GE(timer.elapsed(), FabCircularMenu::kDurationMs - 50);
}

TEST(ExpansionTile, OpensAndClosesWithTheSubLinesLeavingOnlyAfterTheClose)
{
    QWidget page;
    // The storage is attached before the tile is made, so that the tile can find it from the
    // start.
    PageStorage::attach(&page);
    auto *tile =
        new ExpansionTile(new QLabel("Total"), {new QLabel("Tax"), new QLabel("Tip")}, &page);
    page.resize(400, 300);
    page.show();
    ExpansionTileController *controller = tile->controller();
    EXPECT_FALSE(controller->isExpanded());
    EXPECT_FALSE(tile->childrenPresent());
    EXPECT_EQ(tile->borderColor().alpha(), 0);

    tap(tile->header());
    // The state changes with the tap itself, while the height follows over time; that is why the
    // height is waited for below.
    EXPECT_TRUE(controller->isExpanded());
    EXPECT_TRUE(tile->childrenPresent());
    ASSERT_TRUE(waitUntil([&] { return tile->heightFactor() == 1.0; }, 2000));
    EXPECT_DOUBLE_EQ(tile->iconTurns(), 0.5);
    EXPECT_GT(tile->borderColor().alpha(), 0);

    tap(tile->header());
    EXPECT_FALSE(controller->isExpanded());
    pumpEvents(60);
    // The sub-lines must stay while the tile shrinks, or its content would vanish before the
    // movement ends.
    EXPECT_TRUE(tile->childrenPresent()); // still sliding shut
    ASSERT_TRUE(waitUntil([&] { return !tile->childrenPresent(); }, 2000));
    EXPECT_DOUBLE_EQ(tile->iconTurns(), 0.0);
}

TEST(ExpansionTile, ATileBuiltAgainAtTheSamePlaceStartsOpenWithoutAnimation)
{
    QWidget page;
    PageStorage::attach(&page);
    page.resize(400, 300);
    page.show();
    {
        auto *first = new ExpansionTile(new QLabel("Total"), {}, &page);
        // The same object name under the same page makes the two tiles one place for the storage.
        first->setObjectName("summary");
        first->show();
        tap(first->header());
        EXPECT_TRUE(first->isExpanded());
        // No events are pumped after the tap, so the open state must have been kept at the tap and
        // not at the end of the animation.
        delete first;
    }
    auto *again = new ExpansionTile(new QLabel("Total"), {}, &page);
    again->setObjectName("summary");
    again->show();
    EXPECT_TRUE(again->isExpanded());
    // Nothing has pumped events since the second tile was made, so a full height cannot come from
    // an animation.
    EXPECT_DOUBLE_EQ(again->heightFactor(), 1.0);

    // Without sub-lines it still opens and closes.
    tap(again->header());
    ASSERT_TRUE(waitUntil([&] { return !again->childrenPresent(); }, 2000));
    EXPECT_FALSE(again->isExpanded());

    ExpansionTileController *controller = again->controller();
    // The copy is a separate object that is still there after the tile is deleted; it has to
    // notice that its tile is gone.
    ExpansionTileController copy = *controller;
    delete again;
    EXPECT_FALSE(copy.isBound());
}

TEST(WaveWidget, PaintsOneWavePerEntryWithItsOwnClock)
{
    // Colours, durations and heights are parallel lists, and entry i of each describes wave i, so
    // two entries make two waves.
    CustomConfig config{
        {QColor(66, 165, 245, 102), QColor(66, 165, 245)}, {1000000, 1000000}, {0.15, 0.2}};
    WaveWidget waves(config, QSize(300, 120), QColor(66, 165, 245, 77));
    EXPECT_EQ(waves.waveCount(), 2);
    pumpEvents(50);
    for (int i = 0; i < 2; ++i) {
        // The phase is in degrees and covers one full turn, from 10 to 370, so the bounds hold
        // wherever the clock stands.
        EXPECT_GE(waves.phase(i), 10.0);
        EXPECT_LE(waves.phase(i), 370.0);
    }

    // The outline: from the left edge on the centre line, along the wave, down to the bottom.
    const double w = 300, h = 120, k = 3.14159265358979 / w;
    const QPainterPath path = WaveWidget::wavePath(w, h, 0.2, 12, 10, k);
    const double y0 = h * 0.3;
    // At x = 0 the first term is zero, which leaves 36 - 9.6 * sin(50 degrees), about 28.65.
    const double expectedStart = y0 - 9.6 * std::sin(k * 1.6 * 0 + 50 * 3.14159265358979 / 180);
    EXPECT_NEAR(path.elementAt(0).y, expectedStart, 1e-6);
    EXPECT_EQ(path.elementAt(0).x, 0);
    // The start, 300 points along the wave, two bottom corners and the closing line make 304
    // elements. The third from the end, index 301, is then the bottom-right corner (300, 120).
    EXPECT_EQ(path.elementCount(), 1 + 300 + 2 + 1);
    EXPECT_EQ(QPointF(path.elementAt(path.elementCount() - 3)), QPointF(w, h));
}

TEST(TableExample, TheLegendHasTenSamplesInItsOrder)
{
    const QList<TableExample> samples = getExampleData();
    // This stops the test on a wrong count, since the samples are read by index up to 9 below.
    ASSERT_EQ(samples.size(), 10);
    QStringList statuses;
    for (const TableExample &s : samples) {
        statuses.append(s.status);
        EXPECT_EQ(s.guest, 1);
        EXPECT_EQ(s.tableName, "A1");
        EXPECT_EQ(s.time, "07:00");
    }
    EXPECT_EQ(statuses, QStringList({"Ready", "Escort", "Order", "Check", "Merge", "TTO Check",
                                     "MOMO", "Reserved", "PrintError", "PrintCheck"}));
    // The first, sixth and last colours are compared, which belong to "Ready", "TTO Check" and
    // "PrintCheck" in the list above.
    EXPECT_EQ(samples[0].color, QColor(CommonColor::tableReady));
    EXPECT_EQ(samples[5].color, QColor(CommonColor::ttcheck));
    EXPECT_EQ(samples[9].color, QColor(CommonColor::printCheck));
}

} // namespace
