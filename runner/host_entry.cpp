#include "runner/host_entry.h"

#include "app/core/platform.h"

#include <QApplication>
#include <QStringDecoder>

#include <memory>

namespace brevane {

std::vector<std::string> commandLineArguments(int argc, char **argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        const QByteArrayView bytes(argv[i]);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(bytes);
        arguments.push_back(utf8.hasError() ? std::string()
                                            : std::string(bytes.data(), size_t(bytes.size())));
    }
    return arguments;
}

int runHost(int argc, char **argv, ViewWindow::ApplicationEntry entry)
{
    // Only the main window's close ends the program, whatever other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);
    ViewWindow::Project project{commandLineArguments(argc, argv), std::move(entry)};
    auto window = std::make_unique<ViewWindow>(std::move(project));
    // A handheld run opens the phone's portrait view instead of the terminal's window.
    const bool handheld = Platform::isHandheld();
    const QString title = handheld ? QStringLiteral("POS Mobile") : QStringLiteral("kvx_brv");
    const QSize size = handheld ? QSize(390, 844) : QSize(1280, 720);
    if (!window->open(title, QPoint(10, 10), size))
        return 1;
    window->setQuitWhenClosed(true);
    const int status = QApplication::exec();
    // The application goes while the Qt application still exists.
    window.reset();
    return status;
}

} // namespace brevane
