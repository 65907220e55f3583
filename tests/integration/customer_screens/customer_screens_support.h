#pragma once

// A 1280x720 window of POS 01 with a level-90 staff member signed in, talking to the stand-in
// store server, on a test clock.

#include "app/core/clock.h"
#include "app/core/file_reader.h"
#include "app/domain/pos.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "app/widgets/window_helper.h"
#include "tests/support/input_events.h"
#include "tests/support/signin_test_support.h"

#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QWidget>

#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

namespace brevane::test {

class CustomerScreensTest : public ::testing::Test
{
protected:
    CustomerScreensTest()
    {
        terminal.signIn(QStringLiteral("1111"));
        Clock::setInstance(&clock);
        settings.config([&](FileReader::Settings &s) {
            s.secondDisplay = false;
            s.dateFormat = QStringLiteral("yyyy/MM/dd");
            s.dateTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm");
        });
        settings.repository(
            [&](BasePosRepository::Settings &s) { s.currentBrandId = pos().brandId; });
        window.resize(1280, 720);
        page = new QWidget;
        new QVBoxLayout(page);
        window.setCentralWidget(page);
        WindowHelper::setWindow(&window);
        window.show();
        terminal.server.requests().clear();
    }
    ~CustomerScreensTest() override
    {
        for (QDialog *dialog : window.findChildren<QDialog *>())
            dialog->deleteLater();
        pumpEvents(20);
        WindowHelper::setWindow(nullptr);
        Clock::setInstance(nullptr);
    }

    // Puts `widget` on the page, above what is there.
    void place(QWidget *widget, int stretch = 0)
    {
        static_cast<QVBoxLayout *>(page->layout())->insertWidget(0, widget, stretch);
        pumpEvents(10);
    }

    Pos pos() { return Pos::fromJson(terminal.server.data().get("pos")[0]); }

    // Types `text` into `field` key by key, as a keyboard does.
    static void type(QWidget *field, const QString &text)
    {
        field->setFocus();
        keyClicks(field, text);
    }
    // Moves the test clock on second by second.
    void tick(int ms)
    {
        for (int done = 0; done < ms; done += 100) {
            clock.advance(std::min(100, ms - done));
            pumpEvents(0);
        }
    }
    size_t count(const char *method, const char *path)
    {
        return terminal.server.requests().count(method, path);
    }
    // Saves a picture of the window when BREVANE_SHOTS_DIR is set.
    void shot(const QString &area, const QString &name)
    {
        const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        pumpEvents(50);
        QDir().mkpath(dir + QLatin1Char('/') + area);
        window.grab().save(dir + QLatin1Char('/') + area + QLatin1Char('/') + name + ".png");
    }
    // The text of the QR code drawn by `widget`, empty when none is found.
    static std::string decodeQr(QWidget *widget)
    {
        const QImage gray = widget->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                    ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
        const ZXing::Result result =
            ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
        return result.isValid() ? QString::fromStdWString(result.text()).toStdString()
                                : std::string();
    }

    SignInTerminal terminal;
    ScopedSettings &settings = terminal.settings;
    ManualClock clock;
    QMainWindow window;
    QWidget *page = nullptr;
};

} // namespace brevane::test
