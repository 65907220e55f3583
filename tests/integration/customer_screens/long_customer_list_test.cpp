// A customer search answered with a whole customer base, as a CRM with a long list answers it:
// the suggestion box opens making only the rows it shows, and a row tapped after scrolling to the
// end chooses that customer. What opening it takes in time and memory is measured by the
// benchmark (bench/bench_customer_list.cpp).

#include "app/application/customer/customer_bloc.h"
#include "app/view_desktop/screens/customer/search_customer_group.h"
#include "app/widgets/lazy_list_view.h"
#include "tests/integration/customer_screens/customer_screens_support.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace brevane;
using namespace brevane::test;

namespace {

constexpr int kBaseSize = 100000;
// When the wait for the box gives up: a limit for a loaded machine, not the time it takes.
constexpr int kOpenWaitMs = 45000;
// The rows a box five rows high makes: those in view and one past each edge. A box of one widget
// per row made all 100,000 of them.
constexpr int kMostRowsMade = 8;

class LongCustomerList : public CustomerScreensTest
{
protected:
    LongCustomerList()
    {
        search = new SearchCustomerGroup(bloc.get());
        place(search);
        static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
        terminal.server.data().update("customers",
                                      [](Json &document) { document["base_size"] = kBaseSize; });
    }

    BlocPtr<CustomerBloc> bloc = makeBloc<CustomerBloc>();
    SearchCustomerGroup *search = nullptr;
};

TEST_F(LongCustomerList, AHundredThousandCustomersOpenAtOnceAndTheLastRowChoosesItsCustomer)
{
    // Every customer of the base has a phone number starting with 09.
    type(search->field(), QStringLiteral("09"));
    tick(SearchCustomerGroup::kDebounceMs);
    ASSERT_TRUE(waitUntil(
        [&] {
            return search->isSuggestionBoxShown() && !search->searchingDialog() &&
                   bloc->runningHandlers() == 0;
        },
        kOpenWaitMs));
    pumpEvents(20);

    LazyListView *box = search->suggestions();
    ASSERT_GE(box->count(), kBaseSize);
    // A wrong count stops the test here: scrolled on, a box of one widget per row would run
    // past any time limit.
    ASSERT_GT(box->shownRows().size(), 0);
    ASSERT_LE(box->shownRows().size(), kMostRowsMade);
    shot("customer", "search_long_list");

    // The end of the list is a scroll away, and its row is made when it comes into view.
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    pumpEvents(20);
    ASSERT_LE(box->shownRows().size(), kMostRowsMade);
    QWidget *last = box->shownRow(box->count() - 1);
    ASSERT_NE(last, nullptr);
    click(last, QPoint(40, last->height() / 2));
    ASSERT_TRUE(waitUntil(
        [&] { return bloc->customer().has_value() && bloc->runningHandlers() == 0; }, 10000));
    EXPECT_EQ(bloc->customer()->id, "G00100000");
    EXPECT_EQ(count("GET", "/api/pos/customer/G00100000/detail/"), 1u);
    EXPECT_FALSE(search->isSuggestionBoxShown());
}

} // namespace
