#include <QLineEdit>
#include <QToolButton>

#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/screens/setting/setting_screen.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_day/handheld_day_rig.h"

namespace brevane::test {

// The rig's two starts: a handheld set up and signed in opens on the top screen; one with nothing
// stored opens on the set-up screen, whose scanner reads what the camera is shown.
TEST_F(HandheldDay, StartsSignedIn)
{
    startSignedIn();
    ASSERT_TRUE(auth().state().user.has_value());
    EXPECT_EQ(auth().state().user->code.value_or(QString()), QStringLiteral("S04"));
}

TEST_F(HandheldDay, StartsUnconfigured)
{
    startUnconfigured();
    auto *setup = pageAs<mobile::SettingScreen>();
    ASSERT_NE(setup, nullptr);
    click(setup->scanButton());
    const Json code = {{"url", hostAddress().toStdString()},
                       {"posCode", "01"},
                       {"storeCode", "ST01"},
                       {"lang", "VND"}};
    ASSERT_TRUE(showCode(QString::fromStdString(code.dump())));
    EXPECT_EQ(setup->hostField()->text(), hostAddress());
    EXPECT_EQ(setup->posField()->text(), QStringLiteral("01"));
}

} // namespace brevane::test
