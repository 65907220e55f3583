// The kitchen comment picker's holder against the stand-in store server's demo catalogue:
// "Kitchen notes" (expanded; "Cooking" C101..C105, "Packing" C201, C202), "Service" ("Timing"
// C301, a filler cell, C302) and "Allergies" without sub-categories.

#include "app/application/comment/comment_bloc.h"
#include "tests/integration/store_clients/store_client_fixture.h"
#include "tests/support/unconnectable_port.h"

#include <gtest/gtest.h>

#include <vector>

namespace brevane::test {
namespace {

// Code and name get the same text, so a test that must tell matching by code from matching by name
// has to change the name itself, as the twin in TogglingFixedComments does.
Comment fixedComment(const char *code)
{
    Comment comment;
    comment.code = QString::fromLatin1(code);
    comment.name = QString::fromLatin1(code);
    return comment;
}

// Turns a list into strings that are easy to compare, keeping order and duplicates. A comment with
// a code gives that code; one with an empty code counts as typed and gives "keyin:" plus its name,
// so C101 followed by the typed text "hot" becomes {"C101", "keyin:hot"}. A missing name leaves
// just "keyin:".
QStringList codesOf(const QList<Comment> &comments)
{
    QStringList codes;
    for (const Comment &comment : comments)
        codes << (comment.code.isEmpty() ? QStringLiteral("keyin:") + comment.name.value_or("")
                                         : comment.code);
    return codes;
}

// Like codesOf, but leaves out comments whose display flag is off. For the first sub-category of
// "Service", codesOf gives C301, 12, C302 and this gives C301, C302.
QStringList shownCodesOf(const QList<Comment> &comments)
{
    QStringList codes;
    for (const Comment &comment : comments) {
        if (comment.display)
            codes << comment.code;
    }
    return codes;
}

class CommentHolderTest : public StoreClientTest
{
protected:
    // A holder whose every announced state is recorded in `seen`.
    BlocPtr<CommentBloc> newHolder()
    {
        auto bloc = makeBloc<CommentBloc>();
        // The holder is both sender and context, so the connection ends with it. The lambda keeps
        // a raw pointer and so takes no share in owning the holder. Connecting comes after
        // construction, which is why the initial state never appears in `seen`.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(),
                         [this, b = bloc.get()] { seen.push_back(b->state()); });
        return bloc;
    }

    // A holder after the first load of a line carrying `comments`.
    BlocPtr<CommentBloc> loadedHolder(QList<Comment> comments = {})
    {
        auto bloc = newHolder();
        bloc->add(FetchAllCommentCategoryRequest{std::move(comments)});
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. If the load fails, the failure is recorded and the test still goes on
        // with the holder as it is.
        EXPECT_TRUE(waitUntil([&] { return holds_alternative<CommentLoaded>(bloc->state()); }));
        // Drops the states announced by the load itself, so that a test counts only what its own
        // events cause.
        seen.clear();
        return bloc;
    }

    // Loads with `fault` on the comments route and checks it ends in the failure state.
    void expectLoadFails(RouteFault fault, size_t alerts)
    {
        // The helper runs several times within one test; without these two resets the counts below
        // would include the alerts and states of earlier calls.
        errors.clear();
        seen.clear();
        server.setFault("GET", "/pos/comments/", std::move(fault));
        auto bloc = newHolder();
        bloc->add(FetchAllCommentCategoryRequest{});
        ASSERT_TRUE(waitUntil(
            [&] { return holds_alternative<CommentRequestFailure>(bloc->state()); }, 10000));
        // Done before the next fatal check, since a failing ASSERT leaves this helper at once. It
        // leaves only the helper, so the calling test continues with its next fault.
        server.clearFaults();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_TRUE(holds_alternative<CommentLoading>(seen[0]));
        EXPECT_TRUE(viewOf(bloc->state()).commentCategories.isEmpty());
        EXPECT_FALSE(viewOf(bloc->state()).selectedCommentCategory);
        EXPECT_EQ(errors.settle().size(), alerts);
    }

    // States in the order they were announced. All holders made in one test write to this same
    // list, so it has to be cleared before a count that should start at zero.
    std::vector<CommentState> seen;
};

TEST_F(CommentHolderTest, TheFirstLoadShowsTheFirstCategoryAndItsFirstSubCategory)
{
    auto bloc = newHolder();
    EXPECT_TRUE(holds_alternative<CommentInitial>(bloc->state()));
    bloc->add(FetchAllCommentCategoryRequest{});
    ASSERT_TRUE(waitUntil([&] { return holds_alternative<CommentLoaded>(bloc->state()); }));

    // Requests are looked up by the route without its "/api" prefix, while the recorded path
    // checked below carries the prefix.
    const auto request = server.requests().last("GET", "/pos/comments/");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->path, "/api/pos/comments/");
    EXPECT_EQ(request->queryItem("pos_code"), "01");
    EXPECT_EQ(request->queryItem("store_code"), "ST01");

    // Fatal, because the lines below index into `seen`. The view taken from seen[1] is a reference
    // into the vector, so no further event may be added while it is in use.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(holds_alternative<CommentLoading>(seen[0]));
    const CommentView &view = viewOf(seen[1]);
    ASSERT_EQ(view.commentCategories.size(), 3);
    EXPECT_EQ(view.selectedCommentCategory->name, "Kitchen notes");
    EXPECT_EQ(view.subCommentCategories.size(), 2);
    EXPECT_EQ(view.selectedSubCommentCategory->name, "Cooking");
    EXPECT_EQ(shownCodesOf(view.comments), (QStringList{"C101", "C102", "C103", "C104", "C105"}));
    EXPECT_TRUE(errors.settle().empty());
}

TEST_F(CommentHolderTest, ALoadThatBringsNoCatalogueEndsInTheFailureState)
{
    // Empty catalogue and another success status: no alert; a server error and a time-out: the
    // REST client's one alert.
    expectLoadFails(RouteFault::reply(200, Json{{"data", Json::array()}}), 0);
    // This reply carries the complete catalogue, so the failure can only come from the status: 201
    // is not accepted in place of 200.
    expectLoadFails(RouteFault::reply(201, Json{{"data", server.data().get("comments")}}), 0);
    expectLoadFails(RouteFault::error(500, "databaseUnavailable"), 1);
    expectLoadFails(RouteFault::drop(), 1);
}

TEST_F(CommentHolderTest, ALoadThatTimesOutEndsInTheFailureState)
{
    UnconnectablePort silent;
    settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = silent.baseUrl(); });
    // With a connect limit of 300 ms the time-out arrives well before the wait below gives up at
    // 10000.
    settings.repository(
        [](BasePosRepository::Settings &s) { s.connectTimeout = std::chrono::milliseconds(300); });
    auto bloc = newHolder();
    bloc->add(FetchAllCommentCategoryRequest{});
    ASSERT_TRUE(
        waitUntil([&] { return holds_alternative<CommentRequestFailure>(bloc->state()); }, 10000));
    const std::vector<HttpError> &shown = errors.settle();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().message, "apiError.requestTimeout");
}

TEST_F(CommentHolderTest, AReplyThatIsItselfTheListIsReadAsTheDataList)
{
    // Here the list is the whole body, without the "data" wrapper used in the faults above. The
    // repository is called directly so that the parsed catalogue can be examined without a holder
    // in between.
    server.setFault("GET", "/pos/comments/", RouteFault::reply(200, server.data().get("comments")));
    CommentRepository repository;
    const QList<CommentCategory> catalogue = awaitTask(repository.fetchAllComment());
    ASSERT_EQ(catalogue.size(), 3);
    EXPECT_EQ(catalogue[1].name, "Service");
    // The filler cell between C301 and C302 is kept in the grid.
    EXPECT_EQ(codesOf(catalogue[1].subCommentCategories[0].comments),
              (QStringList{"C301", "12", "C302"}));
    // The filler keeps its place and its code "12"; only the display flag sets it apart from a
    // comment that can be chosen.
    EXPECT_FALSE(catalogue[1].subCommentCategories[0].comments[1].display);
    EXPECT_TRUE(catalogue[2].subCommentCategories.isEmpty());
}

TEST_F(CommentHolderTest, OpeningCategories)
{
    auto bloc = loadedHolder();
    // A copy, because the events below replace the state it is read from. It also serves as the
    // reference for checking that opening a category leaves the catalogue unchanged.
    const QList<CommentCategory> catalogue = viewOf(bloc->state()).commentCategories;

    // An expanded category shows no grid until a sub-category is picked.
    bloc->add(FetchAllSubCommentCategoryRequest{catalogue[0]});
    // No wait is needed: opening a category works on the catalogue already loaded, and both states
    // have been announced by the time add() returns.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(holds_alternative<CommentLoading>(seen[0]));
    EXPECT_EQ(viewOf(bloc->state()).selectedSubCommentCategory->name, "Cooking");
    EXPECT_TRUE(viewOf(bloc->state()).comments.isEmpty());

    bloc->add(FetchAllSubCommentCategoryRequest{catalogue[1]});
    ASSERT_TRUE(holds_alternative<CommentLoaded>(bloc->state()));
    EXPECT_EQ(viewOf(bloc->state()).selectedCommentCategory->name, "Service");
    // "Service" is not expanded, so its first sub-category's comments appear at once, unlike those
    // of "Kitchen notes" above.
    EXPECT_EQ(shownCodesOf(viewOf(bloc->state()).comments), (QStringList{"C301", "C302"}));
    EXPECT_EQ(viewOf(bloc->state()).commentCategories, catalogue);

    // A category without sub-categories: selected, with nothing to show.
    bloc->add(FetchAllSubCommentCategoryRequest{catalogue[2]});
    ASSERT_TRUE(holds_alternative<CommentLoaded>(bloc->state()));
    const CommentView &view = viewOf(bloc->state());
    EXPECT_EQ(view.selectedCommentCategory->name, "Allergies");
    EXPECT_TRUE(view.subCommentCategories.isEmpty());
    EXPECT_FALSE(view.selectedSubCommentCategory);
    EXPECT_TRUE(view.comments.isEmpty());

    // Rebuilding the panels changes nothing but the working state.
    seen.clear();
    bloc->add(FetchAllCommentRequest{});
    // Only the working state is announced here; no CommentLoaded follows it, unlike after opening
    // a category.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(holds_alternative<CommentLoading>(seen[0]));
    EXPECT_TRUE(viewOf(seen[0]).sameView(view));
}

TEST_F(CommentHolderTest, AFirstCategoryWithoutSubCategoriesLoadsWithNothingSelected)
{
    // The catalogue is changed before the holder loads it. The first category is then still
    // selected, but there is no first sub-category to take, and the holder must cope with the
    // empty list.
    server.data().updateAll([](Json &documents) {
        documents["comments"][0]["classes"] = Json::array();
        return 0;
    });
    auto bloc = loadedHolder();
    const CommentView &view = viewOf(bloc->state());
    EXPECT_EQ(view.selectedCommentCategory->name, "Kitchen notes");
    EXPECT_FALSE(view.selectedSubCommentCategory);
    EXPECT_TRUE(view.comments.isEmpty());
}

TEST_F(CommentHolderTest, TheKeyinCommentStartsAsTheLinesFirstTypedComment)
{
    // Two typed comments follow a fixed one. The key-in field takes the first typed one in line
    // order, "no ice", and ignores "second".
    auto bloc = loadedHolder({fixedComment("C101"), CommentBloc::makeKeyinComment("no ice"),
                              CommentBloc::makeKeyinComment("second")});
    ASSERT_TRUE(bloc->keyinComment());
    EXPECT_EQ(bloc->keyinComment()->name, "no ice");

    bloc->add(ChangeKeyinCommentsRequest{QStringLiteral("well done")});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(holds_alternative<CommentLoading>(seen[0]));
    EXPECT_TRUE(holds_alternative<CommentLoaded>(seen[1]));
    EXPECT_EQ(bloc->keyinComment()->name, "well done");
    EXPECT_TRUE(bloc->keyinComment()->code.isEmpty());

    // Empty text leaves no key-in comment at all, rather than one with an empty name.
    bloc->add(ChangeKeyinCommentsRequest{QString()});
    EXPECT_FALSE(bloc->keyinComment());

    EXPECT_FALSE(loadedHolder({fixedComment("C101")})->keyinComment());
}

TEST_F(CommentHolderTest, TogglingFixedComments)
{
    auto bloc = loadedHolder({fixedComment("C101"), fixedComment("C102")});
    const CommentView before = viewOf(bloc->state());

    // Tapped twice: as it was; the line's list is not touched meanwhile.
    bloc->add(AddCommentRequest{fixedComment("C103")});
    EXPECT_EQ(codesOf(bloc->comments()), (QStringList{"C101", "C102", "C103"}));
    bloc->add(AddCommentRequest{fixedComment("C103")});
    EXPECT_EQ(codesOf(bloc->comments()), (QStringList{"C101", "C102"}));
    // Two taps with two states each: entries 0 and 1 belong to the first tap, 2 and 3 to the
    // second.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(holds_alternative<CommentLoading>(seen[2]));
    EXPECT_TRUE(holds_alternative<CommentLoaded>(seen[3]));
    EXPECT_TRUE(viewOf(seen[3]).sameView(before));

    // Removed and chosen again: it moves to the end.
    bloc->add(AddCommentRequest{fixedComment("C101")});
    bloc->add(AddCommentRequest{fixedComment("C101")});
    // From {C101, C102} the first tap leaves {C102} and the second appends C101, giving {C102,
    // C101}.
    EXPECT_EQ(codesOf(bloc->comments()), (QStringList{"C102", "C101"}));

    // A twin with the same code counts as the same comment.
    Comment twin = fixedComment("C102");
    twin.name = QStringLiteral("another label");
    bloc->add(AddCommentRequest{twin});
    // The twin removes C102 from {C102, C101} although its name differs. If names counted, it
    // would have been appended as a third entry.
    EXPECT_EQ(codesOf(bloc->comments()), (QStringList{"C101"}));
}

// One row of the apply test: what the line holds at first, the codes tapped in order, the typed
// text, and the result written as codesOf gives it.
struct ApplyCase
{
    const char *name;
    QList<Comment> lineComments;
    std::vector<const char *> taps;
    // nullopt and "" differ: nullopt sends no key-in event, so a typed comment from the line
    // survives, while "" sends one and removes it.
    std::optional<QString> typed; // text put in the key-in field, if it is touched
    QStringList expected;
};

TEST_F(CommentHolderTest, ApplyingWritesFixedCommentsInOrderAndOneKeyinCommentLast)
{
    const Comment typedOnly = CommentBloc::makeKeyinComment("no ice");
    // In the untouched row {C101, "no ice", C102} becomes {C101, C102, "no ice"}: fixed comments
    // keep their order and the typed one moves to the end, even when nothing was edited.
    const std::vector<ApplyCase> cases = {
        {"nothing chosen, no text", {}, {}, std::nullopt, {}},
        {"chosen order, typed last", {}, {"C102", "C101"}, "hot", {"C102", "C101", "keyin:hot"}},
        {"untouched line keeps each comment once",
         {fixedComment("C101"), typedOnly, fixedComment("C102")},
         {},
         std::nullopt,
         {"C101", "C102", "keyin:no ice"}},
        {"a line whose only comment is typed keeps it once",
         {typedOnly},
         {},
         std::nullopt,
         {"keyin:no ice"}},
        {"clearing the text removes the typed comment", {typedOnly}, {}, "", {}},
        {"clearing removes every typed comment",
         {typedOnly, fixedComment("C101"), CommentBloc::makeKeyinComment("b")},
         {},
         "",
         {"C101"}},
        {"retyped text replaces the old one",
         {typedOnly},
         {"C105"},
         "mild",
         {"C105", "keyin:mild"}},
    };
    for (const ApplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto bloc = loadedHolder(c.lineComments);
        for (const char *code : c.taps)
            bloc->add(AddCommentRequest{fixedComment(code)});
        if (c.typed)
            bloc->add(ChangeKeyinCommentsRequest{*c.typed});
        auto line = std::make_shared<OrderItem>();
        // The line starts with the same comments the holder was loaded with, as in real use.
        // Applying must therefore replace the list; appending to it would show up as duplicates.
        line->comments = c.lineComments;
        // Removes the states caused by the taps and the typing, whose number differs from row to
        // row, so that exactly the two from applying remain.
        seen.clear();
        bloc->add(ApplyCommentsRequest{line});
        EXPECT_EQ(codesOf(line->comments), c.expected);
        EXPECT_EQ(codesOf(bloc->comments()), c.expected);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_TRUE(holds_alternative<CommentLoading>(seen[0]));
        EXPECT_TRUE(holds_alternative<ApplyCommentsSuccess>(seen[1]));
        // The success state carries an empty view, so the catalogue can no longer be read from it.
        EXPECT_TRUE(viewOf(seen[1]).commentCategories.isEmpty());
    }
}

TEST_F(CommentHolderTest, LeavingWithoutApplyingLeavesTheLineAsItWas)
{
    auto line = std::make_shared<OrderItem>();
    line->comments = {fixedComment("C101")};
    auto bloc = loadedHolder(line->comments);
    bloc->add(AddCommentRequest{fixedComment("C101")});
    bloc->add(AddCommentRequest{fixedComment("C102")});
    bloc->add(ChangeKeyinCommentsRequest{QStringLiteral("x")});
    // The holder goes away with C101 switched off, C102 chosen and "x" typed. None of its events
    // was given the line, so all of that is lost and the line keeps C101.
    bloc.reset();
    EXPECT_EQ(codesOf(line->comments), (QStringList{"C101"}));
}

} // namespace
} // namespace brevane::test
