// The update offer of the version line: the version comparison, the download of the installer
// from the stand-in server and the hand-over to the launcher.
#include "app/network/api_client.h"
#include "app/view_desktop/screens/top/update_prompt.h"
#include "app/view_desktop/screens/top/version_widget.h"
#include "tests/integration/top_screens/top_screen_fixture.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/update_support.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

using namespace brevane;
using namespace brevane::test;

namespace {

// Points the launcher, the download folder and the network access of the updater at test doubles
// for one test. The three setters are static, so the destructor has to take back what they set;
// its body runs before the members are destroyed, while launcher and access still exist.
class UpdateOffer : public TopScreenTest
{
protected:
    UpdateOffer()
    {
        InstallerLauncher::setCurrent(&launcher);
        UpdateDownload::setDownloadFolder(downloads.path());
        ApiClient::setDownloadManager(&access);
        // The one file the server has to give. A link to another name, such as brv-9.9.9.exe,
        // serves as the missing file.
        terminal.server.data().set("downloads", Json{{"brv-1.4.0.exe", kInstaller}});
    }
    ~UpdateOffer() override
    {
        InstallerLauncher::setCurrent(nullptr);
        UpdateDownload::setDownloadFolder(QString());
        ApiClient::setDownloadManager(nullptr);
    }
    QString link(const char *scheme, const char *name) const
    {
        return QStringLiteral("%1://127.0.0.1:%2/api/downloads/%3")
            .arg(QLatin1String(scheme))
            .arg(terminal.server.port())
            .arg(QLatin1String(name));
    }
    // Runs the whole update (as OK on the offer does) for a published 1.4.0 at `url`.
    void update(const QString &url)
    {
        UpdatePrompt prompt(
            QStringLiteral("1.3.2+7"), [] { return QStringLiteral("1.4.0"); },
            [url] { return url; }, QStringLiteral("brv"));
        // A failed ASSERT leaves just this helper, not the test that called it, so the callers
        // check the outcome themselves.
        ASSERT_TRUE(prompt.isOffered());
        awaitTask(prompt.runUpdate(), 15000);
    }
    QStringList leftFiles() const { return QDir(downloads.path()).entryList(QDir::Files); }

    static constexpr const char *kInstaller = "BRV-INSTALLER-1.4.0 payload";
    LoopbackAccess access;
    RecordingNotifier notifier;
    RecordingLauncher launcher;
    QTemporaryDir downloads;
};

TEST(UpdatePromptVersions, OnlyANewerPublishedVersionIsOffered)
{
    struct Case
    {
        const char *published;
        const char *running;
        bool newer;
    };
    // Parts compare as numbers, so 1.10.0 beats 1.9.9, which a text comparison would get the other
    // way round. The build after the plus sign does not count: 1.3.2 is not newer than 1.3.2+7.
    // Absent parts weigh as zero, as in 1.3 against 1.3.0, and an empty published version is not
    // newer even than 0.0.0.
    const Case cases[] = {{"1.4.0", "1.3.2+7", true},  {"1.3.2", "1.3.2+7", false},
                          {"1.3.1", "1.3.2+1", false}, {"1.10.0", "1.9.9+1", true},
                          {"2", "1.9.9+1", true},      {"1.3", "1.3.0+1", false},
                          {"", "0.0.0+1", false}};
    for (const Case &c : cases)
        EXPECT_EQ(UpdateDownload::isNewer(c.published, c.running), c.newer)
            << c.published << " over " << c.running;
}

TEST_F(UpdateOffer, ANewerVersionReachesTheLauncherOnceWithTheWholeFile)
{
    update(link("https", "brv-1.4.0.exe"));
    ASSERT_EQ(launcher.files.size(), 1);
    // The saved name has an underscore where the link has a hyphen, so it is not simply the last
    // part of the link.
    EXPECT_EQ(QFileInfo(launcher.files[0]).fileName(), "brv_1.4.0.exe");
    // The server answers the installer's content as a JSON text.
    EXPECT_EQ(launcher.contents[0], QByteArray("\"") + kInstaller + "\"");
    EXPECT_TRUE(notifier.alerts().isEmpty());
    EXPECT_EQ(leftFiles(), QStringList{"brv_1.4.0.exe"}) << "no partial file is left";
}

TEST_F(UpdateOffer, AnInsecureMissingOrDroppedDownloadStartsNothing)
{
    struct Case
    {
        const char *name;
        QString url;
        std::optional<RouteFault> fault;
        const char *reason;
    };
    const Case cases[] = {
        {"an http link", link("http", "brv-1.4.0.exe"), std::nullopt,
         "clientError.updateLinkNotSecure"},
        {"a missing file", link("https", "brv-9.9.9.exe"), std::nullopt,
         "clientError.updateDownloadFailed"},
        {"a dropped download", link("https", "brv-1.4.0.exe"), RouteFault::drop(),
         "clientError.updateDownloadFailed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The notifier is emptied between cases, the launcher is not: no case may start it, so its
        // list has to stay empty through the whole loop.
        notifier.events.clear();
        if (c.fault)
            terminal.server.setFault("GET", "/downloads/{name}", *c.fault);
        // Counted before the update, so requests of earlier cases do not matter. For the http row
        // both sides of the comparison are false; for the https rows the count must have grown,
        // which proves that their failures came after a real request.
        const size_t asked = terminal.server.requests().size();
        update(c.url);
        EXPECT_EQ(terminal.server.requests().size() > asked, c.url.startsWith("https"))
            << "an http link is never asked for";
        terminal.server.clearFault("GET", "/downloads/{name}");
        EXPECT_TRUE(launcher.files.isEmpty());
        EXPECT_EQ(notifier.alerts(), QStringList{"alert:" + brevane::tr(c.reason)});
        EXPECT_TRUE(leftFiles().isEmpty()) << leftFiles().join(',').toStdString();
    }
}

TEST_F(UpdateOffer, TheVersionLineOffersANewerVersionToAnAdministratorOnly)
{
    settings.config([&](FileReader::Settings &s) {
        s.apiGetLatestVersion = terminal.server.baseUrl() + QStringLiteral("/api");
    });
    addStaff("A99", "99", "9999");
    terminal.signIn(QStringLiteral("9999"));
    {
        VersionWidget line(QStringLiteral("1.3.2"), QStringLiteral("7"), &terminal.auth());
        ASSERT_TRUE(waitUntil([&] { return line.showUpdate(); }));
        ASSERT_NE(line.updatePrompt(), nullptr);
        EXPECT_TRUE(line.updatePrompt()->isOffered());
        EXPECT_EQ(line.text(), "1.3.2.7");
    }
    {
        SCOPED_TRACE("the same version is not offered");
        VersionWidget line(QStringLiteral("1.4.0"), QStringLiteral("1"), &terminal.auth());
        ASSERT_TRUE(waitUntil([&] { return line.showUpdate(); }));
        ASSERT_NE(line.updatePrompt(), nullptr);
        // An administrator gets a prompt object here too; it is just neither offered nor visible.
        EXPECT_FALSE(line.updatePrompt()->isOffered());
        EXPECT_FALSE(line.updatePrompt()->isVisible());
    }
    terminal.signIn(QStringLiteral("3333"));
    VersionWidget line(QStringLiteral("1.3.2"), QStringLiteral("7"), &terminal.auth());
    // Waiting for showUpdate first rules out an early look, so the null prompt is due to the
    // cashier's role.
    ASSERT_TRUE(waitUntil([&] { return line.showUpdate(); }));
    EXPECT_EQ(line.updatePrompt(), nullptr) << "a cashier sees no offer";
}

} // namespace
