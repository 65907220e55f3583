#include "app/application/customer/customer_bloc.h"
#include "app/printing/qr_code_widget.h"
#include "app/view_desktop/screens/customer/crm_customer_card.h"
#include "app/view_desktop/screens/customer/customer_detail.h"
#include "app/view_desktop/screens/customer/customer_history.h"
#include "app/view_desktop/screens/customer/payment_history_item.h"
#include "app/view_desktop/screens/customer/point_history_item.h"
#include "app/view_desktop/screens/customer/search_customer_group.h"
#include "app/widgets/buttons/select_one_toggle_button.h"
#include "tests/integration/customer_screens/customer_screens_support.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace brevane;
using namespace brevane::test;

namespace {

// The search on a page of its own, on a customer holder of the page.
class CustomerSearch : public CustomerScreensTest
{
protected:
    // The stretch goes below the search group and takes the spare height, so the group stays at
    // the top of the page.
    CustomerSearch()
    {
        search = new SearchCustomerGroup(bloc.get());
        place(search);
        static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    }

    // Counts from zero in each test, because the base fixture clears the request record at the end
    // of its constructor.
    size_t searches() { return count("GET", "/api/pos/customer/search/"); }
    bool searchingShown() { return search->searchingDialog() != nullptr; }
    // Types, waits the second, and waits for the answer.
    void typeAndWait(const QString &text)
    {
        // The typing delay runs on the test clock and costs no real time, while the answer comes
        // from the server and is waited for in real time. Both the holder and the searching dialog
        // have to be finished before the caller looks at the list.
        type(search->field(), text);
        tick(SearchCustomerGroup::kDebounceMs);
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0 && !searchingShown(); }));
        pumpEvents(10);
    }

    BlocPtr<CustomerBloc> bloc = makeBloc<CustomerBloc>();
    // The page owns it once it is placed; this is only a pointer to it.
    SearchCustomerGroup *search = nullptr;
};

TEST_F(CustomerSearch, TypingWaitsASecondThenSearchesOnceWithTheStoreAndBrand)
{
    type(search->field(), QStringLiteral("Tana"));
    tick(900);
    EXPECT_EQ(searches(), 0u);
    type(search->field(), QStringLiteral("ka")); // typing again starts the wait over
    tick(900);
    EXPECT_EQ(searches(), 0u);
    // By now 1800 ms have passed since the first key but only 900 since the last one. These 100 ms
    // complete the second after the last key, and the search goes out.
    tick(100);
    ASSERT_TRUE(waitUntil([&] { return !searchingShown() && bloc->runningHandlers() == 0; }));
    pumpEvents(10);
    ASSERT_EQ(searches(), 1u);
    const auto sent = terminal.server.requests().last("GET", "/api/pos/customer/search/");
    // The single request carries the whole text "Tanaka"; "Tana" was not searched on its own.
    EXPECT_EQ(sent->queryItem("q"), "Tanaka");
    EXPECT_EQ(sent->queryItem("store_code"), "ST01");
    EXPECT_EQ(sent->queryItem("brand_id"), "B01");
    ASSERT_TRUE(search->isSuggestionBoxShown());
    ASSERT_EQ(search->suggestions()->count(), 1);
    shot("customer", "search_suggestions");

    // The same text again: nothing new is asked, the held list answers.
    type(search->field(), QStringLiteral("x"));
    // The field is back at "Tanaka", the keyword last searched, by the time the delay runs out.
    search->field()->backspace();
    tick(SearchCustomerGroup::kDebounceMs);
    EXPECT_EQ(searches(), 1u);
    EXPECT_TRUE(search->isSuggestionBoxShown());

    // A cleared field answers an empty list without asking.
    search->field()->clear();
    // The full delay has to pass here, or a request still waiting to be sent would escape the
    // count.
    tick(SearchCustomerGroup::kDebounceMs);
    EXPECT_EQ(searches(), 1u);
    EXPECT_FALSE(search->isSuggestionBoxShown());
}

TEST_F(CustomerSearch, TheOnlineSegmentEmptiesTheListAndKeepsTheKeyword)
{
    typeAndWait(QStringLiteral("09"));
    // Two customers must be held first, otherwise the emptying below would show nothing.
    EXPECT_EQ(search->heldCustomers().size(), 2);
    // Button 1 is the online segment.
    search->findChild<SelectOneToggleButton *>("customerFilter")->button(1)->click();
    ASSERT_TRUE(waitUntil([&] { return search->heldCustomers().isEmpty(); }));
    EXPECT_EQ(search->filterIndex(), 1);
    EXPECT_EQ(search->lastKeyword(), "09");
    EXPECT_EQ(search->field()->text(), "09");
    // The same keyword is not searched again under the new segment.
    type(search->field(), QStringLiteral("1"));
    search->field()->backspace();
    tick(SearchCustomerGroup::kDebounceMs);
    EXPECT_EQ(searches(), 1u);
}

TEST_F(CustomerSearch, ChoosingASuggestionSelectsTheCustomerUnderTheSearchingDialog)
{
    typeAndWait(QStringLiteral("Mai"));
    ASSERT_EQ(search->suggestions()->count(), 1);
    // Holds the detail answer back for 300 ms so that the searching dialog stays up long enough to
    // be seen and checked.
    terminal.server.setFault("GET", "/pos/customer/{key}/detail/", RouteFault::delay(300));
    // A tap on the row chooses it.
    QWidget *row = search->suggestions()->shownRow(0);
    ASSERT_NE(row, nullptr);
    click(row, QPoint(40, row->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return searchingShown(); }));
    EXPECT_TRUE(search->searchingDialog()->isModal());
    shot("customer", "searching_dialog");
    ASSERT_TRUE(waitUntil([&] { return !searchingShown(); }));
    ASSERT_TRUE(bloc->customer().has_value());
    EXPECT_EQ(bloc->customer()->id, "C1001");
    // Choosing a row reads the detail, the point history and the purchase history, once each.
    EXPECT_EQ(count("GET", "/api/pos/customer/C1001/detail/"), 1u);
    EXPECT_EQ(count("GET", "/api/pos/customer/C1001/point-history/"), 1u);
    EXPECT_EQ(count("GET", "/api/pos/customer/C1001/history/"), 1u);
    EXPECT_FALSE(search->isSuggestionBoxShown());
}

TEST_F(CustomerSearch, AFailedSearchGivesOneAlertAndClosesTheSearchingDialog)
{
    terminal.server.setFault("GET", "/pos/customer/search/", RouteFault::reply(500));
    type(search->field(), QStringLiteral("Mai"));
    tick(SearchCustomerGroup::kDebounceMs);
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return !searchingShown(); }));
    // The first call waits for the alert. The second waits a short while for another one and is
    // expected to run out, which shows that the failure was not reported twice.
    EXPECT_EQ(terminal.errors.waitFor(1).size(), 1u);
    pumpEvents(50);
    EXPECT_EQ(terminal.errors.waitFor(2, 200).size(), 1u);
    EXPECT_FALSE(search->isSuggestionBoxShown());
}

// The card and the panels of a customer read from the server.
class CustomerCardAndPanels : public CustomerScreensTest
{
protected:
    // Only the id is filled in; the handler reads the rest from the server. The customer returned
    // is the one the holder ends up with, empty when it has none. The wait uses EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    std::optional<Customer> select(const char *id)
    {
        Customer wanted;
        wanted.id = QString::fromLatin1(id);
        bloc->add(SelectCustomerRequest{wanted});
        EXPECT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
        return bloc->customer();
    }
    BlocPtr<CustomerBloc> bloc = makeBloc<CustomerBloc>();
};

TEST_F(CustomerCardAndPanels, TheCardShowsTheCustomerAndAQrCodeOfItsCode)
{
    const std::optional<Customer> mai = select("C1001");
    ASSERT_TRUE(mai);
    int closes = 0, details = 0, histories = 0;
    // The callbacks are passed in the order close, detail, history. Each button is clicked once
    // below, so a count of one for each also shows that no button runs another's callback.
    auto *card = new CRMCustomerCard(
        mai, QMargins(10, 10, 10, 10), [&] { ++closes; }, [&] { ++details; }, [&] { ++histories; });
    place(card);
    EXPECT_EQ(card->nameText(), "Mai Tanaka");
    EXPECT_EQ(card->phoneText(), "0901234567");
    EXPECT_EQ(card->idText(), "ID: C1001");
    EXPECT_EQ(card->dateText(), "2025/03/02");
    ASSERT_NE(card->qrCode(), nullptr);
    // Reads the code back from the drawn pixels. It holds the customer's own QR text,
    // "CRM:UC-1001", and not the id C1001 shown on the card.
    EXPECT_EQ(decodeQr(card->qrCode()), "CRM:UC-1001");
    click(card->detailButton());
    click(card->historyButton());
    click(card->closeButton());
    EXPECT_EQ(std::tuple(details, histories, closes), std::tuple(1, 1, 1));
    shot("customer", "card");

    // Without a customer the texts become empty, and the QR code and the buttons are gone, not
    // just disabled: their accessors return null and must not be clicked.
    card->setCustomer(std::nullopt);
    pumpEvents(10);
    EXPECT_EQ(card->nameText(), "");
    EXPECT_EQ(card->idText(), "");
    EXPECT_EQ(card->dateText(), "");
    EXPECT_EQ(card->qrCode(), nullptr);
    EXPECT_EQ(card->closeButton(), nullptr);
    EXPECT_EQ(card->detailButton(), nullptr);
}

TEST_F(CustomerCardAndPanels, ThePointsPanelShowsTheLevelAndWholePoints)
{
    // Changed before select(), which reads the total from the server. A seven-digit total shows
    // the grouping: 1234567 becomes "1,234,567".
    terminal.server.data().update(
        "customers", [](Json &document) { document["customers"][0]["total_point"] = 1234567; });
    select("C1001");
    CustomerDetail gold(bloc.get());
    EXPECT_EQ(gold.levelText(), "Gold");
    EXPECT_EQ(gold.totalPointsText(), "1,234,567");
    EXPECT_EQ(gold.availablePointsText(), "980");
    EXPECT_EQ(gold.expirePointsText(), "40");
    EXPECT_EQ(gold.expiredDateText(), "2027-03-02");
    // C1002 has no level, so the level text is empty while the points still show.
    select("C1002");
    CustomerDetail noLevel(bloc.get());
    EXPECT_EQ(noLevel.levelText(), "");
    EXPECT_EQ(noLevel.totalPointsText(), "120");
}

TEST_F(CustomerCardAndPanels, HistoryRowsShowSignsColoursStoresAndTheCurrencysDecimals)
{
    // Gives C1002 three rows: one earned, one spent and one without a type, which is the case
    // where no sign can be chosen.
    terminal.server.data().update("customers", [](Json &document) {
        document["point_histories"]["C1002"] = Json::parse(R"([
            {"id": 7, "detail": "Dinner", "type": "earn", "point": 1500, "created_at": "2026-12-05T12:45:00"},
            {"id": 8, "detail": "Redeemed", "type": "spent", "point": 1500, "created_at": "2026-12-06T13:00:00"},
            {"id": 9, "detail": "Adjustment", "point": 10, "created_at": "2026-12-07T13:00:00"}])");
    });
    select("C1002");
    Pos twoDecimals = pos();
    // Pos holds its currency by pointer, so a new rate object is made and put into this copy of
    // the POS.
    auto currency = std::make_shared<CurrencyRate>(*twoDecimals.currency);
    currency->origin->decimalDigit = 2;
    twoDecimals.currency = currency;
    CustomerHistory history(bloc.get(), twoDecimals);
    history.resize(700, 500);
    ASSERT_FALSE(history.isLoading());

    // Page 0 holds the point rows and page 1 the purchases.
    const auto points = history.page(0)->findChildren<PointHistoryItem *>();
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[0]->pointsText(), "+ 1,500");
    EXPECT_EQ(points[0]->pointsColor(), PointHistoryItem::earningColor());
    EXPECT_EQ(points[1]->pointsText(), "- 1,500");
    EXPECT_EQ(points[1]->pointsColor(), PointHistoryItem::spendingColor());
    EXPECT_NE(PointHistoryItem::earningColor(), PointHistoryItem::spendingColor());
    // A row without a type shows no points at all, although its value is 10.
    EXPECT_EQ(points[2]->pointsText(), "");
    EXPECT_EQ(points[0]->timeText(), "2026/12/05 12:45");

    const auto purchases = history.page(1)->findChildren<PaymentHistoryItem *>();
    ASSERT_EQ(purchases.size(), 2);
    EXPECT_EQ(purchases[0]->storeText(), "Paid at Brevane Demo Bistro");
    // The two decimals apply to money only: 185000 becomes "185,000.00", while 1500 points above
    // stay "1,500".
    EXPECT_EQ(purchases[0]->totalText(), "185,000.00");
    // With no store name to show, the label stands alone and has no space after it.
    EXPECT_EQ(purchases[1]->storeText(), "Paid at");
    EXPECT_EQ(purchases[1]->totalText(), "64,500.00");

    // The other tab slides its page in over 200 ms, linearly; the current tab does nothing.
    history.tabButton(0)->click();
    EXPECT_EQ(history.pageAnimation()->state(), QAbstractAnimation::Stopped);
    history.tabButton(1)->click();
    EXPECT_EQ(history.tabIndex(), 1);
    EXPECT_EQ(history.pageAnimation()->duration(), CustomerHistory::kSlideMs);
    EXPECT_EQ(history.pageAnimation()->easingCurve().type(), QEasingCurve::Linear);
    // The offset runs to 1.0 when the second page is fully in. The limit of 1000 ms leaves ample
    // room for the 200 ms slide.
    EXPECT_TRUE(waitUntil([&] { return history.pageOffset() == 1.0; }, 1000));
}

TEST_F(CustomerCardAndPanels, TheHistoryShowsASpinnerUntilTheHistoriesAreRead)
{
    select("C1001");
    CustomerHistory history(bloc.get(), pos());
    // Set after select(), so the first reading is quick and only the one asked for below is slow.
    terminal.server.setFault("GET", "/pos/customer/{key}/history/", RouteFault::delay(300));
    bloc->add(ShowHistoryCustomerRequest{});
    bloc->add(FetchHistoryCustomerRequest{});
    // Checked straight after the events are added, while the delayed answer is still out.
    EXPECT_TRUE(history.isLoading());
    // The panel itself is never shown here, so isVisible() would be false for the spinner too.
    // isVisibleTo() asks whether it would show together with the panel.
    EXPECT_TRUE(history.findChild<QWidget *>("customerHistorySpinner")->isVisibleTo(&history));
    ASSERT_TRUE(waitUntil([&] { return !history.isLoading(); }));
    EXPECT_EQ(history.page(0)->findChildren<PointHistoryItem *>().size(), 2);
    EXPECT_EQ(history.page(1)->findChildren<PaymentHistoryItem *>().size(), 1);
}

} // namespace
