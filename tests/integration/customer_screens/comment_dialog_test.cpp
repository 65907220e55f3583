/*
 * Drives the note dialog of an order line through its widgets and checks what reaches the order.
 * The fixture opens table H01, adds one product and gives that line two comments; a test then
 * opens the dialog, taps cells or types, closes it and compares the holder's line. The order
 * holder, the dialog's task and the screen pointer are shared by the helpers, so the dialog must
 * be open before a cell, the text field or a closing button is used. Other tests let the comment
 * list fail, watch the second display and open the dialog through callers that pass a closing
 * callback.
 */
#include "app/application/comment/comment_bloc.h"
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/network/second_display_socket.h"
#include "app/view_desktop/screens/comment/comment_category_group.h"
#include "app/view_desktop/screens/comment/comment_grid.h"
#include "app/view_desktop/screens/comment/comment_group.h"
#include "app/view_desktop/screens/comment/comment_screen_product.h"
#include "app/view_desktop/screens/comment/fix_comment_screen.h"
#include "app/view_desktop/screens/comment/keyin_comment_screen.h"
#include "app/view_desktop/screens/comment/open_dialog_note_product.h"
#include "app/view_desktop/screens/comment/sub_comment_category_panel.h"
#include "app/view_desktop/screens/order/bottom/bottom_group_widget.h"
#include "app/widgets/buttons/gradient_button.h"
#include "tests/integration/customer_screens/customer_screens_support.h"
#include "tests/support/second_display_simulator.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

using namespace brevane;
using namespace brevane::test;

namespace {

// Sets the code and the name and leaves the other fields at their defaults. The arguments are read
// as Latin-1.
Comment fixedComment(const char *code, const char *name)
{
    Comment comment;
    comment.code = QString::fromLatin1(code);
    comment.name = QString::fromLatin1(name);
    return comment;
}

// The comment dialog over an order of table H01 whose first line carries the fixed comment
// "Less spicy" and the typed comment "no ice".
class CommentDialog : public CustomerScreensTest
{
protected:
    CommentDialog()
    {
        Table h01;
        h01.id = Json("H01");
        h01.name = QStringLiteral("H01");
        // The order's customer comes with the CRM password the display must never receive.
        Customer mai;
        mai.id = QStringLiteral("C1001");
        mai.fullName = QStringLiteral("Mai Tanaka");
        mai.password = QStringLiteral("secret-pass");
        run(OpenTableRequested{{h01}, 2, mai, true});
        run(InitialOrderItemsRequested{holder->currentTable(), false, std::nullopt, {}});
        auto product = std::make_shared<Product>();
        product->code = QStringLiteral("P001");
        product->name = QStringLiteral("Pho bo");
        product->price = 50000;
        product->display = true;
        run(AddProductToOrder{product, 2});
        run(ChangeCommentsOrderItemRequest{
            0, {fixedComment("C101", "Less spicy"), CommentBloc::makeKeyinComment("no ice")}});
        // Forgets the requests made by this setup, so the record starts with those of the test
        // itself.
        terminal.server.requests().clear();
    }
    // Waits until the holder has no handler running, so a following event sees the finished state.
    // A timeout is recorded as a failure but leaves only this function; the caller goes on.
    void run(TableOrderEvent event)
    {
        holder->add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return holder->runningHandlers() == 0; }));
    }
    // Opens the dialog and waits for the comment grid.
    CommentScreenProduct *open(bool waitLoaded = true)
    {
        // The task is kept in the fixture because its result is read later, by closeAndResult().
        running.emplace(openDialogNoteProduct(page, 0, holder.get()));
        EXPECT_TRUE(
            waitUntil([&] { return (screen = window.findChild<CommentScreenProduct *>()); }));
        // A test whose comment request fails passes false: CommentLoaded would not come, and the
        // wait would run out and fail the test.
        if (waitLoaded) {
            EXPECT_TRUE(waitUntil(
                [&] { return holds_alternative<CommentLoaded>(screen->commentBloc()->state()); }));
        }
        pumpEvents(20);
        return screen;
    }
    // Clicks the named button, waits for the dialog's task to end and moves the task out to read
    // its result, so it can be used once for each open(). A task that does not end in time gives a
    // recorded failure and an empty string.
    QString closeAndResult(const char *button)
    {
        click(screen->findChild<QAbstractButton *>(QString::fromLatin1(button)));
        EXPECT_TRUE(waitUntil([&] { return running->isReady(); }));
        return running->isReady() ? awaitTask(std::move(*running)) : QString();
    }
    QStringList lineComments()
    {
        // Writes each comment as "code:name" in the order the line holds them, so "C101:Less
        // spicy" is a fixed comment and ":no ice" a typed one. It reads the order itself and not
        // the dialog's copy, which shows whether a change has been applied.
        QStringList names;
        for (const Comment &c : holder->order()->items.at(0).comments)
            names << c.code + QLatin1Char(':') + c.name.value_or(QString());
        return names;
    }
    // Searches the current grid by object name on every call, so it follows a change of category.
    // It gives null when the grid has no such comment, and it needs a grid: after a failed load
    // there is none.
    GradientButton *cell(const char *code)
    {
        return screen->fixScreen()->commentGroup()->grid()->findChild<GradientButton *>(
            QStringLiteral("comment_") + QString::fromLatin1(code));
    }
    QPlainTextEdit *keyinField() { return screen->keyinScreen()->field(); }

    // Without a customer holder the order keeps its customer as the server holds it.
    BlocPtr<TableOrderBloc> holder = makeBloc<TableOrderBloc>(nullptr, pos());
    std::optional<QCoro::Task<QString>> running;
    // Set by open() or by a test that opens the dialog in another way; usable while that dialog is
    // open.
    CommentScreenProduct *screen = nullptr;
    // The two comments from the constructor, in the form lineComments() gives.
    const QStringList original{QStringLiteral("C101:Less spicy"), QStringLiteral(":no ice")};
};

TEST_F(CommentDialog, OpensWithTheLinesCommentsAndOkUntouchedKeepsExactlyThem)
{
    open();
    EXPECT_EQ(screen->headerText(), "Note for Pho bo × 2");
    EXPECT_EQ(screen->width(), CommentScreenProduct::kWidth);
    ASSERT_NE(cell("C101"), nullptr);
    EXPECT_TRUE(cell("C101")->isSelected());
    EXPECT_FALSE(cell("C102")->isSelected());
    shot("comment", "fixed_tab");
    // Tab 1 holds the typed text and tab 0 the fixed comments.
    click(screen->tabButton(1));
    EXPECT_EQ(keyinField()->toPlainText(), "no ice");
    shot("comment", "keyin_tab");
    click(screen->tabButton(0));

    // Marking and unmarking reaches only the holder's own copy.
    click(cell("C102"));
    EXPECT_TRUE(cell("C102")->isSelected());
    click(cell("C101"));
    EXPECT_FALSE(cell("C101")->isSelected());
    // Taps both cells back to where they began: C101 went off and on again, C102 on and off. OK
    // therefore has the original set to apply.
    click(cell("C101"));
    click(cell("C102"));
    EXPECT_EQ(lineComments(), original);

    EXPECT_EQ(closeAndResult("commentOkButton"), CommentScreenProduct::closeResult());
    EXPECT_EQ(lineComments(), original);
}

TEST_F(CommentDialog, ClearingTheTextRemovesTheTypedCommentAndCancelChangesNothing)
{
    open();
    // Leaves two changes pending, a newly marked C103 and an emptied text, so that Cancel has
    // something of both kinds to drop.
    click(cell("C103"));
    click(screen->tabButton(1));
    keyinField()->clear();
    // An emptied field means no typed comment at all, not a comment with an empty name.
    EXPECT_FALSE(screen->commentBloc()->keyinComment().has_value());
    // Cancel ends with the same result string as OK, so only the order's line tells the two apart.
    EXPECT_EQ(closeAndResult("commentCancelButton"), CommentScreenProduct::closeResult());
    EXPECT_EQ(lineComments(), original);

    // The second dialog starts from the order's line again, with "no ice" back in the field, so
    // the text has to be cleared once more.
    open();
    click(screen->tabButton(1));
    keyinField()->clear();
    EXPECT_EQ(closeAndResult("commentOkButton"), CommentScreenProduct::closeResult());
    EXPECT_EQ(lineComments(), QStringList{"C101:Less spicy"});
}

TEST_F(CommentDialog, CategoriesShareTheSelectedColourAndPlaceholdersKeepTheirCell)
{
    open();
    // At opening the expanded first category shows its first sub-category and the dotted panel.
    EXPECT_TRUE(screen->fixScreen()->subCategoryPanel()->isVisible());
    QList<GradientButton *> bar = screen->fixScreen()->categoryGroup()->buttons();
    ASSERT_EQ(bar.size(), 3);
    // The whole bar takes the colour of the selected category: #FFF3E0 for the first, #E8F5E9 once
    // the second is tapped.
    for (GradientButton *button : bar)
        EXPECT_EQ(button->buttonColor(), QColor("#FFF3E0"));
    EXPECT_TRUE(bar[0]->isSelected());

    click(bar[1]); // "Service": 3 columns, its second cell empty
    pumpEvents(20);
    bar = screen->fixScreen()->categoryGroup()->buttons();
    for (GradientButton *button : bar)
        EXPECT_EQ(button->buttonColor(), QColor("#E8F5E9"));
    EXPECT_TRUE(bar[1]->isSelected());
    EXPECT_FALSE(screen->fixScreen()->subCategoryPanel()->isVisible());
    CommentGrid *grid = screen->fixScreen()->commentGroup()->grid();
    ASSERT_EQ(grid->columns(), 3);
    ASSERT_EQ(grid->cellCount(), 3);
    EXPECT_EQ(grid->cell(1)->objectName(), CommentGroup::placeholderName());
    EXPECT_EQ(grid->cell(2)->objectName(), "comment_C302");
    // The empty cell keeps its column, so C302 stands at column 2 of row 0. Without the
    // placeholder it would move up to column 1.
    EXPECT_EQ(grid->position(2), QPoint(2, 0));
    EXPECT_GT(grid->cell(2)->x(), grid->cell(1)->x());
    shot("comment", "placeholder_cell");

    // Tapping the expanded category shows the dotted panel and no comments.
    click(bar[0]);
    pumpEvents(20);
    EXPECT_TRUE(screen->fixScreen()->subCategoryPanel()->isVisible());
    // Here the grid exists and is empty, unlike after a failed load, when grid() is null.
    EXPECT_EQ(screen->fixScreen()->commentGroup()->grid()->cellCount(), 0);
}

TEST_F(CommentDialog, WithoutCommentsTheBarSaysSoAndTheTypedTextStillApplies)
{
    // Set before the dialog opens, because opening it is what asks for the comments.
    terminal.server.setFault("GET", "/pos/comments/", RouteFault::reply(500));
    open(false);
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<CommentRequestFailure>(screen->commentBloc()->state()); }));
    pumpEvents(20);
    EXPECT_EQ(screen->fixScreen()->categoryGroup()->messageText(), "No items");
    EXPECT_EQ(screen->fixScreen()->commentGroup()->grid(), nullptr);
    shot("comment", "no_comments");
    click(screen->tabButton(1));
    // Selects "no ice" first so that the typed keys replace it instead of being added to it.
    keyinField()->selectAll();
    type(keyinField(), QStringLiteral("well done"));
    EXPECT_EQ(closeAndResult("commentOkButton"), CommentScreenProduct::closeResult());
    // C101 survives although the list could not be read: the marks come from the order's line, not
    // from the list.
    EXPECT_EQ(lineComments(), (QStringList{"C101:Less spicy", ":well done"}));
}

TEST_F(CommentDialog, TheSecondDisplayGetsTheOrderAfterOkWithoutACustomerPassword)
{
    // Created before the settings are written, since its port goes into the address the settings
    // hold.
    SecondDisplaySimulator display;
    settings.config([&](FileReader::Settings &s) {
        s.secondDisplay = true;
        s.secondDisplayUrl = QStringLiteral("127.0.0.1:%1").arg(display.port());
    });
    // The password check below would prove nothing for an order without a customer.
    ASSERT_TRUE(holder->order()->customer);

    open();
    click(cell("C104"));
    // Marking a cell sends nothing to the display; the message follows OK.
    EXPECT_EQ(display.messageCount(), 0u);
    closeAndResult("commentOkButton");
    ASSERT_TRUE(waitUntil([&] { return display.messageCount() == 1; }));
    const auto message = display.messages().front();
    EXPECT_EQ(message.typeRequest, "Em an com chua");
    // Searches the raw text of the message, so the password would be found under whatever key it
    // was sent.
    EXPECT_EQ(message.payload.find("secret-pass"), std::string::npos);
    const Json sent = message.payloadJson();
    EXPECT_EQ(sent["isProcessPayment"], false);
    const Json &comments = sent["order"]["items"][0]["comments"];
    ASSERT_TRUE(comments.is_array());
    // C101, the newly marked C104 and the typed comment.
    EXPECT_EQ(comments.size(), 3u);
}

TEST_F(CommentDialog, TheNoteActionOpensTheSelectedLineAndRunsItsCloserAfterOk)
{
    // The line just added is the selected one.
    ASSERT_EQ(holder->selectedIndex(), 0);
    int closed = 0;
    // This overload takes the line from the holder's selection and reports the end through the
    // callback, so the test waits on the counter instead of on a task.
    openDialogNoteProduct(page, holder.get(), [&] {
        ++closed;
        holder->add(RefreshOrderItemsRequest{});
    });
    ASSERT_TRUE(waitUntil([&] { return (screen = window.findChild<CommentScreenProduct *>()); }));
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<CommentLoaded>(screen->commentBloc()->state()); }));
    pumpEvents(20);
    EXPECT_EQ(screen->line().menuCode, holder->order()->items.at(0).menuCode);
    click(cell("C104"));
    EXPECT_EQ(lineComments(), original);
    EXPECT_EQ(closed, 0);
    click(screen->findChild<QAbstractButton *>("commentOkButton"));
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
    ASSERT_TRUE(waitUntil([&] { return holder->runningHandlers() == 0; }));
    // The new fixed comment goes in before the typed one, not at the end.
    EXPECT_EQ(lineComments(), (QStringList{"C101:Less spicy", "C104:No coriander", ":no ice"}));
    EXPECT_EQ(holder->selectedIndex(), -1);
}

TEST_F(CommentDialog, TheOrderKeypadsNoteButtonPausesScanningUntilTheLinesAreRedrawn)
{
    KeyboardBloc quantity(KeyboardValue(qint64(0)), 3);
    auto *bottom = new BottomGroupWidget(holder.get(), &quantity);
    // The widget hands its own closing callback to the opener, which has to pass it on for the
    // widget to learn that the dialog has closed.
    bottom->setNoteOpener([this](std::function<void()> onClosed) {
        openDialogNoteProduct(page, holder.get(), std::move(onClosed));
    });
    place(bottom);
    ASSERT_EQ(holder->selectedIndex(), 0);
    click(bottom->findChild<QWidget *>("order_note_button"));
    ASSERT_TRUE(waitUntil([&] { return (screen = window.findChild<CommentScreenProduct *>()); }));
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<CommentLoaded>(screen->commentBloc()->state()); }));
    pumpEvents(20);
    EXPECT_TRUE(holder->isScanPaused());
    // Closing by Cancel must resume scanning too, although the comments stay as they were.
    click(screen->findChild<QAbstractButton *>("commentCancelButton"));
    ASSERT_TRUE(waitUntil([&] { return !holder->isScanPaused(); }));
    EXPECT_EQ(lineComments(), original);
    EXPECT_EQ(holder->selectedIndex(), -1);
}

} // namespace
