// The host program: creates the Qt application and hands over to the application library.

#include "app/main_app.h"
#include "runner/start_screenshot.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevane"));
    QApplication::setOrganizationName(QStringLiteral("brv"));
    brevane::scheduleStartScreenshot(); // only with BREVANE_SCREENSHOT set
    return brevane::runApplication(argc, argv);
}
