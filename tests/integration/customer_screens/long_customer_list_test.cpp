// A customer search answered with a whole customer base, as a CRM with a long list answers it:
// the suggestion box opens at once, makes only the rows it shows, and a row tapped after
// scrolling to the end chooses that customer.

#include "app/application/customer/customer_bloc.h"
#include "app/view_desktop/screens/customer/search_customer_group.h"
#include "app/widgets/lazy_list_view.h"
#include "tests/integration/customer_screens/customer_screens_support.h"
#include "tests/support/resident_memory.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <iostream>

using namespace brevane;
using namespace brevane::test;

namespace {

constexpr int kBaseSize = 100000;
// The bounds hold for the sanitizer build under the suite's parallel load. A box of one widget
// per row took minutes and gigabytes for a list of this length.
constexpr qint64 kOpenBoundMs = 45000;
constexpr qint64 kGrowthBoundKb = 400 * 1024;
// The rows a box five rows high makes: those in view and one past each edge.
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
    const qint64 before = residentKb();
    QElapsedTimer timer;
    timer.start();
    // Every customer of the base has a phone number starting with 09.
    type(search->field(), QStringLiteral("09"));
    tick(SearchCustomerGroup::kDebounceMs);
    ASSERT_TRUE(waitUntil(
        [&] {
            return search->isSuggestionBoxShown() && !search->searchingDialog() &&
                   bloc->runningHandlers() == 0;
        },
        int(kOpenBoundMs)));
    const qint64 openMs = timer.elapsed();
    pumpEvents(20);
    const qint64 grownKb = residentKb() - before;
    std::cout << "[ figures  ] " << kBaseSize << " customers: open " << openMs << " ms, resident +"
              << grownKb / 1024 << " MB (" << before << " kB before)\n";
    EXPECT_LT(grownKb, kGrowthBoundKb);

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
