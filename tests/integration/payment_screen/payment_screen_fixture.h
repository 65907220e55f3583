#pragma once

#include "app/application/pos/pos_bloc.h"
#include "app/core/clock.h"
#include "app/core/file_reader.h"
#include "app/network/second_display_socket.h"
#include "app/printing/receipt_config.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/payment/payment_left.h"
#include "app/view_desktop/screens/payment/payment_screen.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/window_helper.h"
#include "tests/support/input_events.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/signin_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace brevane::test {

// POS 01 with a signed-in manager (S01), a 1280x720 window whose navigator holds the floor, the
// stand-in store server with the demo day, and a printer simulator as the receipt printer.
class PaymentScreenTest : public ::testing::Test
{
protected:
    PaymentScreenTest()
    {
        terminal.signIn(QStringLiteral("1111"));
        Clock::setInstance(&clock);
        settings.config([&](FileReader::Settings &s) { s.secondDisplay = false; });
        ReceiptConfig::reset();
        printer.start();
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.printerType = QStringLiteral("0");
            s.printerInfo = printer.address();
        });
        PosBloc &pos = App::instance().posBloc();
        pos.add(GetPosInfo{});
        waitUntil([&] { return holds_alternative<PosFetchSuccess>(pos.state()); });
        window.resize(1280, 720);
        navigator = new Navigator(RouteGenerator::table(), &window);
        window.setCentralWidget(navigator);
        WindowHelper::setWindow(&window);
        window.show();
        navigator->pushNamed(Routes::top);
    }
    ~PaymentScreenTest() override
    {
        navigator->closeAllDialogs();
        navigator->popUntil(Navigator::withName(Routes::top));
        pumpEvents(50);
        printer.waitForIdle(5000);
        WindowHelper::setWindow(nullptr);
        Clock::setInstance(nullptr);
        PaymentScreen::setEPaymentDialogOpener({});
    }

    // The POS's main currency gets two decimals, as the server then hands the POS out.
    void useTwoDecimalCurrency()
    {
        terminal.server.data().update("pos", [](Json &list) {
            for (Json &pos : list)
                pos["currency"]["origin"]["decimal_digit"] = 2;
            return 0;
        });
        PosBloc &pos = App::instance().posBloc();
        pos.add(GetPosInfo{});
        ASSERT_TRUE(waitUntil([&] {
            const Pos &current = pos.pos();
            return pos.runningHandlers() == 0 && current.currency && current.currency->origin &&
                   current.currency->origin->decimalDigit == 2;
        }));
    }

    // The demo order of `sequence` as the server hands it out.
    Order demoOrder(int sequence)
    {
        for (const Json &order : terminal.server.data().get("orders")) {
            if (order.value("order_sequence", Json()) == Json(sequence))
                return Order::fromJson(order);
        }
        ADD_FAILURE() << "no demo order " << sequence;
        return Order{};
    }
    void changeMasterData(const std::function<void(Json &)> &change)
    {
        Json document = terminal.server.data().get("master_data");
        change(document);
        terminal.server.data().set("master_data", document);
    }

    // Pushes "/payment" with the demo order of `sequence` without waiting for anything.
    PaymentScreen *pushPayment(int sequence = 1)
    {
        auto *screen = qobject_cast<PaymentScreen *>(navigator->pushNamed(
            Routes::payment, PaymentScreen::routeArgument(std::nullopt, {demoOrder(sequence)})));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Opens the floor and then the payment of the demo order, and waits for the bill detail.
    PaymentScreen *openPayment(int sequence = 1, bool withFloor = true)
    {
        if (withFloor)
            navigator->pushNamed(Routes::table);
        PaymentScreen *screen = pushPayment(sequence);
        if (!screen)
            return nullptr;
        EXPECT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Detail")); }));
        return screen;
    }
    // The holder is idle with `type` selected and the panels show its last state.
    static bool isSettledOn(PaymentScreen *screen, const QString &type)
    {
        PaymentBloc *bloc = screen->paymentBloc();
        if (!bloc || bloc->runningHandlers() > 0 || bloc->selectedCategoryType() != type ||
            holds_alternative<PaymentLoading>(bloc->state()))
            return false;
        screen->rebuildNow();
        return true;
    }
    // Sends one event and waits until the holder and the panels have followed it.
    template <class E> void send(PaymentScreen *screen, E event)
    {
        screen->paymentBloc()->add(std::move(event));
        ASSERT_TRUE(
            waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }, 10000));
        pumpEvents(10);
        screen->rebuildNow();
    }
    void openCategory(PaymentScreen *screen, const QString &type)
    {
        screen->paymentBloc()->add(FetchPromotionsRequest{type});
        ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, type); }, 10000));
    }
    PromotionPtr onPages(PaymentScreen *screen, const QString &code)
    {
        for (const auto &page : screen->paymentBloc()->promotionPages()) {
            for (const PromotionPtr &p : page) {
                if (p->code == code)
                    return p;
            }
        }
        ADD_FAILURE() << "no promotion " << code.toStdString();
        return nullptr;
    }
    size_t posts(const char *path) { return terminal.server.requests().count("POST", path); }
    // The dialog of the dialog service opened last, if any.
    static QDialog *topDialog()
    {
        const QList<QDialog *> open = DialogService::contexts();
        return open.isEmpty() ? nullptr : open.back();
    }

    // Whether `dialog` shows `text` in one of its labels or texts.
    static bool dialogShows(QDialog *dialog, const QString &text)
    {
        if (!dialog)
            return false;
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->text() == text)
                return true;
        }
        for (const TextElement *element : dialog->findChildren<TextElement *>()) {
            if (element->text() == text)
                return true;
        }
        return false;
    }

    // Saves a picture of the window when BREVANE_SHOTS_DIR names a folder.
    void shoot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        pumpEvents(30);
        QDir().mkpath(dir);
        const QImage image = window.grab().toImage();
        EXPECT_EQ(image.size(), QSize(1280, 720));
        EXPECT_TRUE(image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    SignInTerminal terminal;
    ScopedSettings &settings = terminal.settings;
    ManualClock clock;
    PrinterSimulator printer;
    QMainWindow window;
    Navigator *navigator = nullptr;
};

} // namespace brevane::test
