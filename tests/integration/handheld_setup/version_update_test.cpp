// The set-up screen's version row: the question to the version server, the offer of a newer
// "handy" version, its download and the hand-over to the launcher, and the package's name.
#include "app/core/package_info.h"
#include "app/network/api_client.h"
#include "app/widgets/update/update_download.h"
#include "tests/integration/handheld_setup/setup_fixture.h"
#include "tests/support/update_support.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace brevane;
using namespace brevane::test;

namespace {

// Runs the set-up screen with the launcher, the download folder and the download manager replaced
// by the members below. These are static settings that outlive a test, so the constructor and
// destructor must stay in step.
class VersionUpdateTest : public HandheldSetup
{
protected:
    VersionUpdateTest()
    {
        InstallerLauncher::setCurrent(&launcher);
        UpdateDownload::setDownloadFolder(downloads.path());
        ApiClient::setDownloadManager(&access);
        env.settings.config(
            [&](FileReader::Settings &s) { s.apiGetLatestVersion = server.baseUrl() + "/api"; });
        server.data().set("downloads", Json{{"brevane-handy.apk", kPackage}});
    }
    // The shell is stopped first, while the launcher, manager and folder it may still use are
    // alive. The static pointers are then cleared, because the members are destroyed right after
    // this body. The base destructor calls stop() again, so stop() has to bear a second call.
    ~VersionUpdateTest() override
    {
        stop();
        InstallerLauncher::setCurrent(nullptr);
        UpdateDownload::setDownloadFolder(QString());
        ApiClient::setDownloadManager(nullptr);
    }
    // Publishes `version` of the handheld with its package at `link`.
    void publish(const char *version, const QString &link)
    {
        // Replaces the whole version list with one active entry. The index_version is 9000
        // whatever the version, so between "1.0.0" and "99.0.0" only app_version can decide
        // whether there is an offer.
        server.data().set("versions", Json::array({Json{{"id", 9},
                                                        {"app_name", "Brevane Handy"},
                                                        {"app_version", version},
                                                        {"app_type", "handy"},
                                                        {"index_version", 9000},
                                                        {"change_log", "Set-up by code"},
                                                        {"download_link", link.toStdString()},
                                                        {"is_active", true}}}));
    }
    QString link(const char *name) const
    {
        return QStringLiteral("https://127.0.0.1:%1/api/downloads/%2")
            .arg(server.port())
            .arg(QLatin1String(name));
    }
    // The version row of the set-up screen, once the version server answered.
    mobile::VersionWidget *versionRow()
    {
        // Gives null when the screen does not open or the version answer does not arrive in time,
        // so callers assert the pointer before using it. A version has to be published before this
        // call.
        mobile::SettingScreen *screen = openSetup();
        if (!screen || !waitUntil([&] { return screen->versionWidget()->isSettled(); }))
            return nullptr;
        return screen->versionWidget();
    }

    static constexpr const char *kPackage = "BREVANE-HANDY-PACKAGE";
    LoopbackAccess access;
    RecordingLauncher launcher;
    // Deletes the folder and whatever was downloaded into it when the fixture goes.
    QTemporaryDir downloads;
};

TEST_F(VersionUpdateTest, TheRowAsksForTheHandyVersionWithoutAToken)
{
    publish("1.0.0", link("brevane-handy.apk"));
    mobile::VersionWidget *row = versionRow();
    ASSERT_TRUE(row);
    const PackageInfo build = PackageInfo::ofBuild();
    EXPECT_EQ(row->text(), "Version: " + build.version + "." + build.buildNumber);
    const auto asked = server.requests().last("GET", "/v2/master-tool/application/lastest/");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->queryItem("app_type"), "handy");
    EXPECT_FALSE(asked->header("authorization"));
    // An older published version is no offer.
    EXPECT_TRUE(row->showUpdate());
    // The update part exists even when there is nothing newer; isOffered() is what tells an offer
    // from an up-to-date handheld.
    ASSERT_TRUE(row->update());
    EXPECT_FALSE(row->update()->isOffered());
}

TEST_F(VersionUpdateTest, DismissingTheOfferLeavesEverythingAsItIs)
{
    publish("99.0.0", link("brevane-handy.apk"));
    mobile::VersionWidget *row = versionRow();
    ASSERT_TRUE(row && row->update());
    ASSERT_TRUE(row->update()->isOffered());
    saveSetupShot(*frame, QStringLiteral("update_offer"));
    click(row->update()->button());
    ASSERT_TRUE(waitUntil([&] { return openDialogs(QStringLiteral("updateOffer")).size() == 1; }));
    saveSetupShot(*frame, QStringLiteral("update_question"));
    QList<QPushButton *> buttons = buttonsOf(openDialogs(QStringLiteral("updateOffer"))[0]);
    ASSERT_EQ(buttons.size(), 2);
    click(buttons[0]); // "action.cancel"
    ASSERT_TRUE(waitUntil([&] { return openDialogs(QStringLiteral("updateOffer")).isEmpty(); }));
    // Gives a download started in spite of the cancel the time to reach the server, the folder or
    // the launcher before the three are found untouched.
    pumpEvents(200);
    EXPECT_TRUE(launcher.files.isEmpty());
    EXPECT_EQ(server.requests().count("GET", "/downloads/brevane-handy.apk"), 0u);
    EXPECT_TRUE(QDir(downloads.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(pageAs<mobile::SettingScreen>());
}

TEST_F(VersionUpdateTest, AcceptingHandsTheWholePackageToTheLauncherOnce)
{
    publish("99.0.0", link("brevane-handy.apk"));
    mobile::VersionWidget *row = versionRow();
    ASSERT_TRUE(row && row->update() && row->update()->isOffered());
    click(row->update()->button());
    ASSERT_TRUE(waitUntil([&] { return openDialogs(QStringLiteral("updateOffer")).size() == 1; }));
    QList<QPushButton *> buttons = buttonsOf(openDialogs(QStringLiteral("updateOffer"))[0]);
    ASSERT_EQ(buttons.size(), 2);
    click(buttons[1]); // "action.ok"
    // The launcher gets the file only after the whole download, hence a longer limit than the
    // usual waits have.
    ASSERT_TRUE(waitUntil([&] { return !launcher.files.isEmpty(); }, 15000));
    // Lets a second hand-over of the same package show up before the count is fixed at one.
    pumpEvents(200);
    ASSERT_EQ(launcher.files.size(), 1);
    const PackageInfo build = PackageInfo::ofBuild();
    // The file is named after the running build, not after the offered 99.0.0.
    EXPECT_EQ(QFileInfo(launcher.files[0]).fileName(),
              "handy-" + build.version + "." + build.buildNumber + ".apk");
    EXPECT_EQ(QFileInfo(launcher.files[0]).absolutePath(),
              QFileInfo(downloads.path()).absoluteFilePath());
    // The server holds the package as a Json string and sends it with its quotes, so the 21
    // characters arrive as 23 bytes. A download cut short would lack the closing quote.
    EXPECT_EQ(launcher.contents[0], QByteArray("\"") + kPackage + "\"");
}

TEST(HandheldPackageName, TheExtensionComesFromTheLinksLastSegmentOnly)
{
    struct Case
    {
        const char *link;
        const char *extension;
    };
    // The query and fragment are cut off first, then the text after the last dot of the last
    // segment is taken: "handy.tar.gz" gives gz, and "?token=a.b/../../x.sh" plays no part. With
    // no dot there, as in "passwd", or with an ending that is empty, too long or holds a character
    // such as "_", the result falls back to apk.
    const Case cases[] = {
        {"https://dl.example/files/brevane-handy-2.0.1.apk", "apk"},
        {"https://dl.example/files/brevane-handy.aab?token=a.b/../../x.sh", "aab"},
        {"https://dl.example/files/handy.apk#../../evil.sh", "apk"},
        {"https://dl.example/a.b/../../etc/passwd", "apk"},
        {"https://dl.example/files/handy.tar.gz", "gz"},
        {"https://dl.example/files/handy.verylongext", "apk"},
        {"https://dl.example/files/handy.a_b", "apk"},
        {"https://dl.example/files/handy.", "apk"},
        {"https://dl.example/files/..%2F..%2Fx.sh", "sh"},
        {"https://dl.example/", "apk"},
        {"", "apk"},
    };
    UpdateDownload::setDownloadFolder(QStringLiteral("/tmp/downloads"));
    for (const Case &c : cases) {
        const QString link = QString::fromUtf8(c.link);
        EXPECT_EQ(UpdateDownload::handheldExtension(link), c.extension) << c.link;
        const QString path = UpdateDownload::handheldTargetPath("2.0", "15", link);
        // Whatever the link holds, the file must land directly in the download folder; for version
        // 2.0 and build 15 only the ending of handy-2.0.15 may vary.
        EXPECT_EQ(QFileInfo(path).absolutePath(), "/tmp/downloads") << c.link;
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("handy-2.0.15.") + c.extension)
            << c.link;
    }
    // A plain TEST has no fixture to undo the static folder, so it is reset here. The loop uses
    // EXPECT and not ASSERT, so a failing case still reaches this line.
    UpdateDownload::setDownloadFolder(QString());
}

} // namespace
