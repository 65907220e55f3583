// The handheld's comment screens of a basket line and of one option item, driven by touch and
// keyboard in the 390x844 window against the stand-in store server's comment catalogue.

#include "app/core/common_color.h"
#include "app/view_mobile/common/gradient_button_mb.h"
#include "app/view_mobile/screens/comment/comment_screen.h"
#include "app/view_mobile/screens/comment/comment_topping_screen.h"
#include "app/view_mobile/screens/topping/topping_screen.h"
#include "tests/integration/handheld_toppings/toppings_fixture.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>

namespace brevane::test {
namespace {

using mobile::CommentPage;
using mobile::CommentScreen;

// Builds a catalogue-style comment. The code matters most: describe() treats a comment whose code
// is empty as typed text.
Comment fixed(const char *code, const char *name)
{
    Comment comment;
    comment.code = QString::fromLatin1(code);
    comment.name = QString::fromLatin1(name);
    return comment;
}

// Turns comments into texts such as "C102:Extra spicy" or "key-in:no ice", so that a single list
// comparison checks content, order and kind. A comment without a name ends at the colon.
QStringList describe(const QList<Comment> &comments)
{
    QStringList texts;
    for (const Comment &comment : comments)
        texts << (comment.code.isEmpty() ? QStringLiteral("key-in:")
                                         : comment.code + QLatin1Char(':')) +
                     comment.name.value_or(QString());
    return texts;
}

// Opens the comment screen on an order line and wraps the taps and typing common to its tests.
// Those helpers take a CommentPage, so they serve both the screen of a line and the screen of an
// option item.
class CommentScreenTest : public HandheldToppings
{
protected:
    // A line with `comments`, shown on the comment screen once the catalogue has been answered.
    CommentScreen *openLine(QList<Comment> comments)
    {
        // Makes a new line on each call, so the cases of one test do not see each other's
        // comments.
        line = std::make_shared<OrderItem>();
        line->menuCode = QStringLiteral("F101");
        line->quantity = 1;
        line->comments = std::move(comments);
        auto *screen = open(new CommentScreen(line));
        // Leaving the loading state is enough, whether the fetch succeeded or failed, so the error
        // case can use this helper too. The initial state is excluded because the wait may begin
        // before the fetch has.
        EXPECT_TRUE(waitUntil([&] {
            return !holds_alternative<CommentLoading>(screen->commentBloc().state()) &&
                   !holds_alternative<CommentInitial>(screen->commentBloc().state());
        }));
        pumpEvents(10);
        return screen;
    }
    // Taps the middle of the tab as a finger would, then waits for the page to follow. A failed
    // ASSERT_ ends this helper but not the test that called it.
    void selectTab(CommentPage *page, int index)
    {
        click(page->tabs(), page->tabs()->tabRect(index).center());
        ASSERT_TRUE(waitUntil([&] { return page->tabs()->currentIndex() == index; }));
        pumpEvents(5);
    }
    // Types on the key-in tab, which it opens first. With `clearFirst` the old text is selected,
    // so the first key replaces it. If there is nothing to type, no key would do that, so Delete
    // removes the selection instead.
    void type(CommentPage *page, const QString &text, bool clearFirst = false)
    {
        selectTab(page, 1);
        QPlainTextEdit *field = page->keyinComment()->field();
        click(field);
        if (clearFirst)
            field->selectAll();
        if (clearFirst && text.isEmpty()) {
            keyClick(field, Qt::Key_Delete);
            return;
        }
        keyClicks(field, text);
    }
    // The names of the comments the grid shows at the moment, in grid order; a comment without a
    // name gives an empty entry.
    QStringList gridNames(CommentPage *page)
    {
        QStringList names;
        for (const Comment &comment : page->fixComment()->grid()->shown())
            names << comment.name.value_or(QString());
        return names;
    }

    // Shared with the open screen, which writes its result into this same object. Tests read
    // line->comments once `popped` is set.
    std::shared_ptr<OrderItem> line;
};

TEST_F(CommentScreenTest, AChosenCommentAndTypedTextGoOnTheLineOnOkWithTheKeyinCommentLast)
{
    CommentScreen *screen = openLine({});
    auto request = server.requests().last("GET", "/pos/comments/");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryItem("pos_code"), "01");
    EXPECT_EQ(request->queryItem("store_code"), "ST01");

    mobile::FixComment *fix = screen->fixComment();
    // At opening the first category is already selected, with its sub-category row and a filled
    // grid, though nothing has been tapped.
    ASSERT_EQ(fix->categories()->buttons().size(), 3);
    EXPECT_TRUE(fix->categories()->buttons()[0]->isSelected());
    EXPECT_TRUE(fix->subCategories()->isVisible());
    EXPECT_EQ(gridNames(screen), (QStringList{"Less spicy", "Extra spicy", "No onion",
                                              "No coriander", "Serve first"}));
    click(fix->grid()->buttons()[1]);
    // Choosing a comment rebuilds the grid, so the buttons are fetched anew on each poll. Checking
    // for all five first keeps index 1 in range while the rebuild is under way.
    ASSERT_TRUE(waitUntil([&] {
        return fix->grid()->buttons().size() == 5 && fix->grid()->buttons()[1]->isSelected();
    }));
    saveToppingShot(*frame, QStringLiteral("comment_fixed_chosen"));
    type(screen, QStringLiteral("no ice"));
    EXPECT_EQ(screen->keyinComment()->field()->toPlainText(), QStringLiteral("no ice"));
    saveToppingShot(*frame, QStringLiteral("comment_keyin_typed"));
    // The first tab takes the focus away from the field.
    selectTab(screen, 0);
    EXPECT_FALSE(screen->keyinComment()->field()->hasFocus());
    // OK is tapped on the fixed tab although the text was typed on the other one: both tabs
    // contribute to the result, the chosen comment first and the typed text after it.
    click(fix->okButton());
    ASSERT_TRUE(waitUntil([&] { return popped; }));
    EXPECT_EQ(describe(line->comments), (QStringList{"C102:Extra spicy", "key-in:no ice"}));
}

TEST_F(CommentScreenTest, KeyinTextStartsFromTheLineAndOkOrBackDecideWhatIsWritten)
{
    // `clear` empties the field before typing, `ok` picks the OK button over the back button, and
    // `after` is what the line must hold once the screen has closed.
    struct Case
    {
        const char *name;
        bool clear;
        QString typed;
        bool ok;
        QStringList after;
    };
    // The typed comment sits in the middle on purpose. OK moves it behind C201 even when its text
    // is unchanged, while back leaves it where it was, so the order alone tells the two apart.
    const QList<Comment> before = {fixed("C101", "Less spicy"), fixed("", "old text"),
                                   fixed("C201", "Takeaway")};
    const std::vector<Case> cases = {
        {"back writes nothing",
         true,
         "",
         false,
         {"C101:Less spicy", "key-in:old text", "C201:Takeaway"}},
        {"a cleared field removes the key-in comment",
         true,
         "",
         true,
         {"C101:Less spicy", "C201:Takeaway"}},
        {"OK without a change keeps one key-in comment last",
         false,
         "",
         true,
         {"C101:Less spicy", "C201:Takeaway", "key-in:old text"}},
        {"new text replaces the old",
         true,
         "well done",
         true,
         {"C101:Less spicy", "C201:Takeaway", "key-in:well done"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CommentScreen *screen = openLine(before);
        selectTab(screen, 1);
        EXPECT_EQ(screen->keyinComment()->field()->toPlainText(), QStringLiteral("old text"));
        // Skipped when the case neither clears nor types, so that OK meets the field exactly as it
        // was filled from the line.
        if (c.clear || !c.typed.isEmpty())
            type(screen, c.typed, c.clear);
        if (c.ok)
            click(screen->keyinComment()->okButton());
        else
            click(screen->backButton());
        ASSERT_TRUE(waitUntil([&] { return popped; }));
        EXPECT_EQ(describe(line->comments), c.after);
    }
}

TEST_F(CommentScreenTest, CategoriesOpenTheirGridOrTheirSubCategoryRow)
{
    // The line carries C301, which belongs to the second category, so that category's grid must
    // open with the comment marked.
    CommentScreen *screen = openLine({fixed("C301", "Serve together")});
    mobile::FixComment *fix = screen->fixComment();
    // `subRow` says whether the sub-category row is visible, and `noComment` whether the grid
    // shows its message in place of comments.
    struct Case
    {
        int category;
        bool subRow;
        QStringList grid;
        bool noComment;
    };
    // The cases run one after another on the same screen, so the order matters. Category 0 is
    // tapped after category 1 and then shows its sub-category row with an empty grid, unlike at
    // opening, where the first test finds five comments in it.
    const std::vector<Case> cases = {
        {1, false, {"Serve together", "Wait for call"}, false},
        {0, true, {}, true},
        {2, false, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.category);
        click(fix->categories()->buttons()[c.category]);
        // A tap rebuilds the row of buttons, so the wait looks them up again and checks that there
        // are three before indexing.
        ASSERT_TRUE(waitUntil([&] {
            return holds_alternative<CommentLoaded>(screen->commentBloc().state()) &&
                   fix->categories()->buttons().size() == 3 &&
                   fix->categories()->buttons()[c.category]->isSelected();
        }));
        pumpEvents(5);
        EXPECT_EQ(fix->subCategories()->isVisible(), c.subRow);
        EXPECT_EQ(gridNames(screen), c.grid);
        EXPECT_EQ(fix->grid()->message()->isVisible(), c.noComment);
        if (c.category == 1) {
            // The line's comment is marked; the tiles have the comment's colours.
            EXPECT_TRUE(fix->grid()->buttons()[0]->isSelected());
            EXPECT_EQ(fix->grid()->buttons()[1]->buttonColor(), QColor(QStringLiteral("#E8F5E9")));
            saveToppingShot(*frame, QStringLiteral("comment_category_service"));
        }
        if (c.category == 0)
            saveToppingShot(*frame, QStringLiteral("comment_category_expanded"));
    }
}

// A category or a comment chosen rebuilds its row or grid within the tap: the tapped button is
// taken away, but deleted only once its own click is over.
TEST_F(CommentScreenTest, ATappedCategoryOrCommentButtonOutlivesItsOwnClick)
{
    CommentScreen *screen = openLine({});
    mobile::FixComment *fix = screen->fixComment();
    // A QPointer turns null when the button is destroyed. It must still be set right after
    // click(), and null once the event loop has run on.
    QPointer<QWidget> category = fix->categories()->buttons()[1];
    click(category);
    EXPECT_FALSE(category.isNull()) << "deleted inside its own click";
    // Requires both halves of the change: the old button is gone, and its successor at the same
    // index is selected. The grid must be filled as well, as the next step takes its first button.
    ASSERT_TRUE(waitUntil([&] {
        return category.isNull() && fix->categories()->buttons().size() == 3 &&
               fix->categories()->buttons()[1]->isSelected() && !fix->grid()->buttons().isEmpty();
    }));
    QPointer<QWidget> comment = fix->grid()->buttons()[0];
    click(comment);
    EXPECT_FALSE(comment.isNull()) << "deleted inside its own click";
    ASSERT_TRUE(waitUntil([&] {
        return comment.isNull() && !fix->grid()->buttons().isEmpty() &&
               fix->grid()->buttons()[0]->isSelected();
    }));
}

TEST_F(CommentScreenTest, BlankColoursFallBackToWhiteAndTheCommonTextColour)
{
    // Changes the catalogue before the screen opens and fetches it. Index 1 is the second
    // category, and its first item becomes the first tile checked below.
    server.data().updateAll([](Json &documents) {
        Json &item = documents["comments"][1]["classes"][0]["items"][0];
        item["color"] = "  ";
        item["text_color"] = "";
    });
    CommentScreen *screen = openLine({});
    mobile::FixComment *fix = screen->fixComment();
    click(fix->categories()->buttons()[1]);
    // The grid at opening holds five comments and the second category two, so a size of 2 tells
    // that the new grid is in place.
    ASSERT_TRUE(waitUntil([&] {
        return holds_alternative<CommentLoaded>(screen->commentBloc().state()) &&
               screen->fixComment()->grid()->buttons().size() == 2;
    }));
    mobile::GradientButtonMb *blank = fix->grid()->buttons()[0];
    EXPECT_EQ(blank->buttonColor(), QColor(CommonColor::white));
    auto *label = qobject_cast<QLabel *>(blank->child());
    ASSERT_NE(label, nullptr);
    // QLabel draws its text in the palette's WindowText colour, so this reads the colour in which
    // the text appears.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(CommonColor::textColor));
}

TEST_F(CommentScreenTest, WithoutACatalogueTheFixedTabSaysSoAndKeyinStillWorks)
{
    struct Case
    {
        const char *name;
        RouteFault fault;
        bool alert;
    };
    // An empty catalogue is a successful answer and raises no alert; a server error does. Both
    // must end in the same "No items" page.
    const std::vector<Case> cases = {
        {"empty", RouteFault::reply(200, Json{{"data", Json::array()}}), false},
        {"server error", RouteFault::error(500, "serverError"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before openLine(), because the screen asks for the catalogue as it opens.
        server.setFault("GET", "/pos/comments/", c.fault);
        CommentScreen *screen = openLine({fixed("C101", "Less spicy")});
        if (c.alert) {
            // The alert has to be closed before the tabs and the field can be tapped.
            ASSERT_TRUE(waitUntil([] { return !openDialogs().isEmpty(); }));
            for (QDialog *dialog : openDialogs())
                dialog->reject();
            ASSERT_TRUE(waitUntil([] { return openDialogs().isEmpty(); }));
        }
        EXPECT_TRUE(screen->fixComment()->noItem()->isVisible());
        EXPECT_EQ(screen->fixComment()->noItem()->text(), QStringLiteral("No items"));
        // `c` is a reference into the vector, so the pointer difference is the case's index, 0 or
        // 1, and names the picture. With a copy of the element it would be meaningless.
        saveToppingShot(*frame, QStringLiteral("comment_no_catalogue_%1").arg(&c - cases.data()));
        type(screen, QStringLiteral("extra napkins"));
        // Goes back to the first tab to check that typing has not changed its message, and to
        // leave through its OK button.
        selectTab(screen, 0);
        EXPECT_TRUE(screen->fixComment()->noItem()->isVisible());
        click(screen->fixComment()->okButton());
        ASSERT_TRUE(waitUntil([&] { return popped; }));
        // C101 stays on the line although no catalogue could offer it: the line's own comments do
        // not depend on the fetch.
        EXPECT_EQ(describe(line->comments),
                  (QStringList{"C101:Less spicy", "key-in:extra napkins"}));
        // Takes this case's fault away, so the next case runs with its own fault alone.
        server.clearFaults();
    }
}

TEST_F(CommentScreenTest, TheToppingCommentScreenHandsItsChoiceToTheBasketAndClosesAtOnce)
{
    struct Case
    {
        const char *name;
        QString typed;
        QStringList after;
    };
    const std::vector<Case> cases = {
        {"an empty field keeps only the fixed comments", "", {"C102:Extra spicy"}},
        {"typed text goes last, once", "on the side", {"C102:Extra spicy", "key-in:on the side"}},
    };
    // Added once for both cases; each of them sets the item's comments anew further down, so the
    // first result does not carry over.
    addLine(kHandheldToppingDemo);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *toppings = open(new mobile::ToppingScreen(
            QStringLiteral("ST01"), QString::fromLatin1(kHandheldToppingDemo),
            QStringLiteral("Noodle set"), false, 0, 0, *basket));
        ASSERT_TRUE(waitUntil([&] { return toppings->pageView()->count() == 3; }));
        click(toppings->groupPage(0)->grid->tiles()[0]->findChild<mobile::GradientButtonMb *>());
        ASSERT_TRUE(waitUntil([&] { return toppings->groupPage(0)->chosenRows.size() == 1; }));
        // The page may still be turning after the choice. The first group is brought back and left
        // to settle, because the row tapped below is on that page and a moving target could be
        // missed.
        ASSERT_TRUE(waitUntil([&] { return !toppings->pageView()->isTurning(); }));
        toppings->pageView()->animateTo(0);
        ASSERT_TRUE(waitUntil([&] { return !toppings->pageView()->isTurning(); }));
        // The item's comments so far: a fixed one and an old key-in one.
        basket->add(purchase_product::AddCommentToppingProduct{
            0, 0, {fixed("C102", "Extra spicy"), fixed("", "old")}, fixed("", "old")});
        // Adding comments must not add a second row for the item. The events pumped next let the
        // row take over the new texts before they are read.
        ASSERT_TRUE(waitUntil([&] { return toppings->groupPage(0)->chosenRows.size() == 1; }));
        pumpEvents(5);
        EXPECT_EQ(toppings->groupPage(0)->chosenRows[0]->commentTexts(),
                  (QStringList{"(c) Extra spicy", "(c) old"}));
        click(toppings->groupPage(0)->chosenRows[0]->commentButton());
        mobile::CommentToppingScreen *screen = nullptr;
        // The cast gives null until the comment screen is on top, so the loop covers both the
        // navigation and the loading of the catalogue.
        ASSERT_TRUE(waitUntil([&] {
            screen = qobject_cast<mobile::CommentToppingScreen *>(page());
            return screen && !holds_alternative<CommentLoading>(screen->commentBloc().state());
        }));
        pumpEvents(10);
        saveToppingShot(*frame, QStringLiteral("topping_comment"));
        // Clears the old typed text in both cases, so "old" must be missing from both results.
        type(screen, c.typed, true);
        click(screen->keyinComment()->okButton());
        // OK must lead back to the very same topping screen, not to a new one.
        ASSERT_TRUE(waitUntil([&] { return page() == toppings; }));
        // Read from the basket's state while the topping screen is still open, so the choice has
        // reached the basket without any confirmation there.
        const auto &shown = get<purchase_product::FetchToppingProduct>(basket->state());
        EXPECT_EQ(describe(shown.optionGroups[0].items[0].comments), c.after);
        pumpEvents(5);
        saveToppingShot(*frame, QStringLiteral("topping_with_comment_%1").arg(&c - cases.data()));
        // Leaves the topping screen, so the next case opens its own over the same starting page.
        click(toppings->backButton());
        ASSERT_TRUE(waitUntil([&] { return popped; }));
    }
}

TEST(DrawTriangleShape, FillsATrianglePointingRight)
{
    // The format has an alpha channel and the image starts transparent, so an alpha of 0 below
    // means that nothing was painted there.
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    mobile::DrawTriangleShape(Qt::red).paint(painter, QSizeF(20, 20));
    // Ends the painting before the pixels are read from the image.
    painter.end();
    // Take a triangle with its base on the left edge and its tip at (20, 10). At x = 17 it is 3
    // from the tip, so it reaches 10 * 3 / 20 = 1.5 up and down, from y = 8.5 to 11.5. Row 10 is
    // inside, rows 1 and 18 are outside; a triangle pointing left would fill those too.
    EXPECT_EQ(image.pixelColor(1, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(17, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(17, 1).alpha(), 0);
    EXPECT_EQ(image.pixelColor(17, 18).alpha(), 0);
}

} // namespace
} // namespace brevane::test
