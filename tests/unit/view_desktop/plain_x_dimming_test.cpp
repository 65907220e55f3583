#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevane {
namespace {

// The desktop frame on a plain X server with no compositor, as the demo and kiosk sessions run
// it: the pictures are taken from the screen, so they show what the display server shows.
TEST(PlainXDimming, DialogsDimTheWindowWithoutACompositor)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfb.isEmpty()) << "xvfb-run is installed by scripts/setup";
    const QString program =
        QCoreApplication::applicationDirPath() + QStringLiteral("/brevane-frame-screenshots");
    QTemporaryDir out;
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the X server's own
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(xvfb,
              {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x720x24"),
               program, QStringLiteral("--on-screen"), out.path()});
    ASSERT_TRUE(run.waitForFinished(120000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAll().toStdString();

    const QImage frame(out.filePath(QStringLiteral("frame.png")));
    ASSERT_FALSE(frame.isNull());
    for (const char *name : {"alert.png", "switch-staff.png", "busy-overlay.png"}) {
        SCOPED_TRACE(name);
        const QImage dimmed(out.filePath(QString::fromLatin1(name)));
        ASSERT_EQ(dimmed.size(), frame.size());
        // A corner of the window, away from the card: the page shows through, darker.
        for (const QPoint at : {QPoint(10, 10), QPoint(frame.width() - 10, frame.height() - 10)}) {
            const int before = qGray(frame.pixel(at));
            const int after = qGray(dimmed.pixel(at));
            EXPECT_GT(after, before / 4) << "black at " << at.x() << "," << at.y();
            EXPECT_LT(after, before * 3 / 4) << "not dimmed at " << at.x() << "," << at.y();
        }
        // The card in the middle stays white (a point of its margin, left of its content).
        EXPECT_GT(qGray(dimmed.pixel(frame.width() / 2 - 135, frame.height() / 2)), 200);
    }
}

} // namespace
} // namespace brevane
