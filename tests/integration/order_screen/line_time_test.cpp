// A sent line shows the time it was ordered as a clock time, whether the store server keeps the
// order time as it was sent ("0901") or to the second it arrived ("090153").
#include "order_screen_fixture.h"

#include "app/view_desktop/screens/order/lines/list_order_item_widget.h"
#include "app/view_desktop/screens/order/lines/order_item_quantity_widget.h"
#include "app/view_desktop/screens/order/lines/order_item_widget.h"
#include "tests/support/input_events.h"

#include <QDir>
#include <QRegularExpression>

using namespace brevane;
using namespace brevane::test;

namespace {

using OrderLineTime = OrderScreenFixture;

// Saves the window under BREVANE_SHOTS_DIR when that is set, to be looked at.
void saveLineTimeShot(QWidget &window, const QString &name)
{
    const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        window.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

TEST_F(OrderLineTime, ASentLineShowsItsOrderTimeAsHoursAndMinutesWithOrWithoutSeconds)
{
    struct Case
    {
        LineEcho echo;
        qsizetype serverLength; // of the order time the server answers
    };
    for (const Case &c : {Case{LineEcho::Exact, 4}, Case{LineEcho::Stored, 6}}) {
        SCOPED_TRACE(lineEchoName(c.echo));
        terminal.server.setLineEcho(c.echo);
        navigator->pushNamed(Routes::table);
        OrdersScreen *screen = openT03();
        addProduct(screen, QStringLiteral("F102"));
        const qsizetype lines = lineCount(screen);
        click(child<QWidget>(screen, QStringLiteral("order_send_button")));
        ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::table; }));

        screen = openT03();
        ASSERT_EQ(lineCount(screen), lines);
        const QString sentAt = screen->tableBloc().order()->items.last().orderTime;
        ASSERT_EQ(sentAt.size(), c.serverLength) << sentAt.toStdString();
        const QList<OrderItemWidget *> rows = screen->orderLines()->rows();
        ASSERT_EQ(rows.size(), lines);
        const QString shown = rows.last()->quantityCell()->timeText();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(shown).hasMatch())
            << shown.toStdString();
        EXPECT_EQ(shown, sentAt.left(2) + QLatin1Char(':') + sentAt.mid(2, 2));
        if (c.echo == LineEcho::Stored)
            saveLineTimeShot(window, QStringLiteral("order_line_time_kept_to_the_second"));
        navigator->popUntil(Navigator::withName(Routes::top));
        pumpEvents(20);
    }
}

} // namespace
