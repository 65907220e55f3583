// The handheld's type-ahead field on a page of the 390x844 window: what the card under the field
// shows as staff type, a pick, and the reservation search over the stand-in server's bookings.

#include "app/application/tablecheck/tablecheck_bloc.h"
#include "app/view_mobile/common/auto_complete_text_field.h"
#include "app/view_mobile/common/autocomplete_reservation.h"
#include "tests/integration/handheld_purchase/purchase_fixture.h"
#include "tests/support/test_env.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace brevane;
using namespace brevane::test;

namespace {

using mobile::AutoCompleteTextField;

// A table test of the plain function, with no window. The steps run in the order filter, sort,
// cut: for "a" with an amount of 2 the matches pear, apple, banana and apricot are sorted first,
// and the cut then leaves apple and apricot. Cutting before sorting would keep pear and apple
// instead.
TEST(GetSuggestions, FiltersSortsAndCutsOnlyForANonEmptyText)
{
    const QList<QString> items = {QStringLiteral("pear"),    QStringLiteral("apple"),
                                  QStringLiteral("plum"),    QStringLiteral("banana"),
                                  QStringLiteral("apricot"), QStringLiteral("kiwi")};
    const std::function<int(const QString &, const QString &)> byName =
        [](const QString &a, const QString &b) { return QString::compare(a, b); };
    // Case-sensitive, and true for every item when the text is empty, so the empty result of the
    // first case must come from the function itself and not from this filter.
    const std::function<bool(const QString &, const QString &)> contains =
        [](const QString &item, const QString &text) { return item.contains(text); };
    struct Case
    {
        QString text;
        int amount;
        QList<QString> shown;
    };
    // The amount is an upper limit: "p" with 8 returns just its four matches, and "x" with 5
    // returns none.
    const Case cases[] = {
        {QString(), 5, {}},
        {QStringLiteral("a"), 5, {"apple", "apricot", "banana", "pear"}},
        {QStringLiteral("a"), 2, {"apple", "apricot"}},
        {QStringLiteral("p"), 8, {"apple", "apricot", "pear", "plum"}},
        {QStringLiteral("x"), 5, {}},
    };
    for (const Case &c : cases) {
        // A failed expectation lets the loop go on, so the text and the amount are printed to tell
        // which case broke.
        EXPECT_EQ(mobile::getSuggestions<QString>(items, byName, contains, c.amount, c.text),
                  c.shown)
            << c.text.toStdString() << " " << c.amount;
    }
}

// A page holding one type-ahead field of texts, with what the owner was handed.
class TypeAhead : public HandheldPurchase
{
protected:
    void SetUp() override
    {
        HandheldPurchase::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // asked for here before the window is used.
        if (HasFatalFailure())
            return;
        page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        // No number of rows is set, so the field's own limit applies; the typing test sees it as
        // five rows for twelve matches.
        AutoCompleteTextField<QString>::Options options;
        options.hint = QStringLiteral("Search");
        options.itemBuilder = [](const QString &item, QWidget *parent) {
            return new QLabel(item, parent);
        };
        // Ignores case, while the sorter below compares with case. The items are all in small
        // letters, so the order does not depend on that difference.
        options.itemFilter = [](const QString &item, const QString &text) {
            return item.contains(text, Qt::CaseInsensitive);
        };
        options.itemSorter = [](const QString &a, const QString &b) {
            return QString::compare(a, b);
        };
        // The callbacks append instead of overwriting, so a test can tell one handover from two.
        options.itemSubmitted = [this](const QString &item) { picked << item; };
        // "a03" is listed like the others but refuses a pick. Sorted, it is the third item, which
        // is row 2 in the pick test.
        options.itemEnabled = [](const QString &item) { return item != QStringLiteral("a03"); };
        options.textSubmitted = [this](const QString &text) { submitted << text; };
        options.onFocusChanged = [this](bool focused) { focusFlags << focused; };
        // Twelve items with an "a", given out of order.
        for (int i = 12; i >= 1; --i)
            options.suggestions << QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'));
        // Holds no "a", so it must stay out of the lists typed for below. The numbers above are
        // padded to two digits, which makes text order equal number order: "a02" comes before
        // "a10".
        options.suggestions << QStringLiteral("zz");
        field = new AutoCompleteTextField<QString>(options, page);
        layout->addWidget(field);
        layout->addStretch();
        open(page);
        // The tests type straight away, so the set-up ends only when the field has the focus.
        ASSERT_TRUE(waitUntil([&] { return field->lineEdit()->hasFocus(); }))
            << "the field is focused once shown";
    }

    // Reads the labels that itemBuilder made inside the rows, so it checks what is drawn and not
    // just the filtered data. It does not ask whether the card is visible; cardShown() does that.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (QWidget *row : field->suggestionRows()) {
            if (auto *label = row->findChild<QLabel *>())
                texts << label->text();
        }
        return texts;
    }
    // The card pointer can be null, so it is tested before its visibility is read.
    bool cardShown() const { return field->card() && field->card()->isVisible(); }

    QWidget *page = nullptr;
    AutoCompleteTextField<QString> *field = nullptr;
    QStringList picked;
    QStringList submitted;
    // Tests look at the last flag alone, because gaining the focus on opening may already have
    // added one.
    QList<bool> focusFlags;
};

TEST_F(TypeAhead, TypingShowsTheFirstSortedMatchesUnderTheField)
{
    EXPECT_FALSE(cardShown()) << "nothing typed, nothing shown";
    keyClicks(field->lineEdit(), QStringLiteral("a"));
    // All twelve "a" items match, and the list was given from a12 down to a01, so this result
    // needs both the sort and the cut. The rows are checked at once, while the card's visibility
    // is waited for.
    EXPECT_EQ(shownTexts(), (QStringList{"a01", "a02", "a03", "a04", "a05"}));
    ASSERT_TRUE(waitUntil([&] { return cardShown(); }));
    // Both corners are mapped into the frame, so they compare whatever the parents of the field
    // and the card are. A y equal to the field's height is the first pixel below it, so equality
    // means no gap.
    const QPoint fieldBottom = field->mapTo(frame.get(), QPoint(0, field->height()));
    EXPECT_EQ(field->card()->mapTo(frame.get(), QPoint()), fieldBottom) << "right under the field";
    EXPECT_EQ(field->card()->width(), field->width());
    savePurchaseShot(*frame, QStringLiteral("type_ahead_suggestions"));

    // The key is added to the "a" already there, giving "a1". "a01" drops out because the two
    // characters are not next to each other in it.
    keyClicks(field->lineEdit(), QStringLiteral("1"));
    EXPECT_EQ(shownTexts(), (QStringList{"a10", "a11", "a12"}));

    // Emptying the text empties the card, whatever the list holds.
    field->lineEdit()->selectAll();
    // With everything selected, one Backspace removes both characters, so the text goes from "a1"
    // to empty in a single change.
    keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(field->filteredSuggestions().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !cardShown(); }));
}

TEST_F(TypeAhead, NewSuggestionsAreFilteredAgainstTheTypedTextAtOnce)
{
    keyClicks(field->lineEdit(), QStringLiteral("b"));
    EXPECT_TRUE(shownTexts().isEmpty());
    // No key follows the new list, so the field has to filter it again by itself with the "b"
    // still in place. "x" is dropped and the other two come back sorted.
    field->updateSuggestions({QStringLiteral("cb"), QStringLiteral("x"), QStringLiteral("ab")});
    EXPECT_EQ(shownTexts(), (QStringList{"ab", "cb"}));
}

TEST_F(TypeAhead, APickHandsTheItemOverOnceAndLeavesTheFieldEmptyAndUnfocused)
{
    // "a0" matches a01 to a09, cut to five rows, so rows[1] is a02 and rows[2] is the a03 that
    // cannot be picked.
    keyClicks(field->lineEdit(), QStringLiteral("a0"));
    ASSERT_TRUE(waitUntil([&] { return cardShown(); }));
    QList<QWidget *> rows = field->suggestionRows();
    ASSERT_GE(rows.size(), 3);
    ASSERT_TRUE(waitUntil([&] { return tappable(rows[1]) && tappable(rows[2]); }));
    // A suggestion that cannot be picked leaves everything as it was.
    click(rows[2]);
    // Something that must not happen cannot be waited for, so events run for a short while to give
    // a wrong pick the chance to show.
    pumpEvents(20);
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("a0"));
    EXPECT_TRUE(field->lineEdit()->hasFocus());
    EXPECT_TRUE(cardShown());

    // The rows are asked for again, so the test does not depend on the earlier widgets surviving
    // the refused tap.
    rows = field->suggestionRows();
    ASSERT_TRUE(waitUntil([&] { return tappable(rows[1]); }));
    click(rows[1]);
    ASSERT_TRUE(waitUntil([&] { return !picked.isEmpty(); }));
    // Lets a second handover arrive before the comparison with a one-item list, which would then
    // fail.
    pumpEvents(20);
    EXPECT_EQ(picked, QStringList{"a02"});
    EXPECT_TRUE(field->lineEdit()->text().isEmpty());
    EXPECT_TRUE(field->currentText().isEmpty());
    EXPECT_FALSE(field->lineEdit()->hasFocus());
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(focusFlags.last(), false);
    // A pick reports through itemSubmitted alone, although it also empties the text.
    EXPECT_TRUE(submitted.isEmpty());
}

TEST_F(TypeAhead, FocusAndTheDoneKeyFollowTheirRules)
{
    keyClicks(field->lineEdit(), QStringLiteral("a1"));
    ASSERT_TRUE(waitUntil([&] { return cardShown(); }));

    // Losing the focus hides the suggestions; a tap on the field brings them back.
    field->lineEdit()->clearFocus();
    ASSERT_TRUE(waitUntil([&] { return !cardShown(); }));
    EXPECT_EQ(focusFlags.last(), false);
    // The text is still "a1", so the tap must bring back the same three rows without another key.
    click(field->lineEdit());
    EXPECT_EQ(shownTexts(), (QStringList{"a10", "a11", "a12"}));

    // The done key hands the text over and empties the field.
    field->lineEdit()->setFocus();
    keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(submitted, QStringList{"a1"});
    EXPECT_TRUE(field->lineEdit()->text().isEmpty());
    EXPECT_TRUE(field->suggestionRows().isEmpty());
    // The done key hands over the typed text and does not pick the first suggestion.
    EXPECT_TRUE(picked.isEmpty());
}

// The reservation search fed by a reservation holder that loads the demo store's day.
class ReservationSearch : public HandheldPurchase
{
protected:
    // Two more bookings of the day around the demo's: seven in all.
    void prepareServer() override
    {
        server.data().update("reservations", [](Json &reservations) {
            // A copy, not a reference: push_back below may move the array's elements, and the
            // second added booking is still built from this one.
            const Json first = reservations[0];
            for (const auto &[id, start, phone] :
                 {std::tuple{"tc-r8", "2026-01-15T10:00:00+07:00", "0907000111"},
                  std::tuple{"tc-r9", "2026-01-15T21:00:00+07:00", "0907000222"}}) {
                Json added = first;
                added["id"] = id;
                added["start_at"] = start;
                // The phone stands both under the primary customer and in the customer list. Both
                // are changed, so the added booking does not keep the first one's number in either
                // place.
                added["primary_customer"]["customer_lite_embed"]["phones"][0]["number"] = phone;
                added["customers"][0]["phones"][0]["number"] = phone;
                reservations.push_back(added);
            }
        });
    }

    // Reads the filtered data and not the drawn rows, in the order in which the field holds it.
    QStringList shownPhones() const
    {
        QStringList phones;
        for (const Reservation &r : field->filteredSuggestions())
            phones << r.getPhoneNumber();
        return phones;
    }

    ManualClock clock{QDateTime(QDate(2026, 1, 15), QTime(12, 0))};
    mobile::AutocompleteReservation *field = nullptr;
};

TEST_F(ReservationSearch, FindsByPhoneDigitsAndCapitalTableNamesEarliestFirst)
{
    auto tablecheck = makeBloc<TablecheckBloc>();
    QList<Reservation> chosen;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    field = new mobile::AutocompleteReservation(
        *tablecheck, [&](const Reservation &r) { chosen << r; }, page);
    layout->addWidget(field);
    layout->addStretch();
    open(page);
    EXPECT_EQ(field->lineEdit()->placeholderText(), QStringLiteral("Search reservation:"));

    // Typed before the load on purpose: the bookings that arrive later have to be filtered against
    // a text that is already there, with no further key.
    keyClicks(field->lineEdit(), QStringLiteral("tc-"));
    EXPECT_TRUE(shownPhones().isEmpty()) << "nothing loaded yet";
    tablecheck->add(ETablecheckGet{std::nullopt, 30, 30});
    ASSERT_TRUE(waitUntil([&] { return !shownPhones().isEmpty(); }))
        << "the loaded day is filtered against the text at once";
    // Every booking of the day has a "TC-" table: the earliest five show, in start order.
    const QList<Reservation> &day = get<STablecheckLoaded>(tablecheck->state()).reservations;
    // More than five bookings are needed for the cut to show, and the loop below reads five
    // entries without a check of its own.
    ASSERT_GT(day.size(), 5);
    // Sorted in a copy, because the loaded state is read through a const reference. The expected
    // phones are worked out from start times alone, apart from the field's own sorting.
    QList<Reservation> earliest = day;
    std::sort(earliest.begin(), earliest.end(),
              [](const Reservation &a, const Reservation &b) { return a.startAt < b.startAt; });
    QStringList expected;
    for (qsizetype i = 0; i < 5; ++i)
        expected << earliest[i].getPhoneNumber();
    EXPECT_EQ(shownPhones(), expected);
    ASSERT_TRUE(waitUntil([&] { return field->card() && field->card()->isVisible(); }));
    savePurchaseShot(*frame, QStringLiteral("reservation_search"));

    struct Case
    {
        QString typed;
        QStringList phones;
    };
    // The first and third cases reach the same booking, once by the end of its phone number and
    // once by a word in capitals.
    const Case cases[] = {
        {QStringLiteral("5555666"), {QStringLiteral("0905555666")}},
        {QStringLiteral("TC-9"), {QStringLiteral("0906777888")}},
        {QStringLiteral("KENJI"), {QStringLiteral("0905555666")}},
        {QStringLiteral("nobody"), {}},
    };
    for (const Case &c : cases) {
        field->lineEdit()->setFocus();
        // Selecting everything makes the first key replace the previous case's text. The field
        // filters on each text on the way, but only the finished one is compared.
        field->lineEdit()->selectAll();
        keyClicks(field->lineEdit(), c.typed);
        EXPECT_EQ(shownPhones(), c.phones) << c.typed.toStdString();
    }

    // The loop ended on "nobody", which has no rows, so a text with exactly one match is typed
    // again for the pick.
    field->lineEdit()->selectAll();
    keyClicks(field->lineEdit(), QStringLiteral("TC-9"));
    ASSERT_TRUE(waitUntil([&] {
        return !field->suggestionRows().isEmpty() && tappable(field->suggestionRows().first());
    }));
    // The texts of the row are joined with a bar, so the phone and the name are found only if they
    // stand together in one label.
    const QString rowText = textsUnder(field->suggestionRows().first()).join(QLatin1Char('|'));
    EXPECT_TRUE(rowText.contains(QStringLiteral("0906777888 - Lan Pham"))) << rowText.toStdString();
    click(field->suggestionRows().first());
    ASSERT_TRUE(waitUntil([&] { return !chosen.isEmpty(); }));
    pumpEvents(20);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().getPhoneNumber(), QStringLiteral("0906777888"));
    EXPECT_TRUE(field->lineEdit()->text().isEmpty());
    // The page is taken down while the holder and the list of chosen bookings, both locals that
    // the field was given by reference, still exist.
    navigator().pop();
    pumpEvents(0);
    field = nullptr;
}

} // namespace
