#pragma once

#include "app/application/pos/pos_bloc.h"
#include "app/core/clock.h"
#include "app/core/file_reader.h"
#include "app/printing/receipt_config.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/top/top_screen.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"
#include "tests/support/input_events.h"
#include "tests/support/navigator_window.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/signin_test_support.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brevane::test {

// The desktop navigator in a 1280x720 window against the stand-in store server (POS 01 of the
// demo store) and a simulated network printer. The exit of the application is counted instead
// of ending the test program.
class TopScreenTest : public ::testing::Test
{
protected:
    TopScreenTest()
    {
        if (!printer.start())
            throw std::runtime_error("the printer simulator cannot listen");
        ReceiptConfig::reset();
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.printerType = QStringLiteral("0");
            s.printerInfo = printer.address();
        });
        settings.config([&](FileReader::Settings &s) {
            s.dateFormat = QStringLiteral("yyyy/MM/dd");
            s.mainCurrency = QStringLiteral("VND");
        });
        Clock::setInstance(&clock);
        TopScreen::setExitHook([this] { ++exits; });
        navigator = showNavigatorWindow(window, false);
    }
    ~TopScreenTest() override
    {
        closeDialogs();
        delete navigator;
        pumpEvents(20);
        App::instance().reset();
        WindowHelper::setWindow(nullptr);
        TopScreen::setExitHook({});
        Clock::setInstance(nullptr);
    }

    // Draws the whole window after the pending updates and checks it is 1280x720; with
    // BREVANE_SHOTS_DIR set the picture is saved there as <name>.png for people to look at.
    void shoot(const QString &name)
    {
        pumpEvents(50);
        const QImage image = window.grab().toImage();
        EXPECT_EQ(image.size(), QSize(1280, 720)) << name.toStdString();
        const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        EXPECT_TRUE(image.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
    }

    // The same with a dialog drawn where it stands over the window.
    void shootDialog(const QString &name, QWidget *dialog)
    {
        pumpEvents(50);
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(dialog->mapToGlobal(QPoint())), dialog->grab());
        painter.end();
        const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        EXPECT_TRUE(picture.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
    }

    PosBloc &pos() { return App::instance().posBloc(); }
    template <class S> bool posIs() { return holds_alternative<S>(pos().state()); }
    // Fetches the POS record through the app-wide holder, as the shell does at start.
    void fetchPos()
    {
        pos().add(GetPosInfo{});
        ASSERT_TRUE(waitUntil([&] { return posIs<PosFetchSuccess>(); }));
        pumpEvents(10);
    }
    TopScreen *openTop()
    {
        auto *screen = qobject_cast<TopScreen *>(navigator->pushNamed(Routes::top));
        EXPECT_NE(screen, nullptr);
        pumpEvents(20);
        return screen;
    }
    // Changes fields of a POS record of the store server.
    void setServerPos(const std::string &posCode, const Json &changes)
    {
        terminal.server.data().update("pos", [&](Json &list) {
            for (Json &record : list) {
                if (record.value("pos_no", "") == posCode)
                    record.update(changes);
            }
            return 0;
        });
    }
    // The POS record of the store server.
    Json serverPos(const std::string &posCode = "01")
    {
        for (const Json &record : terminal.server.data().get("pos")) {
            if (record.value("pos_no", "") == posCode)
                return record;
        }
        return Json();
    }
    // Adds a staff member with this authority and password.
    void addStaff(const std::string &code, const Json &authority, const std::string &password)
    {
        terminal.server.data().update("staff", [&](Json &list) {
            Json member = list[0];
            member["code"] = code;
            member["display_name"] = code;
            member["authority"] = authority;
            member["password"] = password;
            list.push_back(member);
            return 0;
        });
    }
    // The confirmation, alert or notification on top, or null.
    static QDialog *topDialog()
    {
        const QList<QDialog *> open = DialogService::contexts();
        return open.isEmpty() ? nullptr : open.back();
    }
    static QString dialogText(QDialog *dialog)
    {
        auto *text = dialog ? dialog->findChild<QWidget *>(QStringLiteral("dialogText")) : nullptr;
        return text ? text->property("text").toString() : QString();
    }
    static void press(QDialog *dialog, const char *button)
    {
        ASSERT_NE(dialog, nullptr);
        auto *b = dialog->findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
        pumpEvents(20);
    }
    static void closeDialogs()
    {
        while (!DialogService::contexts().isEmpty())
            DialogService::closeLatestDialog();
        while (QDialog *dialog = SignInTerminal::openDialog())
            delete dialog;
    }
    // Types a staff password into the password dialog open now and confirms it.
    static void enterPassword(const QString &password);

    SignInTerminal terminal;
    ScopedSettings &settings = terminal.settings;
    PrinterSimulator printer;
    ManualClock clock;
    QMainWindow window;
    Navigator *navigator = nullptr;
    int exits = 0;
};

} // namespace brevane::test
