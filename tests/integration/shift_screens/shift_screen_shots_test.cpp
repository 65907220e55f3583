// Pictures of the shift screens at 1280x720, written to BREVANE_SHOTS_DIR when it is set.
#include "app/view_desktop/screens/cash_in_out_screen/cash_in_out_screen.h"
#include "tests/integration/top_screens/top_screen_fixture.h"

using namespace brevane;
using namespace brevane::test;

namespace {

class ShiftScreenShots : public TopScreenTest
{
protected:
    void shoot(const QString &name)
    {
        pumpEvents(50);
        const QImage image = window.grab().toImage();
        EXPECT_EQ(image.size(), QSize(1280, 720)) << name.toStdString();
        const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        EXPECT_TRUE(image.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
    }
};

TEST_F(ShiftScreenShots, CashInAndOutWithBothTypesAndEarlierMovements)
{
    terminal.signIn(QStringLiteral("1111"));
    fetchPos();
    openTop();
    auto *screen = qobject_cast<CashInOutScreen *>(navigator->pushNamed(Routes::cashInOut));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->cashInOut()->lines().size() == 4; }));
    screen->cashInOut()->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("PETTY")});
    screen->cashInOut()->add(UpdatePriceCashInOutItemEvent{QStringLiteral("PETTY"), 120000});
    screen->cashInOut()->add(UpdateSelectedCashInOutItemEvent{QStringLiteral("CHANGEFUND")});
    screen->cashInOut()->add(UpdatePriceCashInOutItemEvent{QStringLiteral("CHANGEFUND"), 300000});
    shoot(QStringLiteral("cash_in_out"));
}

} // namespace
