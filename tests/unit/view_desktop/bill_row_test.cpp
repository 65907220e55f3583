#include "app/view_desktop/screens/payment/bill_row.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace brevane;

// A bill row keeps its texts as fitted to its width: painted again at another width, it must
// show what a row painted only at that width shows, whole texts or cut ones.
TEST(BillRow, PaintedAgainAtAnotherWidthShowsWhatAFreshRowShows)
{
    const QString label = QStringLiteral("Service charge for the terrace");
    const QString amount = QStringLiteral("1,234,567,890");
    const auto drawn = [&](BillRow &row, int width) {
        row.resize(width, row.sizeHint().height());
        return row.grab().toImage();
    };
    for (const auto &[first, second] : {std::pair{600, 160}, std::pair{160, 600}}) {
        SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
        BillRow reused(QStringLiteral("service"), label, amount, {});
        const QImage before = drawn(reused, first);
        BillRow fresh(QStringLiteral("service"), label, amount, {});
        EXPECT_EQ(drawn(reused, second), drawn(fresh, second));
        EXPECT_NE(before.copy(0, 0, 160, before.height()),
                  drawn(fresh, second).copy(0, 0, 160, before.height()))
            << "the two widths must show different texts";
    }
}
