// The handheld's customer searches answered with a whole customer base, as a CRM with a long list
// answers them: the results open with only the rows in view made, and a row reached by scrolling
// to the end acts on its own customer. What opening them takes in time and memory is measured by
// the benchmark (bench/bench_customer_list.cpp).

#include "tests/integration/handheld_customer/customer_fixture.h"

#include "app/view_mobile/screens/customer/crm_customer_card.h"
#include "app/view_mobile/screens/customer/crm_customer_detail_screen.h"
#include "app/view_mobile/screens/customer/crm_customer_screen.h"
#include "app/view_mobile/screens/customer/customer_common.h"
#include "app/view_mobile/screens/customer/customer_list_screen.h"

#include <QLineEdit>
#include <QScrollBar>

namespace brevane::test {
namespace {

constexpr int kBaseSize = 100000;
// When the wait for the results gives up: a limit for a loaded machine, not the time they take.
constexpr int kOpenWaitMs = 45000;
// The rows a list a page high makes: those in view and one past each edge. A column of one
// widget per row made all 100,000 of them.
constexpr int kMostRowsMade = 24;

class HandheldLongCustomerList : public HandheldCustomer
{
protected:
    void SetUp() override
    {
        signIn();
        server.data().update("customers",
                             [](Json &document) { document["base_size"] = kBaseSize; });
    }

    // Searches every customer (all phone numbers start with 09) with the search button and waits
    // for `list` to hold them, making only the rows in view, and to show the last row once
    // scrolled to the end.
    void searchAll(mobile::CustomerTextField *field, const std::function<LazyListView *()> &list)
    {
        field->field()->setText(QStringLiteral("09"));
        click(field->searchButton());
        ASSERT_TRUE(
            waitUntil([&] { return list() && list()->count() >= kBaseSize && list()->isVisible(); },
                      kOpenWaitMs));
        pumpEvents(20);
        // A wrong count stops the test here: scrolled on, a list of one widget per row would run
        // past any time limit.
        ASSERT_GT(list()->shownRows().size(), 0);
        ASSERT_LE(list()->shownRows().size(), kMostRowsMade);
        // The end is a scroll away; its row is made when it comes into view.
        list()->verticalScrollBar()->setValue(list()->verticalScrollBar()->maximum());
        pumpEvents(20);
        ASSERT_LE(list()->shownRows().size(), kMostRowsMade);
        ASSERT_NE(list()->shownRow(list()->count() - 1), nullptr);
    }
};

TEST_F(HandheldLongCustomerList, TheOrdersListLinksTheLastOfAHundredThousandCustomers)
{
    std::vector<std::optional<Customer>> changes;
    navigator().push(new mobile::CustomerListScreen(
        std::nullopt, [&](const std::optional<Customer> &c) { changes.push_back(c); }));
    auto *screen = waitForPage<mobile::CustomerListScreen>();
    ASSERT_TRUE(screen);
    mobile::customer_list::Body *all = screen->tabWidget()->body(0);
    const auto list = [&] { return all->findChild<LazyListView *>(); };
    ASSERT_NO_FATAL_FAILURE(searchAll(all->textField(), list));
    saveCustomerShot(*frame, QStringLiteral("customer_list_long_end"));

    auto *last = qobject_cast<mobile::customer_list::Row *>(list()->shownRow(list()->count() - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(), QStringLiteral("0900100000 - Guest 00100000"));
    click(last->linkButton());
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_TRUE(changes[0]);
    EXPECT_EQ(changes[0]->id, QStringLiteral("G00100000"));
    EXPECT_TRUE(last->linkButton()->isLinked());
}

TEST_F(HandheldLongCustomerList, TheCrmSearchOpensTheLastOfAHundredThousandCustomers)
{
    navigator().push(new mobile::CRMCustomerScreen);
    auto *screen = waitForPage<mobile::CRMCustomerScreen>();
    ASSERT_TRUE(screen);
    mobile::crm_customer::Body *all = screen->widget()->body(0);
    const auto list = [&] { return all->findChild<LazyListView *>(); };
    ASSERT_NO_FATAL_FAILURE(searchAll(all->textField(), list));

    auto *last =
        qobject_cast<mobile::crm_customer::ResultCard *>(list()->shownRow(list()->count() - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->nameText(), QStringLiteral("Guest 00100000"));
    click(last);
    auto *profile = waitForPage<mobile::CRMCustomerDetailScreen>();
    ASSERT_TRUE(profile);
    EXPECT_TRUE(waitUntil(
        [&] { return server.requests().count("GET", "/pos/customer/UG-00100000/detail/") == 1; }));
}

} // namespace
} // namespace brevane::test
