// Value equality and text forms of the order-entry states: which changes reach the screens, and
// the names the second-display observers match.

#include "app/application/catalog/catalog_state.h"
#include "app/application/comment/comment_state.h"
#include "app/application/count_manage/count_manage_bloc.h"
#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/bloc/bloc.h"

#include <QDateTime>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// Code and name are the same text and the rest stays at its defaults, so two comments built from
// one code compare equal.
Comment commentWithCode(const char *code)
{
    Comment comment;
    comment.code = QString::fromLatin1(code);
    comment.name = QString::fromLatin1(code);
    return comment;
}

// Builds one category holding one sub-category of two comments. The selections and the comment
// grid are copies of the list entries, so a test can change one of them and leave the others as
// they were. Each call builds its lists afresh, so two results are equal by content alone.
CommentView sampleCommentView()
{
    SubCommentCategory sub;
    sub.name = QStringLiteral("Cooking");
    sub.totalRows = 1;
    sub.totalColumns = 2;
    sub.comments = {commentWithCode("C101"), commentWithCode("C102")};
    CommentCategory category;
    category.name = QStringLiteral("Kitchen notes");
    category.subCommentCategories = {sub};
    CommentView view;
    view.commentCategories = {category};
    view.selectedCommentCategory = category;
    view.subCommentCategories = {sub};
    view.selectedSubCommentCategory = sub;
    view.comments = sub.comments;
    return view;
}

// Gives any comment state class the same view, so that two states can differ in class only or in
// fields only. S has to be default constructible and derive from CommentView; whatever S adds of
// its own keeps its default.
template <class S> S withView(const CommentView &view)
{
    S state;
    // The cast must be to a reference: a cast to the plain type would assign to a temporary copy
    // and leave the state empty.
    static_cast<CommentView &>(state) = view;
    return state;
}

TEST(OrderEntryStateEquality, CommentStatesCompareClassAndTheFiveFields)
{
    const CommentView view = sampleCommentView();
    // Built twice from the same values: equal, so the second is not emitted.
    EXPECT_TRUE(sameState<CommentState>(withView<CommentLoaded>(view),
                                        withView<CommentLoaded>(sampleCommentView())));
    // Another class with the same values is another state.
    EXPECT_FALSE(
        sameState<CommentState>(withView<CommentLoading>(view), withView<CommentLoaded>(view)));

    // Each field counts, deeply over the lists.
    CommentView changedGrid = view;
    // Only the grid's copy changes; the same comment inside the categories and sub-categories
    // keeps C102, so the difference is found in this one field.
    changedGrid.comments[1].code = QStringLiteral("C109");
    EXPECT_FALSE(sameState<CommentState>(withView<CommentLoaded>(view),
                                         withView<CommentLoaded>(changedGrid)));
    CommentView changedNested = view;
    // Two levels down in the category list. The selected category is its own copy and still has
    // both comments, so the comparison has to descend into the list to notice.
    changedNested.commentCategories[0].subCommentCategories[0].comments.removeLast();
    EXPECT_FALSE(sameState<CommentState>(withView<CommentLoaded>(view),
                                         withView<CommentLoaded>(changedNested)));
    CommentView otherSub = view;
    otherSub.selectedSubCommentCategory->name = QStringLiteral("Packing");
    EXPECT_FALSE(
        sameState<CommentState>(withView<CommentLoaded>(view), withView<CommentLoaded>(otherSub)));

    // An absent selection compares as the blank record.
    CommentView blanks;
    // Selections that are present but hold default records, against a CommentLoaded whose
    // selections are absent: the two must count as the same state.
    blanks.selectedCommentCategory = CommentCategory{};
    blanks.selectedSubCommentCategory = SubCommentCategory{};
    EXPECT_TRUE(sameState<CommentState>(CommentLoaded{}, withView<CommentLoaded>(blanks)));
    // One flag is enough to make the record no longer blank, so isExpanded takes part in the
    // comparison, and an absent selection is equal to a blank record only, not to just any record.
    blanks.selectedCommentCategory->isExpanded = true;
    EXPECT_FALSE(sameState<CommentState>(CommentLoaded{}, withView<CommentLoaded>(blanks)));
}

TEST(OrderEntryStateEquality, CatalogStatesTakeAbsentSelectionsAsTheBlankRecords)
{
    CatalogView blanks;
    blanks.selectedCategory = Category{};
    blanks.selectedSubCategory = SubCategory{};
    // The product follows the same rule as the two selections, so all three are filled with
    // defaults before the comparison with a state that has none.
    blanks.product = Product{};
    ProductFetchSuccess withBlanks;
    static_cast<CatalogView &>(withBlanks) = blanks;
    EXPECT_TRUE(sameState<CatalogState>(ProductFetchSuccess{}, withBlanks));

    ProductFetchSuccess named = withBlanks;
    named.selectedCategory->name = QStringLiteral("Food");
    EXPECT_FALSE(sameState<CatalogState>(ProductFetchSuccess{}, named));
    // Both are empty, so only the class tells them apart.
    EXPECT_FALSE(sameState<CatalogState>(ProductFetchSuccess{}, CatalogFetchSuccess{}));
}

// One edit to a category and whether the catalog state still counts as the same afterwards. The
// function edits the record in place, and the label names the case when a check fails.
struct EqualityCase
{
    const char *change;
    std::function<void(Category &)> apply;
    bool equal;
};

TEST(OrderEntryStateEquality, StatesOfOneClassDifferOnlyByTheirComparedFields)
{
    // The sold-out mode states compare nothing but their class.
    EXPECT_TRUE(sameState<OrderActionButtonState>(SoldOutButtonPressed{}, SoldOutButtonPressed{}));
    EXPECT_TRUE(
        sameState<OrderActionButtonState>(SoldOutButtonUnPressed{}, SoldOutButtonUnPressed{}));
    EXPECT_FALSE(
        sameState<OrderActionButtonState>(SoldOutButtonPressed{}, SoldOutButtonUnPressed{}));

    // A catalog state compares its records by their compared fields: a category's name, code and
    // sub-categories make another state; its looks and order do not.
    Category food;
    food.name = QStringLiteral("Food");
    food.id = Json("C01");
    food.color = QStringLiteral("#FFFFFF");
    food.displayOrder = 1;
    SubCategory rice;
    rice.name = QStringLiteral("Rice");
    // Needed by the last two cases: one renames subCategories[0], which must exist, and the other
    // needs something to clear.
    food.subCategories = {rice};
    const std::vector<EqualityCase> cases = {
        {"nothing", [](Category &) {}, true},
        {"colour", [](Category &c) { c.color = QStringLiteral("#000000"); }, true},
        {"text colour", [](Category &c) { c.txtColor = QStringLiteral("#FF0000"); }, true},
        {"display order", [](Category &c) { c.displayOrder = 7; }, true},
        {"layer", [](Category &c) { c.zIndex = 3; }, true},
        {"name", [](Category &c) { c.name = QStringLiteral("Drinks"); }, false},
        {"code", [](Category &c) { c.id = Json("C02"); }, false},
        {"code absent", [](Category &c) { c.id = Json(); }, false},
        {"sub-category name",
         [](Category &c) { c.subCategories[0].name = QStringLiteral("Noodles"); }, false},
        {"sub-category removed", [](Category &c) { c.subCategories.clear(); }, false},
    };
    for (const EqualityCase &c : cases) {
        SCOPED_TRACE(c.change);
        // Built from the untouched food on each pass, so one case's edit never carries over into
        // the next.
        ProductFetchSuccess before;
        before.categories = {food};
        before.selectedCategory = food;
        ProductFetchSuccess after = before;
        // The edit goes to the list entry and to the selected copy alike. For an uncompared field
        // this shows that neither place counts: with the colour going from #FFFFFF to #000000 in
        // both, the states must still be equal.
        c.apply(after.categories[0]);
        c.apply(*after.selectedCategory);
        EXPECT_EQ(sameState<CatalogState>(before, after), c.equal);
        // The class takes part whatever the fields.
        CatalogFetchSuccess otherClass;
        // Takes the edited view, so in the "nothing" case every catalog field matches and the
        // class alone has to make the difference.
        static_cast<CatalogView &>(otherClass) = after;
        EXPECT_FALSE(sameState<CatalogState>(before, otherClass));
    }
}

TEST(OrderEntryStateEquality, CountManageUpdatedComparesCountAndTime)
{
    // A fixed moment rather than the current time, so both sides of a comparison are certain to
    // carry the same one.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    EXPECT_TRUE(sameState<CountManageState>(CountManageUpdated{2, at}, CountManageUpdated{2, at}));
    EXPECT_FALSE(sameState<CountManageState>(CountManageUpdated{2, at}, CountManageUpdated{3, at}));
    // The count is 1 on both sides and only the time moves, by 2.5 seconds: setting the same count
    // again later is a new state.
    EXPECT_FALSE(sameState<CountManageState>(CountManageUpdated{1, at},
                                             CountManageUpdated{1, at.addMSecs(2500)}));
}

// The text is worked out while the table is being built, so a row holds two finished strings and
// states of different types can share one list.
struct TextFormCase
{
    QString text;
    QString expected;
};

TEST(OrderEntryStateEquality, TextFormsAreClassNamesSaveTwoCatalogStates)
{
    // This state's text is its own error message, so it needs one set before it goes into the
    // table.
    RegionFetchFailure regionFailure;
    regionFailure.error = QStringLiteral("regions unavailable");
    // One row for each alternative of the four state variants, 20 + 5 + 2 + 2 = 29 in all. The
    // closing check compares this total with the variants' sizes, so a state added to any of them
    // fails the test until it has a row here. Only the number is compared, so each row must stand
    // for a different state. CommentRequestFailure is expected as "RequestFailure", without the
    // prefix.
    const std::vector<TextFormCase> cases = {
        {stateText(CatalogState(CatalogInitial{})), "CatalogInitial"},
        {stateText(CatalogState(CatalogFetching{})), "CatalogFetching"},
        {stateText(CatalogState(CatalogFetchSuccess{})), "Get List Category Success"},
        {stateText(CatalogState(CatalogFetchFailure{})), "CatalogFetchFailure"},
        {stateText(CatalogState(ProductFetchSuccess{})), "ProductFetchSuccess"},
        {stateText(CatalogState(ProductFetchFailure{})), "ProductFetchFailure"},
        {stateText(CatalogState(CategorySelectRequestSuccess{})), "CategorySelectRequestSuccess"},
        {stateText(CatalogState(GetListProductByClassRequestedSuccess{})),
         "GetListProductByClassRequestedSuccess"},
        {stateText(CatalogState(RegionFetchSuccess{})), "RegionFetchSuccess"},
        {stateText(CatalogState(regionFailure)), "regions unavailable"},
        {stateText(CatalogState(FetchToppingSuccess{})), "FetchToppingSuccess"},
        {stateText(CatalogState(FetchToppingFailure{})), "FetchToppingFailure"},
        {stateText(CatalogState(OpenDialogSelectTopping{})), "OpenDialogSelectTopping"},
        {stateText(CatalogState(SelectToppingSuccess{})), "SelectToppingSuccess"},
        {stateText(CatalogState(IncompleteToppingError{})), "IncompleteToppingError"},
        {stateText(CatalogState(ApplyToppingToProductRequestedSuccess{})),
         "ApplyToppingToProductRequestedSuccess"},
        {stateText(CatalogState(UpdateToppingToProductRequestedSuccess{})),
         "UpdateToppingToProductRequestedSuccess"},
        {stateText(CatalogState(UpdateToppingToHalfToppingRequestedSuccess{})),
         "UpdateToppingToHalfToppingRequestedSuccess"},
        {stateText(CatalogState(SoldOutProductSuccess{})), "SoldOutProductSuccess"},
        {stateText(CatalogState(CatalogActionFailure{})), "CatalogActionFailure"},
        {stateText(CommentState(CommentInitial{})), "CommentInitial"},
        {stateText(CommentState(CommentLoading{})), "CommentLoading"},
        {stateText(CommentState(CommentLoaded{})), "CommentLoaded"},
        {stateText(CommentState(ApplyCommentsSuccess{})), "ApplyCommentsSuccess"},
        {stateText(CommentState(CommentRequestFailure{})), "RequestFailure"},
        {stateText(OrderActionButtonState(SoldOutButtonUnPressed{})), "SoldOutButtonUnPressed"},
        {stateText(OrderActionButtonState(SoldOutButtonPressed{})), "SoldOutButtonPressed"},
        {stateText(CountManageState(CountManageInitial{})), "CountManageInitial"},
        {stateText(CountManageState(CountManageUpdated{})), "CountManageUpdated"},
    };
    for (const TextFormCase &c : cases)
        EXPECT_EQ(c.text, c.expected);
    // Every catalog state is in the table.
    EXPECT_EQ(std::variant_size_v<CatalogState> + std::variant_size_v<CommentState> +
                  std::variant_size_v<OrderActionButtonState> +
                  std::variant_size_v<CountManageState>,
              cases.size());
}

} // namespace
