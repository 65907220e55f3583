#pragma once

#include "app/application/order_detail/order_detail_bloc.h"
#include "app/domain/order/order_key.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/payment/payment_emoney.h"
#include "app/view_mobile/screens/receipt/receipt_detail_screen.h"
#include "app/view_mobile/screens/top/top_screen.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"
#include "tests/support/store_server/handheld_order_demo.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevane::test {

// Saves `widget` to build/dev/shots/handheld_emoney_receipt/<name>.png for review.
inline void saveEmoneyShot(QWidget &widget, const QString &name)
{
    const QString dir =
        QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/handheld_emoney_receipt");
    QDir().mkpath(dir);
    pumpEvents(30);
    widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Stands in for the screens that open the two pages (the payment screen, the order and
// reservation lists): it holds the payment screen's order-detail holder and opens the e-money
// page on it, or the receipt detail of a key.
class OpenerPage : public QWidget
{
public:
    explicit OpenerPage(BlocPtr<OrderDetailBloc> holder) : m_holder(std::move(holder))
    {
        setObjectName(QStringLiteral("OpenerPage"));
        auto *column = new QVBoxLayout(this);
        emoney = new QPushButton(QStringLiteral("E-money"), this);
        receipt = new QPushButton(QStringLiteral("Receipt"), this);
        column->addWidget(emoney);
        column->addWidget(receipt);
        column->addStretch(1);
        connect(emoney, &QPushButton::clicked, this, [this] {
            popped = false;
            result = QVariant();
            Navigator::of(this)->push(new mobile::PaymentEmoney(*m_holder), {},
                                      [this](const QVariant &value) {
                                          popped = true;
                                          result = value;
                                      });
        });
        connect(receipt, &QPushButton::clicked, this,
                [this] { Navigator::of(this)->push(new mobile::ReceiptDetailScreen(key)); });
    }
    OrderDetailBloc &holder() const { return *m_holder; }

    QPushButton *emoney;
    QPushButton *receipt;
    OrderKey key;
    bool popped = false;
    QVariant result;

private:
    BlocPtr<OrderDetailBloc> m_holder;
};

// A signed-in handheld in its 390x844 window on the manual clock, with the opener page on top of
// the top screen under the order list's route name, so that a finished payment returns to it.
// Its holder has loaded the handheld order of H01.
class HandheldEmoneyReceipt : public HandheldShell
{
protected:
    void SetUp() override
    {
        // The two wallets in colours of their own.
        Json master = server.data().get("master_data");
        for (Json &p : master["promotions"]) {
            if (p.value("payment_code", "") == "MOMO") {
                p["btnbcolor"] = "A50064";
                p["btnfcolor"] = "FFFFFF";
            } else if (p.value("payment_code", "") == "LOTUSPAY") {
                p["btnbcolor"] = "0068FF";
                p["btnfcolor"] = "FFFFFF";
            }
        }
        server.data().set("master_data", master);
        handheldOrder = addHandheldDetailOrder(server);
        storeConnection();
        storeSignIn(QStringLiteral("1111"), "S01");
        start();
        ASSERT_TRUE(waitForOnly<mobile::TopScreen>());
        ASSERT_TRUE(waitUntil([] { return mobile::App::instance().posBloc().hasFetchedPos(); }));
        opener = new OpenerPage(makeBloc<OrderDetailBloc>(mobile::App::instance().posBloc().pos()));
        navigator().push(opener, {mobile::Routes::orderList, {}});
        send(GetOrderDetailList{detailKeys()});
        ASSERT_TRUE(holds_alternative<order_detail::Loaded>(holder().state()));
        server.requests().clear();
    }

    void TearDown() override { stop(); }

    OrderDetailBloc &holder() { return opener->holder(); }
    template <class E> void send(E event)
    {
        holder().add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return holder().runningHandlers() == 0; }));
    }

    QVariantMap detailKeys() const
    {
        return {{QStringLiteral("store_code"), QStringLiteral("ST01")},
                {QStringLiteral("table_code"), QStringLiteral("H01")},
                {QStringLiteral("open_date"), QString::fromStdString(openDate())},
                {QStringLiteral("order_sequence"), sequence()},
                {QStringLiteral("cleaning"), false}};
    }
    std::string openDate() const { return handheldOrder["open_date"].get<std::string>(); }
    qint64 sequence() const { return handheldOrder["order_sequence"].get<qint64>(); }

    Promotion masterPromotion(const std::string &code)
    {
        const Json master = server.data().get("master_data");
        for (const Json &p : master["promotions"]) {
            if (p.value("payment_code", "") == code)
                return Promotion::fromJson(p);
        }
        ADD_FAILURE() << "no promotion " << code;
        return {};
    }

    // The order paid by MoMo (`momoAmount`) and, unless `withLotus` is false, LotusPay for the
    // rest.
    void payByEMoney(double momoAmount, bool withLotus = true)
    {
        send(AddPromotionOrderEvent{masterPromotion("MOMO")});
        send(UpdatePromotionOrderEvent{masterPromotion("MOMO"), momoAmount});
        if (withLotus)
            send(AddPromotionOrderEvent{masterPromotion("LOTUSPAY")});
        server.requests().clear();
    }

    // Each status request of `code` answers the next of `statuses`.
    void setScript(const std::string &code, Json statuses)
    {
        const std::string type = paymentType(code);
        server.data().updateAll([&](Json &documents) {
            documents["epayments"]["status_scripts"][type] = std::move(statuses);
            return 0;
        });
    }
    std::string paymentType(const std::string &code)
    {
        return masterPromotion(code).parentType.toStdString() + code;
    }

    ManualClock clock{QDateTime::currentDateTime()};
    Json handheldOrder;
    OpenerPage *opener = nullptr;
};

} // namespace brevane::test
