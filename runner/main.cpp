// The host program: creates the Qt application and hands over to the application library.

#include "app/main_app.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevane"));
    QApplication::setOrganizationName(QStringLiteral("brv"));
    return brevane::runApplication(argc, argv);
}
