// The handheld's bill and payment when the order read comes forged, as a damaged or hostile store
// server might send it: one alert, "The order could not be read.", no figure of it, nothing
// checked, paid or printed from it; a read that is whole again works as usual.
#include "tests/integration/handheld_settlement/settlement_fixture.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/core/translator.h"
#include "app/ui_kit/text_element.h"
#include "app/view_mobile/shell/app.h"

namespace brevane::test {
namespace {

using mobile::PaymentScreen;

struct ForgedLine
{
    const char *name;
    std::function<void(Json &line)> edit;
};

const ForgedLine kForgedLines[] = {
    {"QuantityFraction", [](Json &line) { line["quantity"] = 1.5; }},
    {"PriceNaN", [](Json &line) { line["price"] = "NaN"; }},
};

void PrintTo(const ForgedLine &c, std::ostream *out)
{
    *out << c.name;
}

class ForgedBillRead : public Settlement, public ::testing::WithParamInterface<ForgedLine>
{
protected:
    void SetUp() override
    {
        Settlement::SetUp();
        printer.start();
        AppData::instance().printerType = QStringLiteral("0");
        AppData::instance().printerInformation = printer.address();
    }
    // Every read of `order` answered with its first line forged, until the faults are cleared.
    void forgeReadsOf(const Json &order)
    {
        Json forged = Json{{"result", order}};
        GetParam().edit(forged["result"]["items"][0]);
        server.setFault("GET", "/pos/order/",
                        RouteFault::raw(200, forged.dump(), "application/json; charset=utf-8"));
    }
    // The texts of the alerts and error dialogs open now.
    static QStringList alertTexts()
    {
        QStringList texts;
        for (QDialog *dialog : openDialogs()) {
            QString text = dialog->objectName();
            for (const TextElement *element : dialog->findChildren<TextElement *>()) {
                if (element->objectName() == QLatin1String("httpErrorTitle") ||
                    element->objectName() == QLatin1String("orderErrorMessage"))
                    text = element->text();
            }
            texts << text;
        }
        return texts;
    }
    size_t posted()
    {
        size_t count = 0;
        for (const char *path : {"/pos/table-payment/", "/pos/splitbill-payment/",
                                 "/pos/submit-checkbill/", "/pos/update-payment/"})
            count += server.requests().count("POST", path);
        return count;
    }
    // On the payment screen: cash for exactly what is due typed, ready to finish.
    bool cashForTheDue()
    {
        const double due = bloc().order().due;
        if (due <= 0)
            return false;
        doubleTap(billRow(QStringLiteral("payment.cash")));
        return typeAmount(QString::number(qint64(due))) && settled() &&
               payment->finishButton()->isEnabled();
    }

    PrinterSimulator printer;
};

// The check-bill screen's own read: one alert, the list says the read failed in place of the
// lines, and Bill check, Next (the payment), the promotions and the holder's own requests take
// nothing; its retry, the order read whole, has it checked and paid as usual.
TEST_P(ForgedBillRead, OnTheCheckBillScreenOneAlertAndNothingCheckedOrPaid)
{
    const Json order = addHandheldDetailOrder(server);
    forgeReadsOf(order);
    key = OrderKey::fromOrder(Order::fromJson(order));
    navigator().pushNamed(mobile::Routes::outlet);
    mobile::openCheckBillScreen(navigator(), key, [this](const QVariant &) { ++checkBillClosed; });
    checkBill = pageAs<mobile::CheckBillScreen>();
    ASSERT_NE(checkBill, nullptr);
    ASSERT_TRUE(waitUntil([&] { return bloc().lastReadFailed() && idle(); }));
    pumpEvents(300);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("The order could not be read.")});
    EXPECT_FALSE(loaded()) << "no order shown from that read";
    EXPECT_FALSE(checkBill->billCheckButton()->isEnabled());
    EXPECT_FALSE(checkBill->nextButton()->isEnabled());
    EXPECT_TRUE(checkBill->retryButton()->isVisible());
    saveSettlementShot(*frame, QStringLiteral("unread_check_bill_") + GetParam().name);
    EXPECT_EQ(closeDialogs(), 1);

    server.requests().clear();
    click(checkBill->billCheckButton());
    click(checkBill->nextButton());
    const std::optional<User> user = mobile::App::instance().authenticationBloc().state().user;
    bloc().add(PaymentOrderEvent{user, true});
    bloc().add(PaymentOrderEvent{user, false});
    bloc().add(order_detail::PrintCheckRequested{user});
    pumpEvents(500);
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_EQ(pageAs<mobile::CheckBillScreen>(), checkBill.data()) << "no payment page";
    EXPECT_EQ(posted(), 0u) << "nothing checked, paid or saved";
    EXPECT_EQ(server.requests().count("GET", "/pos/order/"), 0u) << "not read again by itself";
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join("|").toStdString();

    // The retry, the order read whole: checked and paid as usual.
    server.clearFaults();
    click(checkBill->retryButton());
    ASSERT_TRUE(settled());
    EXPECT_FALSE(bloc().lastReadFailed());
    EXPECT_FALSE(checkBill->retryButton()->isVisible());
    EXPECT_TRUE(checkBill->billCheckButton()->isEnabled());
    EXPECT_TRUE(checkBill->nextButton()->isEnabled());
    openPayment();
    EXPECT_GT(bloc().order().totalAmount, 0);
    ASSERT_TRUE(cashForTheDue());
    click(payment->finishButton());
    ASSERT_TRUE(waitUntil([&] { return payments() == 1 && !payment; }, 20000));
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join("|").toStdString();
}

// The payment screen's read before the payment goes (the settlement gate's): one alert, nothing
// posted, the bill as it was; Finish again, the reply read whole, pays once.
TEST_P(ForgedBillRead, OnFinishTheReadBeforeThePaymentIsToldOnceAndNothingIsPosted)
{
    const Json order = addHandheldDetailOrder(server);
    openCheckBill(order);
    openPayment();
    ASSERT_TRUE(cashForTheDue());
    const double total = bloc().order().totalAmount;
    server.requests().clear();
    forgeReadsOf(order);
    click(payment->finishButton());
    ASSERT_TRUE(waitUntil([&] { return !alertTexts().isEmpty() && idle(); }));
    pumpEvents(300);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("The order could not be read.")});
    EXPECT_EQ(posted(), 0u);
    ASSERT_NE(payment, nullptr);
    EXPECT_EQ(bloc().order().totalAmount, total) << "the bill as it was read";
    EXPECT_EQ(closeDialogs(), 1);

    server.clearFaults();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(payment->finishButton()->isEnabled());
    click(payment->finishButton());
    ASSERT_TRUE(waitUntil([&] { return payments() == 1 && !payment; }, 20000))
        << posted() << " " << alertTexts().join("|").toStdString();
    EXPECT_EQ(posted(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Forged, ForgedBillRead, ::testing::ValuesIn(kForgedLines),
                         [](const ::testing::TestParamInfo<ForgedLine> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace brevane::test
