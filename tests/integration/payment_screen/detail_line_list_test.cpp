// The bill detail's line list, whose rows are made as they come into sight: it is as high and
// scrolls as far as a list with every row made, shows the same at every scroll position, and
// reaches its last line by the bar, the keys and the rows asked for.

#include "app/view_desktop/screens/payment/detail_line_list.h"
#include "app/widgets/order/order_item_price_separate_widget_in_payment.h"
#include "app/widgets/order/order_item_product_name_separate_widget.h"
#include "app/widgets/order/order_item_quantity_separate_widget.h"
#include "tests/support/input_events.h"
#include "tests/support/test_env.h"

#include <QHBoxLayout>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace brevane;
using namespace brevane::test;

namespace {

// 60 lines, every seventh with two options (a taller row that never stands in).
QList<OrderItem> detailLines()
{
    QList<OrderItem> lines;
    for (int i = 0; i < 60; ++i) {
        OrderItem line;
        line.product = std::make_shared<Product>();
        line.product->name = QStringLiteral("Dish %1").arg(i + 1);
        line.quantity = i % 4 == 3 ? -1 : 1 + i % 3;
        line.isNegative = line.quantity < 0;
        line.totalPrice = 1000.0 * (i + 1);
        if (i % 7 == 5) {
            for (const char *name : {"Rice", "Egg"}) {
                OrderItem option;
                option.menuName = QString::fromLatin1(name);
                option.quantity = 1;
                line.toppingItems.append(option);
            }
        }
        lines.append(line);
    }
    return lines;
}

QWidget *detailRow(const OrderItem &line, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *cells = new QHBoxLayout(row);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->addWidget(new OrderItemQuantitySeparateWidget(line, row));
    cells->addWidget(new OrderItemProductNameSeparateWidget(line, row), 1);
    cells->addWidget(new OrderItemPriceSeparateWidgetInPayment(line, 0, row));
    return row;
}

// A 500x400 scroll area over the lines: rows made as they come into sight, or all at once.
struct LineListView
{
    explicit LineListView(bool allAtOnce)
    {
        scroll.setWidgetResizable(true);
        scroll.resize(500, 400);
        list = new DetailLineList;
        scroll.setWidget(list);
        list->setLines(detailLines(), detailRow, allAtOnce ? 1 << 20 : 300);
        scroll.show();
        pumpEvents(20);
    }
    QScrollBar *bar() const { return scroll.verticalScrollBar(); }
    int made() const { return int(list->madeRows().size() - list->madeRows().count(nullptr)); }
    QImage shown()
    {
        pumpEvents(10);
        return scroll.grab().toImage();
    }

    QScrollArea scroll;
    DetailLineList *list = nullptr;
};

TEST(DetailLineListTest, ShowsWhatEveryRowMadeAtOnceShowsAtEveryScrollPosition)
{
    LineListView all(true);
    LineListView lazy(false);
    ASSERT_EQ(all.made(), 60);
    EXPECT_LT(lazy.made(), 15) << "only the rows in sight are made";
    ASSERT_GT(all.bar()->maximum(), 0);
    EXPECT_EQ(lazy.bar()->maximum(), all.bar()->maximum());
    EXPECT_EQ(lazy.list->height(), all.list->height());

    // Through the bar, step by step and in jumps, down to the end and back into the middle.
    const int end = all.bar()->maximum();
    for (int value : {0, 37, 400, 1500, end / 2, end - 5, end, end / 3}) {
        all.bar()->setValue(value);
        lazy.bar()->setValue(value);
        EXPECT_EQ(lazy.shown(), all.shown()) << "scrolled to " << value;
    }
    EXPECT_LT(lazy.made(), 60) << "the lines never in sight still stand in";

    // The rows made later sit where the rows made at once sit.
    const QList<QWidget *> &rows = lazy.list->allRows();
    pumpEvents(10);
    ASSERT_EQ(rows.size(), 60);
    for (int i = 0; i < 60; ++i) {
        ASSERT_NE(rows[i], nullptr) << i;
        EXPECT_EQ(rows[i]->geometry(), all.list->madeRows()[i]->geometry()) << i;
    }
    EXPECT_EQ(lazy.bar()->maximum(), end);
}

TEST(DetailLineListTest, TheKeysScrollDownToTheLastLineAndShowIt)
{
    LineListView lazy(false);
    const OrderItem last = detailLines().last();
    for (int i = 0; i < 40 && lazy.bar()->value() < lazy.bar()->maximum(); ++i)
        keyClick(&lazy.scroll, Qt::Key_PageDown);
    ASSERT_EQ(lazy.bar()->value(), lazy.bar()->maximum());
    pumpEvents(10);
    QWidget *row = lazy.list->madeRows().last();
    ASSERT_NE(row, nullptr) << "the last line's row is made once it is in sight";
    EXPECT_TRUE(row->isVisible());
    const QRect place(row->mapTo(lazy.scroll.viewport(), QPoint(0, 0)), row->size());
    EXPECT_TRUE(lazy.scroll.viewport()->rect().contains(place)) << place.y();
    auto *name = row->findChild<OrderItemProductNameSeparateWidget *>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), OrderItemProductNameSeparateWidget::nameText(last));
}

} // namespace
