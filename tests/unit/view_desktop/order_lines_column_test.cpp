#include "app/view_desktop/screens/order/lines/order_lines_column.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace order_lines_column_test {

using brevane::OrderLinesColumn;

// The same rows in the column and in the vertical box with a closing stretch it stands for.
struct Pair
{
    QWidget boxed;
    QWidget column;
    QVBoxLayout *box = new QVBoxLayout(&boxed);
    OrderLinesColumn *lines = new OrderLinesColumn(&column);
    std::vector<QLabel *> boxRows;
    std::vector<QLabel *> columnRows;

    Pair()
    {
        box->setContentsMargins(8, 8, 8, 8);
        box->setSpacing(0);
        box->addStretch(1);
        lines->setContentsMargins(8, 8, 8, 8);
        lines->setSpacing(0);
    }

    static QLabel *row(const QString &text, bool wraps)
    {
        auto *label = new QLabel(text);
        label->setWordWrap(wraps);
        return label;
    }

    void insert(int index, const QString &text, bool wraps = true)
    {
        QLabel *a = row(text, wraps);
        QLabel *b = row(text, wraps);
        box->insertWidget(index, a);
        lines->insertWidget(index, b);
        // Shown as the list shows its new rows (a row added to a shown list is hidden until then).
        a->show();
        b->show();
        boxRows.insert(boxRows.begin() + index, a);
        columnRows.insert(columnRows.begin() + index, b);
    }

    void remove(int index)
    {
        box->removeWidget(boxRows[index]);
        lines->removeWidget(columnRows[index]);
        delete boxRows[index];
        delete columnRows[index];
        boxRows.erase(boxRows.begin() + index);
        columnRows.erase(columnRows.begin() + index);
    }

    // Both at a size: the rows' places and the sizes the scroll area asks of its widget.
    ::testing::AssertionResult sameAt(int width, int height)
    {
        boxed.resize(width, height);
        column.resize(width, height);
        box->activate();
        lines->activate();
        if (boxed.sizeHint() != column.sizeHint() ||
            boxed.minimumSizeHint() != column.minimumSizeHint())
            return ::testing::AssertionFailure() << "sizes differ at " << width;
        // The two widths a scroll area asks for: the one it gives and the natural one.
        for (int w : {width, boxed.sizeHint().width()}) {
            if (boxed.heightForWidth(w) != column.heightForWidth(w))
                return ::testing::AssertionFailure()
                       << "height for " << w << ": " << boxed.heightForWidth(w) << " and "
                       << column.heightForWidth(w);
        }
        for (std::size_t i = 0; i < boxRows.size(); ++i) {
            if (boxRows[i]->geometry() != columnRows[i]->geometry() ||
                boxRows[i]->isVisible() != columnRows[i]->isVisible())
                return ::testing::AssertionFailure()
                       << "row " << i << " at " << width << "x" << height << ": "
                       << boxRows[i]->geometry().y() << "+" << boxRows[i]->geometry().height()
                       << " and " << columnRows[i]->geometry().y() << "+"
                       << columnRows[i]->geometry().height();
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult same()
    {
        for (const auto &[w, h] : {std::pair{400, 2000}, std::pair{180, 3000}, std::pair{400, 2000},
                                   std::pair{900, 1500}}) {
            if (auto r = sameAt(w, h); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
};

// Rows placed as the box places them, after every kind of change the list makes: rows added at
// the end and in between, a row whose text (and so height) changes, a row hidden and shown, rows
// removed, widths changing back and forth (the heights kept for earlier widths must not serve a
// changed row).
TEST(OrderLinesColumn, PlacesRowsAsTheVerticalBoxWithAClosingStretch)
{
    Pair pair;
    pair.boxed.show();
    pair.column.show();
    EXPECT_TRUE(pair.same());

    const QString longText =
        QStringLiteral("A long line name that wraps over several rows when the column is narrow");
    for (int i = 0; i < 12; ++i)
        pair.insert(i, i % 3 == 0 ? longText : QStringLiteral("Line %1").arg(i), i != 5);
    EXPECT_TRUE(pair.same());

    pair.insert(4, longText + longText);
    EXPECT_TRUE(pair.same());

    pair.boxRows[2]->setText(longText + longText);
    pair.columnRows[2]->setText(longText + longText);
    EXPECT_TRUE(pair.same());
    pair.boxRows[2]->setText(QStringLiteral("short"));
    pair.columnRows[2]->setText(QStringLiteral("short"));
    EXPECT_TRUE(pair.same());

    pair.boxRows[7]->hide();
    pair.columnRows[7]->hide();
    EXPECT_TRUE(pair.same());
    pair.boxRows[7]->show();
    pair.columnRows[7]->show();
    EXPECT_TRUE(pair.same());

    pair.remove(0);
    pair.remove(5);
    EXPECT_TRUE(pair.same());

    EXPECT_TRUE(pair.sameAt(400, 5000));

    // Less room than the rows take (a list not yet grown to its rows): where a box squeezes its
    // rows, the column keeps each at its height, one under the other past its end.
    pair.column.resize(400, 100);
    pair.lines->activate();
    int top = 8;
    for (QLabel *row : pair.columnRows) {
        if (row->isHidden())
            continue;
        EXPECT_EQ(row->geometry(), QRect(8, top, 384, row->heightForWidth(384)));
        top += row->height();
    }
    EXPECT_GT(top, 100);
}

} // namespace order_lines_column_test
