// The payment screen's second display and its customer dialog.

#include "tests/integration/payment_screen/payment_screen_fixture.h"

#include "app/application/customer/customer_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/core/translator.h"
#include "app/network/second_display_socket.h"
#include "app/ui_kit/text_element.h"
#include "app/view_desktop/screens/payment/action_button_bottom_widget.h"
#include "app/view_desktop/screens/payment/payment_right.h"
#include "app/view_desktop/screens/payment/select_customer_dialog.h"
#include "app/view_desktop/screens/table/tables_screen.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "tests/support/second_display_simulator.h"
#include "tests/support/unconnectable_port.h"

#include <QPushButton>

using namespace brevane;
using namespace brevane::test;

namespace {

// The tag a state is mirrored under; empty for states that are not mirrored.
QString mirroredTag(const PaymentState &state)
{
    // Five success states share one tag, so an opened category and cash taken in both count as
    // showOrder, and the test tells them apart by number alone.
    if (holds_alternative<FetchPromotionsSuccess>(state) ||
        holds_alternative<FetchPromotionsSuccessAndHideIndicator>(state) ||
        holds_alternative<IncreQuantityCashSuccess>(state) ||
        holds_alternative<CashInSuccess>(state) ||
        holds_alternative<SelectEMoneyPaymentRequestSuccess>(state))
        return SecondDisplayTag::showOrder;
    if (holds_alternative<OpenDialogPaymentEmoneyState>(state))
        return SecondDisplayTag::openEPayment;
    if (holds_alternative<GetEPaymentInformationSuccess>(state) ||
        holds_alternative<EPaymentQRCodeExpired>(state))
        return SecondDisplayTag::toggleQr;
    if (holds_alternative<CloseEPaymentDialogRequestSuccess>(state))
        return SecondDisplayTag::closeEPayment;
    // The recorder in openRecorded() skips an empty tag, so such a state adds nothing to the
    // expected messages.
    return {};
}

// Compares two records of the same run: the tags derived from the payment holder's states, and the
// messages that reach a simulated display. Tests open the screen through openRecorded(), drive the
// holder, and then match the two.
class SecondDisplayTest : public PaymentScreenTest
{
protected:
    // The base constructor has already switched the second display off. Here it just gets its
    // address; the switch itself is left to openRecorded().
    SecondDisplayTest()
    {
        settings.config([&](FileReader::Settings &s) {
            s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(display.port());
        });
    }

    // Opens the payment and records the tags of the mirrored states from then on. The display
    // setting `on` takes effect once the floor below has loaded, so only the payment talks to it.
    PaymentScreen *openRecorded(bool on)
    {
        // A test can call this more than once, so the switch is put back to off whatever an
        // earlier call left.
        settings.config([&](FileReader::Settings &s) { s.secondDisplay = false; });
        PaymentScreen *screen = openPayment(1);
        // Index 0 is the top page and index 1 the floor that openPayment() pushed, with the
        // payment above it. This holds only if the stack was at the top page before the call.
        auto *floor = qobject_cast<TablesScreen *>(navigator->pageAt(1));
        EXPECT_NE(floor, nullptr);
        // The expectation above doesn't stop the function, so the lambda tests the pointer again;
        // with no floor the wait runs out instead of crashing.
        EXPECT_TRUE(waitUntil([&] {
            return floor && holds_alternative<TableLoadingSuccess>(floor->floor().state());
        }));
        pumpEvents(20);
        settings.config([&](FileReader::Settings &s) { s.secondDisplay = on; });
        if (!screen)
            return nullptr;
        PaymentBloc *bloc = screen->paymentBloc();
        // Connected after the opening has settled, so the states of the opening itself aren't
        // recorded. The holder is also the context object, so the connection ends with it.
        QObject::connect(bloc, &BlocBase::stateChanged, bloc, [this, bloc] {
            const QString tag = mirroredTag(bloc->state());
            if (!tag.isEmpty())
                expectedTags.push_back(tag.toStdString());
        });
        return screen;
    }

    // A few mirrored states: a category, cash, and the e-payment steps.
    void runMirroredStates(PaymentScreen *screen)
    {
        send(screen, CashInRequest{1000});
        openCategory(screen, QStringLiteral("EMoney"));
        send(screen, AddEMoneyPromotionRequest{onPages(screen, "MOMO")});
        screen->paymentBloc()->add(PaymentRequest{});
        ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }));
        // Read from the current order after the payment request, because the following step needs
        // the promotion as the order holds it. The list must not be empty here, which the MOMO
        // event above provides for.
        const PromotionPtr momo = screen->paymentBloc()->currentOrder().emoneyPromotions().first();
        send(screen, GetEPaymentInformationRequest{momo, 1});
        // The test that uses this run expects isProcessPayment to be true in the closing message.
        send(screen, CloseEPaymentDialogRequest{true});
    }

    SecondDisplaySimulator display;
    std::vector<std::string> expectedTags;
};

TEST_F(SecondDisplayTest, EachMirroredStateArrivesOnceWithItsTagAndPayload)
{
    // The e-payment dialog is replaced by an opener that answers false at once, so the payment
    // request can finish with nobody there to close a dialog. The base destructor puts the default
    // back.
    PaymentScreen::setEPaymentDialogOpener(
        [](QWidget *, PaymentBloc *, AuthenticationBloc *) -> QCoro::Task<bool> {
            co_return false;
        });
    PaymentScreen *screen = openRecorded(true);
    ASSERT_NE(screen, nullptr);
    runMirroredStates(screen);
    // A lower bound, so that the comparison can't pass on an empty or nearly empty record.
    ASSERT_GE(expectedTags.size(), 5u);
    // The wait ends as soon as enough messages are in. The extra 100 ms lets a surplus one arrive
    // too, so that the equality check below can catch a state sent twice.
    ASSERT_TRUE(waitUntil([&] { return display.messageCount() >= expectedTags.size(); }, 10000));
    pumpEvents(100);
    const std::vector<SecondDisplaySimulator::Message> messages = display.messages();
    ASSERT_EQ(messages.size(), expectedTags.size());
    // Multisets compare how often each tag occurs and ignore the order of arrival: two showOrder
    // messages against three expected would fail, the same three in another order would not.
    std::multiset<std::string> sent;
    std::multiset<std::string> expected(expectedTags.begin(), expectedTags.end());
    for (const auto &message : messages) {
        sent.insert(message.typeRequest);
        const Json payload = message.payloadJson();
        ASSERT_TRUE(payload.is_object());
        EXPECT_TRUE(payload["order"].is_object());
        EXPECT_EQ(payload["order"].value("order_sequence", Json()), Json(1));
        // The order is expected in every message, but the POS data only in those that aren't
        // showOrder.
        const bool withPos = message.typeRequest != SecondDisplayTag::showOrder.toStdString();
        EXPECT_EQ(payload["pos"].is_object(), withPos) << message.typeRequest;
        if (message.typeRequest == SecondDisplayTag::closeEPayment.toStdString()) {
            EXPECT_EQ(payload["isProcessPayment"], Json(true));
        }
        if (message.typeRequest == SecondDisplayTag::toggleQr.toStdString()) {
            EXPECT_TRUE(payload["EPaymentInformation"].is_object());
        }
        // Searches the raw text rather than the parsed object, so a password key is found at any
        // depth.
        EXPECT_EQ(message.payload.find("\"password\""), std::string::npos);
    }
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(display.errors().empty());
    // A failed send would show as an alert, so an empty dialog list confirms that none was raised.
    EXPECT_TRUE(DialogService::contexts().isEmpty());
}

TEST_F(SecondDisplayTest, NothingIsSentWhenSwitchedOffOrWithoutAHost)
{
    // The first round has an address but the switch off; the second has the switch on but no
    // address. Either one missing must be enough to keep the display silent.
    for (int off = 0; off < 2; ++off) {
        SCOPED_TRACE(off == 0 ? "switched off" : "no host");
        if (off == 1)
            settings.config([&](FileReader::Settings &s) { s.secondDisplayUrl.reset(); });
        // Back to the top page, so that the floor of the next round lands at index 1 again, where
        // openRecorded() looks for it.
        navigator->popUntil(Navigator::withName(Routes::top));
        PaymentScreen *screen = openRecorded(off != 0);
        ASSERT_NE(screen, nullptr);
        openCategory(screen, QStringLiteral("Unpaid"));
        send(screen, CashInRequest{1000});
        ASSERT_FALSE(expectedTags.empty());
        // Leaves time for a late connection attempt before the count is read.
        pumpEvents(200);
        EXPECT_EQ(display.connectionsAccepted(), 0);
    }
}

TEST_F(SecondDisplayTest, AnUnreachableDisplayGivesOneAlertPerStateAndThePaymentCompletes)
{
    UnconnectablePort nowhere;
    // Replaces the simulator's address set by the fixture's constructor.
    settings.config([&](FileReader::Settings &s) {
        s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(nowhere.port());
    });
    PaymentScreen *screen = openRecorded(true);
    ASSERT_NE(screen, nullptr);
    openCategory(screen, QStringLiteral("Unpaid"));
    // Exactly the total is paid in, so no change is due when the pay button is tapped later.
    send(screen, CashInRequest{qint64(screen->paymentBloc()->total())});
    const size_t mirrored = expectedTags.size();
    // One state from opening the category and one from the cash; the number of alerts is measured
    // against this.
    ASSERT_EQ(mirrored, 2u);
    ASSERT_TRUE(
        waitUntil([&] { return DialogService::contexts().size() == int(mirrored); }, 10000));
    for (QDialog *alert : DialogService::contexts()) {
        EXPECT_TRUE(dialogShows(alert, brevane::tr("apiError.connectFailed")));
    }
    // The alerts are cleared before the payment goes on from the button.
    navigator->closeAllDialogs();
    pumpEvents(20);
    screen->right()->bottom()->payButton()->tap();
    // The payment is over when its page has gone and the floor is the last route again.
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack().last() == Routes::table; }, 15000));
    EXPECT_EQ(posts("/api/pos/table-payment/"), 1u);
}

// The customer dialog over the screen's payment holder, with the demo's customers.
class CustomerDialogTest : public PaymentScreenTest
{
protected:
    Customer demoCustomer(const char *id)
    {
        const Json document = terminal.server.data().get("customers");
        for (const Json &c : document["customers"]) {
            // A record without an id yields null here, which doesn't equal the wanted id, so it is
            // passed over.
            if (c.value("id", Json()) == Json(id))
                return Customer::fromJson(c);
        }
        ADD_FAILURE() << "no customer " << id;
        return Customer{};
    }
    // Opens the dialog, chooses `customer` in it and presses OK (or Cancel).
    void choose(PaymentScreen *screen, const Customer &customer, bool ok)
    {
        PaymentBloc &bloc = *screen->paymentBloc();
        QDialog *dialog = openDialogSelectCustomer(screen, bloc.customerBloc(), bloc);
        ASSERT_TRUE(waitUntil([&] { return bloc.customerBloc().runningHandlers() == 0; }));
        bloc.customerBloc().add(SelectCustomerRequest{customer});
        // The choice is made in the customer holder but has to reach the payment holder as its
        // pending customer. Pressing a button before that would act on the previous choice.
        ASSERT_TRUE(waitUntil(
            [&] { return bloc.pendingCustomer() && bloc.pendingCustomer()->id == customer.id; }));
        click(dialog->findChild<QPushButton *>(ok ? "selectCustomerOk" : "selectCustomerCancel"));
        // Waits for the holder, not for an applied customer: when a confirmation is needed, it is
        // still open on return and the caller has to answer it.
        ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; }, 10000));
        pumpEvents(20);
    }
    bool confirmShown()
    {
        QDialog *top = topDialog();
        return top && top->objectName() == "confirmChangeCustomerDialog";
    }
};

// One continuous story: the applied customer goes from none to C1001, stays so through a repeat
// and two cancels, and ends as C1002. A step moved elsewhere would start from a different
// customer.
TEST_F(CustomerDialogTest, TheSameCustomerAsksNothingAnotherAsksFirstAndCancelChangesNothing)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    const Customer mai = demoCustomer("C1001");
    const Customer linh = demoCustomer("C1002");

    // Nobody applied: OK applies the chosen customer without asking.
    choose(screen, mai, true);
    ASSERT_TRUE(bloc.customer().has_value());
    EXPECT_EQ(bloc.customer()->id, mai.id);
    EXPECT_FALSE(confirmShown());

    choose(screen, mai, true);
    EXPECT_FALSE(confirmShown());
    EXPECT_EQ(bloc.customer()->id, mai.id);

    // Cancel in the customer dialog: nothing changes and nothing is asked.
    choose(screen, linh, false);
    EXPECT_FALSE(confirmShown());
    EXPECT_EQ(bloc.customer()->id, mai.id);

    // Another customer: asked first; Cancel keeps the applied one.
    choose(screen, linh, true);
    ASSERT_TRUE(confirmShown());
    shoot(QStringLiteral("payment_customer_confirm"));
    click(topDialog()->findChild<QPushButton *>("confirmCustomerCancel"));
    pumpEvents(20);
    EXPECT_EQ(bloc.customer()->id, mai.id);

    // Asked again, OK applies it.
    choose(screen, linh, true);
    ASSERT_TRUE(confirmShown());
    click(topDialog()->findChild<QPushButton *>("confirmCustomerOk"));
    // The customer is optional, so it is tested before its id is read.
    ASSERT_TRUE(
        waitUntil([&] { return bloc.customer() && bloc.customer()->id == linh.id; }, 10000));
}

} // namespace
