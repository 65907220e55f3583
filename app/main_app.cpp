#include "app/main_app.h"

#include "app/core/translator.h"
#include "app/view_desktop/desktop_frame.h"

#include <QApplication>

namespace brevane {

int runApplication(int argc, char **argv)
{
    (void)argc;
    (void)argv; // the application does not read its command line
    Translator::instance().initialise();
    DesktopFrame frame;
    frame.resize(1280, 720);
    frame.move(10, 10);
    frame.show();
    return QApplication::exec();
}

} // namespace brevane
