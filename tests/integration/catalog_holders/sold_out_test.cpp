/*
 * Drives the catalogue, order-button and sold-out blocs with events, then checks the states they
 * emit and the bodies posted to /pos/inventories/. The toggle tests compare those states with the
 * product or option item read back from the bloc. The restock tests pair a catalogue, which
 * supplies products to pick, with a SoldOutBloc whose rows are edited locally and sent as one list
 * by set(). Event order matters there: a product is picked or a row selected before quantity,
 * apply or delete events act on it, and a deletion stays in deletedRows() until a send is
 * accepted.
 */
#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/application/sold_out/sold_out_bloc.h"
#include "tests/integration/catalog_holders/catalog_holder_fixture.h"

#include <gtest/gtest.h>

namespace brevane::test {
namespace {

using SoldOutToggleTest = CatalogHolderTest;

TEST_F(SoldOutToggleTest, AToggleChangesTheProductOnlyWhenTheServerAccepts)
{
    struct Case
    {
        const char *name;
        const char *code;
        int status; // 0: the server answers normally
        bool soldOutAfter;
        std::optional<qint64> remainingAfter;
        const char *action;
    };
    // The action is expected in the refused case too, because the request is sent before the
    // answer is known. An accepted mark leaves 0 remaining, while putting F104 back on sale clears
    // the remaining quantity altogether.
    const Case cases[] = {
        {"marked, refused", "F101", 500, false, std::nullopt, "insert"},
        {"marked", "F101", 0, true, 0, "insert"},
        {"back on sale", "F104", 0, false, std::nullopt, "delete"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The 500 of the refused case carries no times() limit, so it is removed before the next
        // case expects a normal answer.
        server.clearFaults();
        auto bloc = loadedCatalog();
        auto *seen = record(*bloc);
        if (c.status)
            server.setFault("POST", "/pos/inventories/", RouteFault::reply(c.status));
        bloc->add(SoldOutProductRequested{productOf(*bloc, c.code)});
        // Acceptance and refusal emit the same two states, so the outcome can only be told from
        // the product's own fields checked below.
        ASSERT_TRUE(waitUntil([&] { return seen->size() == 2; }));
        EXPECT_TRUE(holds_alternative<SoldOutProductSuccess>((*seen)[0]));
        EXPECT_TRUE(holds_alternative<ProductFetchSuccess>((*seen)[1]));
        // The product list has to change without a visible refetch of the catalogue.
        EXPECT_EQ(countOf<CatalogFetching>(*seen), 0u);
        const Json sent = lastBody("POST", "/pos/inventories/");
        EXPECT_EQ(sent[0]["insert_or_delete"], c.action);
        EXPECT_EQ(sent[0]["check_type"], "today");
        for (const Product &shown : viewOf(bloc->state()).products) {
            if (shown.code != QLatin1String(c.code))
                continue;
            EXPECT_EQ(shown.isSoldOut, c.soldOutAfter);
            EXPECT_EQ(shown.remainingQuantity, c.remainingAfter);
        }
        EXPECT_EQ(productOf(*bloc, c.code).isSoldOut, c.soldOutAfter);
    }
}

TEST_F(SoldOutToggleTest, AnOptionItemToggleMarksTheWizardsItem)
{
    auto bloc = loadedCatalog();
    openWizard(*bloc, productOf(*bloc, "D101"));
    // Recording starts after the wizard is open, so the states of opening it are not among the
    // three awaited below.
    auto *seen = record(*bloc);
    bloc->add(SoldOutProductOptionItemRequested{choice(*bloc, "Ice", "OP_ICE_NO").second});
    ASSERT_TRUE(waitUntil([&] { return seen->size() == 3; }));
    EXPECT_TRUE(holds_alternative<SoldOutProductSuccess>((*seen)[1]));
    // The item is looked up again because the one passed in the event was taken before the change.
    EXPECT_TRUE(choice(*bloc, "Ice", "OP_ICE_NO").second.isSoldOut);
    EXPECT_EQ(lastBody("POST", "/pos/inventories/")[0]["menu_code"], "OP_ICE_NO");
}

TEST(OrderActionButtonTest, EachPressFlipsTheSoldOutMode)
{
    auto bloc = makeBloc<OrderActionButtonBloc>();
    EXPECT_FALSE(bloc->isSoldOutMode());
    bloc->add(SoldOutButtonPress{});
    // The mode is read straight after add() with no wait, so the handler has to finish
    // synchronously for this test to pass.
    EXPECT_TRUE(bloc->isSoldOutMode());
    EXPECT_TRUE(holds_alternative<SoldOutButtonPressed>(bloc->state()));
    bloc->add(SoldOutButtonPress{});
    EXPECT_FALSE(bloc->isSoldOutMode());
    EXPECT_TRUE(holds_alternative<SoldOutButtonUnPressed>(bloc->state()));
}

// The restock list on the demo inventory: F104 (sold out), F103 (4 left), D103 (every day).
class RestockTest : public CatalogHolderTest
{
protected:
    // Members are initialised in declaration order, so bloc must stay declared before seen, whose
    // initialiser dereferences it.
    RestockTest() : catalog(loadedCatalog()), bloc(makeBloc<SoldOutBloc>()), seen(record(*bloc))
    {
        bloc->add(LoadingProductDTOsRequest{});
        // EXPECT is used because GoogleTest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(waitUntil([&] { return bloc->rows().size() == 3; }));
    }

    void pick(const char *code)
    {
        bloc->add(SelectProductSoldOutRequest{productOf(*catalog, code)});
    }
    void selectRow(const char *code)
    {
        // Returning right after add() also ends the loop, so it does not walk on through a list
        // that the handler may have changed.
        for (const ProductDTO &row : bloc->rows())
            if (row.menuCode == QLatin1String(code))
                return bloc->add(SelectItemSoldOutRequest{row});
        ADD_FAILURE() << "no row " << code;
    }
    // Gives nullptr when no row has the code, which the tests use to prove a removal. Look the row
    // up again after each event, since it may have moved or gone.
    const ProductDTO *rowOf(const char *code) const
    {
        for (const ProductDTO &row : bloc->rows())
            if (row.menuCode == QLatin1String(code))
                return &row;
        return nullptr;
    }
    // Sends the list and returns what went, as "code:action" in order.
    QStringList set()
    {
        // Both counts are taken before the send, so earlier sends in the same test do not disturb
        // the checks.
        const std::size_t before = server.requests().count("POST", "/pos/inventories/");
        const std::size_t states = seen->size();
        bloc->add(SetSoldOutRequest{});
        // A send yields at least two new states. When it is refused, these include RequestFailure
        // followed by RequestSuccess with the rows.
        EXPECT_TRUE(waitUntil([&] { return seen->size() > states + 1; }));
        // The extra pumping gives an unwanted second post time to arrive before the count is
        // compared.
        pumpEvents(20);
        EXPECT_EQ(server.requests().count("POST", "/pos/inventories/"), before + 1);
        QStringList sent;
        for (const Json &record : lastBody("POST", "/pos/inventories/"))
            sent << QString::fromStdString(record["menu_code"].get<std::string>() + ":" +
                                           record["insert_or_delete"].get<std::string>());
        return sent;
    }

    BlocPtr<CatalogBloc> catalog;
    BlocPtr<SoldOutBloc> bloc;
    std::vector<SoldOutState> *seen;
};

TEST_F(RestockTest, PickingTheSameProductAgainKeepsItsEdits)
{
    pick("F101");
    bloc->add(IncreQuantityRequest{});
    pick("F101");
    // A newly picked product starts at 1 and one increase makes 2; picking it again must not put
    // it back to 1.
    EXPECT_EQ(bloc->displayQuantityProductDTO(), "2");
    EXPECT_TRUE(holds_alternative<ClearKeyboardState>((*seen)[seen->size() - 2]));
    pick("F102");
    EXPECT_EQ(bloc->currentRow()->menuCode, "F102");
    EXPECT_EQ(bloc->displayQuantityProductDTO(), "1");

    // Applied with the keypad at 0, the product is sold out.
    bloc->add(ApplySoldOutRequest{0});
    ASSERT_NE(rowOf("F102"), nullptr);
    EXPECT_EQ(rowOf("F102")->quantity, 0);
    EXPECT_TRUE(rowOf("F102")->selected);
    // Applying ends the edit, so there is no quantity left to display although the row stays
    // selected.
    EXPECT_EQ(bloc->displayQuantityProductDTO(), "");
    // The three loaded rows plus F102 make 4, so rows with stock left, such as F103, are counted
    // too.
    EXPECT_EQ(bloc->numberOfItemsSoldOut(), 4);
}

TEST_F(RestockTest, APickedProductUpdatesItsListedRow)
{
    pick("F103");
    bloc->add(ApplySoldOutRequest{7});
    EXPECT_EQ(bloc->rows().size(), 3);
    EXPECT_EQ(rowOf("F103")->quantity, 7);
    // F103 keeps its place between F104 and D103: the listed row is updated, not removed and
    // appended.
    EXPECT_EQ(set(), (QStringList{"F104:insert", "F103:insert", "D103:insert"}));
}

TEST_F(RestockTest, ADeletionGoesOnceWithTheNextAcceptedSend)
{
    selectRow("F104");
    EXPECT_TRUE(bloc->isHaveItemSelected());
    bloc->add(DeleteItemRequest{});
    EXPECT_EQ(bloc->rows().size(), 2);

    // Only the first send is refused; the fault is used up before the second one.
    server.setFault("POST", "/pos/inventories/", RouteFault::reply(500).times(1));
    // Deletions follow the remaining rows in the body.
    EXPECT_EQ(set(), (QStringList{"F103:insert", "D103:insert", "F104:delete"}));
    ASSERT_GE(seen->size(), 2u);
    EXPECT_EQ(get<RequestFailure>((*seen)[seen->size() - 2]).message,
              "Set sold out request failure");
    EXPECT_EQ(get<RequestSuccess>(seen->back()).rows.size(), 2);
    // The refusal leaves the deletion pending, so the next send has to carry it again.
    EXPECT_EQ(bloc->deletedRows().size(), 1);

    EXPECT_EQ(set(), (QStringList{"F103:insert", "D103:insert", "F104:delete"}));
    EXPECT_TRUE(holds_alternative<RequestSuccess>(seen->back()));
    EXPECT_EQ(set(), (QStringList{"F103:insert", "D103:insert"}));
    bloc->add(LoadingProductDTOsRequest{});
    // The state was already RequestSuccess from the last send, so without seeing Loading first the
    // wait below could end before the reload had begun.
    ASSERT_TRUE(holds_alternative<Loading>(bloc->state()));
    ASSERT_TRUE(waitUntil([&] { return holds_alternative<RequestSuccess>(bloc->state()); }));
    EXPECT_EQ(bloc->rows().size(), 2);
    EXPECT_EQ(rowOf("F104"), nullptr);
}

TEST_F(RestockTest, AProductPutBackCancelsItsPendingDeletion)
{
    selectRow("F104");
    bloc->add(DeleteItemRequest{});
    pick("F104");
    bloc->add(ApplySoldOutRequest{3});
    EXPECT_TRUE(bloc->deletedRows().isEmpty());
    // F104 comes back as a new row at the end of the list and goes out as an insert instead of a
    // delete.
    EXPECT_EQ(set(), (QStringList{"F103:insert", "D103:insert", "F104:insert"}));
}

TEST_F(RestockTest, MinusAtZeroDeletesAServerRowAndDropsARowMadeHere)
{
    // F104 is the server's record at 0: it goes as a deletion.
    selectRow("F104");
    bloc->add(DecreQuantityRequest{});
    EXPECT_EQ(rowOf("F104"), nullptr);
    EXPECT_EQ(bloc->deletedRows().size(), 1);

    // A row made here at 0 just leaves the list.
    pick("F101");
    bloc->add(ApplySoldOutRequest{0});
    ASSERT_NE(rowOf("F101"), nullptr);
    bloc->add(DecreQuantityRequest{}); // the applied row stays selected
    EXPECT_EQ(rowOf("F101"), nullptr);
    EXPECT_EQ(bloc->deletedRows().size(), 1);
    // F101 is in neither part of the body, since the server never had a record of it to delete.
    EXPECT_EQ(set(), (QStringList{"F103:insert", "D103:insert", "F104:delete"}));

    // The selected rows go down together; toggling switches their check type.
    selectRow("F103");
    // Applying -1 leaves the quantity alone: F103 starts at 4 and the single decrease below brings
    // it to 3.
    bloc->add(ApplySoldOutRequest{-1});
    bloc->add(DecreQuantityRequest{});
    bloc->add(ToggleItemRequest{});
    EXPECT_EQ(rowOf("F103")->quantity, 3);
    EXPECT_EQ(rowOf("F103")->checkType, "everyday");
}

} // namespace
} // namespace brevane::test
