#include "app/startup/start_up.h"

#include "app/bloc/hydrated_storage.h"
#include "app/bloc/my_bloc_observer.h"
#include "app/core/app_paths.h"
#include "app/core/clock.h"
#include "app/core/file_reader.h"
#include "app/core/logger.h"
#include "app/core/platform.h"
#include "app/core/translator.h"
#include "app/network/pos_http_overwrite.h"
#include "app/printing/receipt_config.h"
#include "app/startup/main_app.h"
#include "app/startup/signal_close.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/app_style.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <exception>

namespace brevane {

namespace {

void reportFailure(std::FILE *console, const QString &error)
{
    const QString stack = captureStackTrace();
    if (console) {
        std::fprintf(console, "Exception %s\nStackTrace %s\n", qPrintable(error),
                     qPrintable(stack));
        std::fflush(console);
    }
    Logger::logError(error, stack);
}

// Runs a start-up step to its end on a local event loop and rethrows its failure.
void waitForStep(QCoro::Task<> step)
{
    QEventLoop loop;
    bool finished = false;
    std::exception_ptr failure;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(step);
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
        loop.quit();
    };
    auto running = runner();
    if (!finished)
        loop.exec();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

std::unique_ptr<QWidget> StartUp::run(std::FILE *console)
{
    Logger::setUp(currentLogFilePath());
    Logger::printInfo(QStringLiteral("Initializing App"));
    if (Platform::isWindows()) {
        // Old logs go while the start-up carries on.
        QTimer::singleShot(0, [] { deleteOldLogs(Clock::instance().now()); });
    }
    try {
        PosHttpOverwrite::install();
        BlocObserver::setInstance(&MyBlocObserver::shared());
        Translator::instance().initialise();
        if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
            AppStyle::apply(*application);
        // Push messaging is set up by the handheld frame; the desktop window is the frame itself.
        HydratedStorage::open(AppPaths::documentsDir());
        waitForStep(FileReader::init());
        waitForStep(ReceiptConfig::init());
        // Uncaught errors of the screens are logged by the application object from here on.
        return MainApp::build();
    } catch (const std::exception &error) {
        reportFailure(console, QString::fromUtf8(error.what()));
    } catch (...) {
        reportFailure(console, QStringLiteral("unknown error"));
    }
    return nullptr;
}

RunningApplication::RunningApplication(std::unique_ptr<QWidget> frame)
    : m_frame(frame.release()), m_signals(std::make_unique<SignalClose>())
{
}

RunningApplication::~RunningApplication()
{
    // The frame first (the host window may still hold it as its content), then the app-wide
    // holders its screens followed, then whatever they left for deferred deletion.
    delete m_frame.data();
    App::instance().reset();
    mobile::App::instance().reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<RunningApplication> runApplication(const std::vector<std::string> &arguments,
                                                   std::FILE *console)
{
    (void)arguments; // the application does not read its command line
    std::unique_ptr<QWidget> frame = StartUp::run(console);
    if (!frame)
        return nullptr;
    return std::make_unique<RunningApplication>(std::move(frame));
}

} // namespace brevane
