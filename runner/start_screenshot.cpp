/*
 * Waits for the application's first exposed top-level window, lets it settle, then saves a picture
 * of the covered screen area and ends the event loop with a status. Both timers hang on qApp and
 * fire from its event loop, so nothing happens until that loop runs. The picture is taken once per
 * run.
 */
#include "runner/start_screenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace brevane {

namespace {

QWidget *firstShownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A visible window may not be on screen yet; isExposed() tells that, and needs the native
        // handle, which is null before creation.
        if (widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed())
            return widget;
    }
    return nullptr;
}

void saveAndQuit(const QString &path)
{
    // The part of the screen covered by the application's windows, so that dialogs over the
    // main window are in the picture too.
    QRect covered;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            covered |= widget->frameGeometry();
    }
    QPixmap shot;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        covered &= screen->geometry();
        if (!covered.isEmpty())
            shot =
                screen->grabWindow(0, covered.x(), covered.y(), covered.width(), covered.height());
    }
    QWidget *window = firstShownWindow();
    // The shot is null when the screen cannot be grabbed or the windows lie outside the primary
    // screen; the window then renders itself.
    if (shot.isNull() && window)
        shot = window->grab();
    const bool saved = !shot.isNull() && shot.save(path, "PNG");
    if (!saved)
        std::fprintf(stderr, "brevane: could not save the screenshot to %s\n", qPrintable(path));
    QCoreApplication::exit(saved ? 0 : 1);
}

} // namespace

void scheduleStartScreenshot()
{
    const QString path = qEnvironmentVariable("BREVANE_SCREENSHOT");
    if (path.isEmpty())
        return;
    bool ok = false;
    int delay = qEnvironmentVariableIntValue("BREVANE_SCREENSHOT_DELAY_MS", &ok);
    // Unset or non-numeric text and negative numbers give 2000; 0 is kept.
    if (!ok || delay < 0)
        delay = 2000;

    auto *poll = new QTimer(qApp);
    auto *waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, waited, path, delay] {
        if (firstShownWindow()) {
            poll->stop();
            // The timer is stopped first, so this lambda does not run again with the deleted
            // clock.
            delete waited;
            QTimer::singleShot(delay, qApp, [path] { saveAndQuit(path); });
        } else if (waited->elapsed() > 60000) {
            poll->stop();
            delete waited;
            std::fprintf(stderr, "brevane: no window appeared for the screenshot\n");
            QCoreApplication::exit(1);
        }
    });
    poll->start(50);
}

} // namespace brevane
