#pragma once

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/application/promotion_mb/promotion_mb_bloc.h"
#include "app/core/app_data.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/routes/order_detail_openers.h"
#include "app/view_mobile/routes/order_start_openers.h"
#include "app/view_mobile/screens/check_bill/check_bill_screen.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/view_mobile/screens/order_detail/menu_list.h"
#include "app/view_mobile/screens/order_detail/menu_row.h"
#include "app/view_mobile/screens/payment/payment_screen.h"
#include "app/view_mobile/screens/promotion/discount_item_screen.h"
#include "app/view_mobile/screens/promotion/e_promotion_button.h"
#include "app/view_mobile/screens/promotion/e_promotion_screen.h"
#include "app/view_mobile/screens/promotion/promotion_list.h"
#include "app/view_mobile/screens/promotion/promotion_screen.h"
#include "app/widgets/snack_bar.h"
#include "tests/integration/handheld_order_elements/order_elements_fixture.h"
#include "tests/support/input_events.h"
#include "tests/support/printer_simulator.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace brevane::test {

using mobile::PromotionButton;
using mobile::PromotionList;

// Saves the handheld window to build/dev/shots/handheld_settlement/<name>.png for review.
inline void saveSettlementShot(QWidget &widget, const QString &name)
{
    const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_settlement");
    QDir().mkpath(dir);
    pumpEvents(60);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

inline void doubleTap(QWidget *widget)
{
    const QPoint at = widget->rect().center();
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    sendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// A signed-in handheld on the stand-in store server with the floor below, from which the
// check-bill screen of a demo order opens as the order detail opens it.
class Settlement : public HandheldOrderElements
{
protected:
    void SetUp() override
    {
        std::set<std::string> features = headerFeatures();
        features.insert("E_PROMOTION_BUTTON");
        setFeatures(features);
        // The demo store lacks the e-promotion feature: it is added, active.
        server.data().updateAll([&](Json &documents) {
            Json &list = documents["store"]["features"];
            for (const Json &feature : list) {
                if (feature.value("feature_id", "") == "E_PROMOTION_BUTTON")
                    return Json();
            }
            list.push_back({{"feature_id", "E_PROMOTION_BUTTON"},
                            {"feature_name", "E-promotion button"},
                            {"is_active", true},
                            {"mandatory", false}});
            return Json();
        });
        signIn(QStringLiteral("1111"), "S01", currency);
    }
    ~Settlement() override
    {
        stop();
        AppData::instance().printerType.reset();
        AppData::instance().printerInformation.reset();
    }

    // Opens the floor, then the check-bill screen of `order` over it, and waits for the order as
    // the server holds it and for its categories. The holder shows itself loaded before the read
    // has come (its line list clears the last reason on the empty holder): the read is done once
    // the holder has the server's order and nothing runs on it.
    mobile::CheckBillScreen &openCheckBill(const Json &order)
    {
        orderJson = order;
        key = OrderKey::fromOrder(Order::fromJson(order));
        navigator().pushNamed(mobile::Routes::outlet);
        mobile::openCheckBillScreen(navigator(), key,
                                    [this](const QVariant &) { ++checkBillClosed; });
        checkBill = pageAs<mobile::CheckBillScreen>();
        if (!checkBill)
            throw std::runtime_error("no check-bill screen");
        EXPECT_TRUE(waitUntil([&] {
            return bloc().hasServerOrder() && idle() && loaded() &&
                   holds_alternative<GetPromotionMbState>(checkBill->promotionBloc().state());
        }));
        pumpEvents(20);
        return *checkBill;
    }

    mobile::PaymentScreen &openPayment()
    {
        click(checkBill->nextButton());
        payment = pageAs<mobile::PaymentScreen>();
        if (!payment)
            throw std::runtime_error("no payment screen");
        EXPECT_TRUE(waitUntil([&] {
            return loaded() && idle() && !payment->detailBill()->rows().isEmpty() &&
                   holds_alternative<GetPromotionMbState>(payment->promotionBloc().state());
        }));
        pumpEvents(20);
        return *payment;
    }

    OrderDetailBloc &bloc() { return checkBill->orderDetailBloc(); }
    bool loaded() { return holds_alternative<order_detail::Loaded>(bloc().state()); }
    bool idle() { return bloc().runningHandlers() == 0; }
    bool settled()
    {
        return waitUntil([&] { return idle() && loaded(); });
    }

    // Types `text` into the amount dialog open now and presses its update button.
    bool typeAmount(const QString &text, const QString &shot = QString())
    {
        if (!waitUntil([&] { return !openDialogs(QStringLiteral("amountDialog")).isEmpty(); }))
            return false;
        QDialog *dialog = openDialogs(QStringLiteral("amountDialog")).first();
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("amountField"));
        field->setFocus();
        keyClicks(field, text);
        if (!shot.isEmpty())
            saveSettlementShot(*frame, shot);
        auto *update = dialog->findChild<QPushButton *>(QStringLiteral("action.update"));
        // The button names what it does, whatever was typed.
        EXPECT_EQ(update->text(), brevane::tr(QStringLiteral("action.updateAmount")));
        click(update);
        return true;
    }

    // The first promotion button of the payment tabs whose promotion has `code`.
    static PromotionButton *buttonOf(PromotionList &list, const QString &code)
    {
        for (int tab = 0; tab < list.tabBar()->count(); ++tab) {
            for (PromotionButton *button : list.buttonsOf(tab)) {
                if (button->promotion().code == code) {
                    list.tabBar()->setCurrentIndex(tab);
                    pumpEvents(5);
                    return button;
                }
            }
        }
        return nullptr;
    }

    mobile::AmountRow *billRow(const QString &key)
    {
        for (mobile::AmountRow *row : payment->detailBill()->rows()) {
            if (row->objectName() == key)
                return row;
        }
        return nullptr;
    }

    // Makes the drink of `order` (as the server holds it) a line of two.
    Json withDrinkOfTwo(Json order)
    {
        server.data().updateAll([&](Json &documents) {
            for (Json &stored : documents["orders"]) {
                if (stored.value("order_sequence", Json()) != order["order_sequence"] ||
                    stored.value("open_date", Json()) != order["open_date"])
                    continue;
                for (Json &line : stored["items"]) {
                    if (line.value("menu_code", "") == "D101") {
                        line["quantity"] = 2;
                        line["total_price"] = 2 * line.value("price", 0.0);
                        line["total_price_exclude_vat"] = line["total_price"];
                    }
                }
                order = stored;
            }
            return Json();
        });
        return order;
    }

    size_t payments() { return count("POST", "/pos/table-payment/"); }

    // Accepts every alert and error dialog open now; answers how many there were.
    static int closeDialogs()
    {
        int closed = 0;
        for (QDialog *dialog : openDialogs()) {
            dialog->accept();
            ++closed;
        }
        pumpEvents(10);
        return closed;
    }

    QString currency = QStringLiteral("VND");
    QPointer<mobile::CheckBillScreen> checkBill;
    QPointer<mobile::PaymentScreen> payment;
    int checkBillClosed = 0;
};

} // namespace brevane::test
