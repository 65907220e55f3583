// GoogleTest main for every test program: a QApplication on the offscreen platform, so widgets,
// timers, sockets and coroutines all run on a real event loop.

#include "app/startup/allocator_settings.h"
#include "app/widgets/app_style.h"
#include "tests/support/test_env.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    brevane::applyAllocatorSettings(); // as the host program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    brevane::test::isolateProcessEnvironment();
    QApplication app(argc, argv);
    brevane::AppStyle::apply(app); // the look the application starts with
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
