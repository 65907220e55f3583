// The about screen, reached from the top screen's version label: the build's name, version and
// build number once the package information has arrived, the terminal's store, and the way back.
// With BREVANE_SHOTS_DIR set its pictures are saved there (before and after the package
// information, with and without a store name).
#include "app/core/package_info.h"
#include "app/view_desktop/screens/about_us_screen/about_us_screen.h"
#include "app/view_desktop/screens/top/version_widget.h"
#include "tests/integration/top_screens/top_screen_fixture.h"

#include <QAbstractButton>
#include <QElapsedTimer>

#include <qcoro/qcorotimer.h>

#include <chrono>

using namespace brevane;
using namespace brevane::test;

namespace {

constexpr int kAnswerMs = 200;

// The top screen with a package source that answers 200 ms after it is asked, as a slow
// platform would.
class AboutUsScreenTest : public TopScreenTest
{
protected:
    AboutUsScreenTest()
    {
        PackageInfo::setSource([this]() -> QCoro::Task<PackageInfo> {
            ++asked;
            co_await QCoro::sleepFor(std::chrono::milliseconds(kAnswerMs));
            co_return PackageInfo::ofBuild();
        });
    }
    ~AboutUsScreenTest() override { PackageInfo::setSource({}); }

    // Signs in a staff member of authority 99, who administers the terminal.
    void signInOwner()
    {
        addStaff("OWN", "99", "9099");
        terminal.signIn(QStringLiteral("9099"));
    }
    // Opens the about screen from the top screen's version label as an administrator.
    AboutUsScreen *openFromVersionLabel(TopScreen *screen)
    {
        click(screen->versionWidget()->versionButton());
        pumpEvents(10);
        auto *about = qobject_cast<AboutUsScreen *>(navigator->currentPage());
        EXPECT_NE(about, nullptr) << navigator->routeStack().join(' ').toStdString();
        return about;
    }
    static QStringList values(const AboutUsScreen *about)
    {
        QStringList shown;
        for (int row = 0; row < AboutUsScreen::kRows; ++row)
            shown << about->rowValue(row);
        return shown;
    }

    int asked = 0;
};

TEST_F(AboutUsScreenTest, ShowsUnknownUntilThePackageAnswersThenTheBuildAndTheStore)
{
    signInOwner();
    fetchPos();
    const QString storeName = pos().pos().storeName;
    ASSERT_FALSE(storeName.isEmpty());
    TopScreen *top = openTop();

    QElapsedTimer opened;
    opened.start();
    AboutUsScreen *about = openFromVersionLabel(top);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(navigator->routeStack(), (QStringList{"/", "/about-us-route"}));
    EXPECT_EQ(about->rowTitle(0), brevane::tr(QStringLiteral("title.appName")));
    EXPECT_EQ(about->rowTitle(3), brevane::tr(QStringLiteral("title.installerStore")));
    EXPECT_EQ(values(about), (QStringList{"Unknown", "Unknown", "Unknown", storeName}));
    shoot(QStringLiteral("about_before_package_info"));

    // No input: the rows change when the answer comes.
    ASSERT_TRUE(waitUntil([&] { return about->rowValue(1) != QStringLiteral("Unknown"); }));
    EXPECT_GE(opened.elapsed(), kAnswerMs - 20);
    EXPECT_EQ(values(about), (QStringList{"Brevane", "2.23.10", "1", storeName}));
    shoot(QStringLiteral("about_with_store_name"));

    // Rows take no taps.
    click(about->findChild<QWidget *>(QStringLiteral("aboutUsRow2")));
    pumpEvents(10);
    EXPECT_EQ(navigator->routeStack(), (QStringList{"/", "/about-us-route"}));

    click(about->backButton());
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }));
}

TEST_F(AboutUsScreenTest, AnEmptyStoreNameReadsNotSet)
{
    signInOwner();
    setServerPos("01", {{"store_name", ""}});
    fetchPos();
    AboutUsScreen *about = openFromVersionLabel(openTop());
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(waitUntil([&] { return about->rowValue(0) == QStringLiteral("Brevane"); }));
    EXPECT_EQ(about->rowValue(3), QStringLiteral("Not set"));
    shoot(QStringLiteral("about_without_store_name"));
}

TEST_F(AboutUsScreenTest, OnlyAuthority99Or1OpensIt)
{
    struct Case
    {
        const char *code;
        const char *authority;
        bool opens;
    };
    const Case cases[] = {{"A99", "99", true}, {"A01", "1", true}, {"A80", "80", false}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const std::string password = "8" + std::to_string(100 + n++);
        addStaff(c.code, c.authority, password);
        terminal.signIn(QString::fromStdString(password));
        TopScreen *top = openTop();
        click(top->versionWidget()->versionButton());
        pumpEvents(10);
        EXPECT_EQ(qobject_cast<AboutUsScreen *>(navigator->currentPage()) != nullptr, c.opens);
        navigator->popUntil(Navigator::withName(Routes::top));
        navigator->pop();
        terminal.signOut();
    }
}

TEST_F(AboutUsScreenTest, TheVersionLabelShowsTheBuildsVersionOnceItHasArrived)
{
    TopScreen *top = openTop();
    VersionWidget *label = top->versionWidget();
    EXPECT_TRUE(label->text().isEmpty()) << label->text().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !label->text().isEmpty(); }));
    EXPECT_EQ(label->text(), QStringLiteral("2.23.10.1"));
}

TEST(PackageInfoOfTheBuild, IsTheProjectsNameVersionAndBuildNumberAnsweredLater)
{
    const PackageInfo build = PackageInfo::ofBuild();
    EXPECT_EQ(build.appName, QStringLiteral("Brevane"));
    EXPECT_EQ(build.packageName, QStringLiteral("brevane"));
    EXPECT_EQ(build.version, QStringLiteral("2.23.10"));
    EXPECT_EQ(build.buildNumber, QStringLiteral("1"));
    EXPECT_EQ(PackageInfo::unknown().version, QStringLiteral("Unknown"));

    // The answer never comes inside the call, as the platform's does not.
    bool answered = false;
    PackageInfo answer;
    // The coroutine reaches the two through its lambda, which therefore outlives the wait.
    const auto ask = [&]() -> QCoro::Task<> {
        answer = co_await PackageInfo::fromPlatform();
        answered = true;
    };
    auto asking = ask();
    EXPECT_FALSE(answered);
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(answer, build);
}

} // namespace
