/*
 * Drives a promotion holder against a local store server and checks the requests that leave, the
 * order of the states that come back, and the alerts raised on failure. The fixture connects the
 * terminal to the server, builds the holder and records each state it emits. Tests go through
 * send(), which empties the request log and the state list, adds one event and waits for its
 * handler, so what they read afterwards belongs to that event alone. The server's master data can
 * be replaced in the middle of a test to shape the next answer.
 */
#include "app/application/promotion_mb/promotion_mb_bloc.h"
#include "tests/support/network_test_support.h"
#include "tests/support/store_server_terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevane::test {
namespace {

// A signed-in handheld of store ST01, POS 01 with a promotion holder, talking to the stand-in
// store server with the demo master data; every state the holder emits is kept.
class PromotionMb : public ::testing::Test
{
protected:
    PromotionMb()
    {
        // Connecting comes before the holder is built, so the holder starts with the terminal
        // already pointing at the server.
        connectToStoreServer(terminal.settings, server, terminal.keychain);
        bloc = makeBloc<PromotionMbBloc>();
        QObject::connect(bloc.get(), &BlocBase::stateChanged,
                         [this] { states.push_back(bloc->state()); });
    }

    // Adds an event and waits until its handler has finished.
    void send(PromotionMbEvent event)
    {
        // Both records are emptied first, so counts such as "one request" or "no requests" concern
        // this event only.
        states.clear();
        server.requests().clear();
        bloc->add(std::move(event));
        // A fatal assertion needs a function returning void and leaves only that function. After a
        // timeout the calling test goes on, with the failure recorded.
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    }

    // The names of the states emitted by the last event.
    std::vector<std::string> stateNames() const
    {
        std::vector<std::string> names;
        for (const PromotionMbState &state : states) {
            names.push_back(visit(
                [](const auto &s) -> std::string {
                    using S = std::decay_t<decltype(s)>;
                    // The alternatives are told apart at compile time. Whatever is not named in
                    // this chain reads as "Initial".
                    if constexpr (std::is_same_v<S, LoadingPromotionState>)
                        return "Loading";
                    else if constexpr (std::is_same_v<S, GetPromotionMbState>)
                        return "GetPromotionMbState";
                    else if constexpr (std::is_same_v<S, GetPromotionWithCustomer>)
                        return "GetPromotionWithCustomer";
                    else
                        return "Initial";
                },
                state));
        }
        return names;
    }

    const GetPromotionMbState &shown() const
    {
        // The function returns a reference, so the fallback has to outlive the call. In another
        // state the failure is recorded and the caller goes on with an empty result instead of
        // dereferencing null. The normal result refers into the holder's current state, so call
        // this again after each send() rather than keeping the reference.
        static const GetPromotionMbState none;
        const auto *state = get_if<GetPromotionMbState>(&bloc->state());
        EXPECT_NE(state, nullptr);
        return state ? *state : none;
    }

    // "label: code code | label: ..." for groups; "code code" for plain lists.
    static std::string groupsOf(const QList<Promotion> &list)
    {
        // The text fixes the order of the groups, their labels and the order inside each group in
        // one comparison. A group without a sub-type is written as "(none)".
        QStringList parts;
        for (const Promotion &group : list) {
            QStringList codes;
            for (const Promotion &item : group.items)
                codes << item.code;
            parts << (group.subType ? *group.subType : QStringLiteral("(none)")) +
                         QStringLiteral(": ") + codes.join(' ');
        }
        return parts.join(QStringLiteral(" | ")).toStdString();
    }
    static std::string codesOf(const QList<Promotion> &list)
    {
        // Reads the top level only; for a grouped list use groupsOf(), which goes into the items.
        QStringList codes;
        for (const Promotion &promotion : list)
            codes << promotion.code;
        return codes.join(' ').toStdString();
    }

    // One code serves as payment code, promotion id and name, so a result can be recognised by its
    // code alone. Passing nullptr as subType gives a JSON null, meaning no sub-type.
    static Json promotion(const char *type, const char *code, Json subType)
    {
        return Json{{"payment_type", type},          {"payment_code", code},
                    {"promotion_id", code},          {"payment_name", code},
                    {"payment_value", 10},           {"value_type", "percent"},
                    {"promotion_sub_type", subType}, {"qr_code", "0901234567"}};
    }
    void setMasterData(const char *list, Json promotions)
    {
        // Works on a copy of the whole master data and puts it back, so the other lists stay as
        // they were. A replaced list also stays in place for later events of the same test.
        Json master = server.data().get("master_data");
        master[list] = std::move(promotions);
        server.data().set("master_data", master);
    }

    TerminalEnv terminal;
    // Declared before the holder's pointer, so members being destroyed in reverse order, the
    // server outlives that pointer.
    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};
    ErrorStreamProbe errors;
    BlocPtr<PromotionMbBloc> bloc;
    std::vector<PromotionMbState> states;
};

TEST_F(PromotionMb, TheFourRequestsCarryTheServersPathsQueriesAndBody)
{
    send(GetCategoryPromotionMbEvent{});
    auto sent = server.requests().all();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/api/pos/master-data/Payments/?store_code=ST01&pos_code=01");
    EXPECT_EQ(sent[0].method, "GET");

    // Each type becomes its own "type" parameter, in the order given, and this request carries no
    // store or POS code.
    send(GetCategoryPromotionTabsMbEvent{{QStringLiteral("EMoney"), QStringLiteral("Credit")}});
    sent = server.requests().all();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/api/pos/master-data/Detail/?type=EMoney&type=Credit");

    // The arguments are the promotion type, the customer's search text and whether e-promotions
    // are wanted. With them wanted, the type's own list is requested first and the search follows,
    // hence two requests.
    send(GetPromotionByNameMbEvent{QStringLiteral("ItemDiscount"), QStringLiteral("0901"), true});
    sent = server.requests().all();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].target, "/api/pos/master-data/ItemDiscount/?store_code=ST01&pos_code=01");
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(sent[1].path, "/api/pos/master-data/EPromotions/");
    // The body's keys in the order the server reads them.
    EXPECT_EQ(sent[1].json().dump(), R"({"store_code":"ST01","search_text":"0901"})");

    // Without a customer the search text is empty; without e-promotions nothing is searched.
    send(GetPromotionByNameMbEvent{QStringLiteral("ItemDiscount"), std::nullopt, true});
    // The lookup is given the path without the "/api" that the recorded path carries.
    EXPECT_EQ(server.requests().last("POST", "/pos/master-data/EPromotions/")->json().dump(),
              R"({"store_code":"ST01","search_text":""})");
    send(GetPromotionByNameMbEvent{QStringLiteral("ItemDiscount"), std::nullopt, false});
    // The one request left is the GET for the type itself.
    EXPECT_EQ(server.requests().size(), 1u);

    send(GetPromotionByKeywordEvent{QStringLiteral("VIP")});
    EXPECT_EQ(server.requests().last("POST", "/pos/master-data/EPromotions/")->json().dump(),
              R"({"store_code":"ST01","search_text":"VIP"})");
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", "GetPromotionWithCustomer"}));
    EXPECT_EQ(codesOf(get<GetPromotionWithCustomer>(bloc->state()).promotions), "EP-VIP");
    // Covers the whole test: none of the requests above may have raised an alert.
    EXPECT_TRUE(errors.settle().empty());
}

TEST_F(PromotionMb, CategoriesAndTabsComeWithoutALoadingState)
{
    send(GetCategoryPromotionMbEvent{});
    EXPECT_EQ(stateNames(), std::vector<std::string>{"GetPromotionMbState"});
    EXPECT_EQ(shown().promotions.size(), 9); // an empty type list keeps every category
    EXPECT_FALSE(shown().selected);

    // Asked for as Voucher, Cash but answered as CASH VOUCHER, so the list of types filters and
    // does not sort.
    send(GetCategoryPromotionMbEvent{{QStringLiteral("Voucher"), QStringLiteral("Cash")}});
    EXPECT_EQ(codesOf(shown().promotions), "CASH VOUCHER"); // in the server's order

    // The tabs sorted by sub-type, an absent one first.
    Json categories = server.data().get("master_data")["payment_categories"];
    // Changes a copy, which takes effect only once setMasterData() puts it back. Voucher is left
    // without a sub-type, EMoney gets A and Credit gets B. The expected order VOUCHER EMONEY
    // CREDIT thus differs from the requested order Credit, Voucher, EMoney, and only sorting by
    // sub-type can give it.
    for (Json &category : categories) {
        if (category["payment_type"] == "Credit")
            category["promotion_sub_type"] = "B";
        if (category["payment_type"] == "EMoney")
            category["promotion_sub_type"] = "A";
    }
    setMasterData("payment_categories", categories);
    send(GetCategoryPromotionTabsMbEvent{
        {QStringLiteral("Credit"), QStringLiteral("Voucher"), QStringLiteral("EMoney")}});
    EXPECT_EQ(stateNames(), std::vector<std::string>{"GetPromotionMbState"});
    EXPECT_EQ(codesOf(shown().promotions), "VOUCHER EMONEY CREDIT");
    // The holder keeps the same list outside its state as well.
    EXPECT_EQ(codesOf(bloc->promotions()), "VOUCHER EMONEY CREDIT");
}

TEST_F(PromotionMb, PromotionsOfATypeComeInGroupsByTheirSubTypeWithTheEPromotionsFirst)
{
    // The demo's item discounts: two without a sub-type, then Lunch, Kids and Drinks.
    send(GetPromotionByNameMbEvent{QStringLiteral("ItemDiscount"), std::nullopt, true});
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", "GetPromotionMbState"}));
    // Sub-types come out alphabetically although the demo lists Lunch first, while codes inside a
    // group keep the server's order. An e-promotion's label is "E-" plus its sub-type, or plus its
    // type when it has none.
    EXPECT_EQ(groupsOf(shown().promotions),
              "E-ItemDiscount: EP-BDAY-DRINK EP-BDAY-MAIN | (none): STAFF50 DRINK5K | "
              "Drinks: DRINK3K | Kids: KIDS20 | Lunch: LUNCH10");
    EXPECT_FALSE(shown().selected);

    struct Case
    {
        const char *name;
        Json promotions;
        Json ePromotions;
        bool withEPromotions;
        const char *groups;
    };
    // In the second case E1 has no sub-type and opens "E-Discount", then E2 opens "E-X". E3 has
    // the first label again, but the last group is now "E-X", so it opens a second "E-Discount".
    // E4 is a Voucher and is left out, so it does not separate E5 from E3 and both share a group.
    // The normal group "A: P1" comes after all of these.
    const Case cases[] = {
        {"B, none and A give none, A, B",
         Json::array({promotion("Discount", "P1", "B"), promotion("Discount", "P2", nullptr),
                      promotion("Discount", "P3", "A"), promotion("Discount", "P4", "B")}),
         Json::array(), false, "(none): P2 | A: P3 | B: P1 P4"},
        {"e-promotions group by label in server order, joining only the last group",
         Json::array({promotion("Discount", "P1", "A")}),
         Json::array({promotion("Discount", "E1", nullptr), promotion("Discount", "E2", "X"),
                      promotion("Discount", "E3", nullptr), promotion("Voucher", "E4", nullptr),
                      promotion("Discount", "E5", nullptr)}),
         true, "E-Discount: E1 | E-X: E2 | E-Discount: E3 E5 | A: P1"},
        {"e-promotions first even without normal promotions",
         Json::array({promotion("Voucher", "V1", nullptr)}),
         Json::array({promotion("Discount", "E1", "Y")}), true, "E-Y: E1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are set in every round, because the server would otherwise still answer with
        // those of the round before.
        setMasterData("promotions", c.promotions);
        setMasterData("e_promotions", c.ePromotions);
        send(
            GetPromotionByNameMbEvent{QStringLiteral("Discount"), std::nullopt, c.withEPromotions});
        EXPECT_EQ(groupsOf(shown().promotions), c.groups);
    }
}

TEST_F(PromotionMb, ASelectionIsShownAfterALoadingStateWithTheListLastFetched)
{
    Promotion chosen;
    chosen.type = QStringLiteral("Discount");
    chosen.code = QStringLiteral("HAPPY10");

    // Before any fetch: an empty list and the selection.
    send(SelectPromotionItemEvent{chosen});
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", "GetPromotionMbState"}));
    EXPECT_TRUE(shown().promotions.isEmpty());
    // An ASSERT, as the next line dereferences the optional.
    ASSERT_TRUE(shown().selected);
    EXPECT_EQ(shown().selected->code, "HAPPY10");
    EXPECT_EQ(server.requests().size(), 0u);

    // Choosing the same one again still reaches the screen.
    send(SelectPromotionItemEvent{chosen});
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", "GetPromotionMbState"}));

    send(GetCategoryPromotionMbEvent{{QStringLiteral("Discount")}});
    // The event carries only the choice. The holder adds the list from the fetch just above, and
    // since send() has emptied the request log, the zero below shows that choosing fetches
    // nothing.
    send(SelectPromotionItemEvent{chosen});
    EXPECT_EQ(codesOf(shown().promotions), "DISCOUNT");
    EXPECT_EQ(shown().selected->code, "HAPPY10");
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(PromotionMb, AnEmptyKeywordNeverReachesTheServer)
{
    // Differs from fetching by type without a customer, which does send an empty search text. Here
    // the states are the same as for a real search, but the result is empty.
    send(GetPromotionByKeywordEvent{QString()});
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"Loading", "GetPromotionWithCustomer"}));
    EXPECT_TRUE(get<GetPromotionWithCustomer>(bloc->state()).promotions.isEmpty());
    EXPECT_EQ(server.requests().size(), 0u);
}

// A failed fetch ends in an empty list after the REST client's one alert, never in the loading
// state.
TEST_F(PromotionMb, AServerErrorOnEachFetchEndsInAnEmptyListAfterOneAlert)
{
    struct Case
    {
        const char *name;
        const char *method;
        const char *path;
        PromotionMbEvent event;
        std::vector<std::string> states;
    };
    // The expected states differ by event: categories and tabs go straight to their result, while
    // the other three pass through Loading first. The fourth case fails only the e-promotion
    // search, so the type's own GET still succeeds.
    const Case cases[] = {
        {"categories",
         "GET",
         "/pos/master-data/Payments/",
         GetCategoryPromotionMbEvent{},
         {"GetPromotionMbState"}},
        {"tabs",
         "GET",
         "/pos/master-data/Detail/",
         GetCategoryPromotionTabsMbEvent{{QStringLiteral("Cash")}},
         {"GetPromotionMbState"}},
        {"by type",
         "GET",
         "/pos/master-data/Discount/",
         GetPromotionByNameMbEvent{QStringLiteral("Discount"), std::nullopt, false},
         {"Loading", "GetPromotionMbState"}},
        {"e-promotions of a type",
         "POST",
         "/pos/master-data/EPromotions/",
         GetPromotionByNameMbEvent{QStringLiteral("Voucher"), std::nullopt, true},
         {"Loading", "GetPromotionMbState"}},
        {"keyword",
         "POST",
         "/pos/master-data/EPromotions/",
         GetPromotionByKeywordEvent{QStringLiteral("VIP")},
         {"Loading", "GetPromotionWithCustomer"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Something fetched before, so an empty list is a change.
        send(GetCategoryPromotionMbEvent{});
        errors.settle();
        // The probe's count keeps growing over the rounds, so each round measures from the number
        // reached once earlier alerts have settled.
        const size_t before = errors.settle().size();
        // Set only after the fetch above, which uses the same route that the first case makes
        // fail.
        server.setFault(c.method, c.path, RouteFault::error(500, "internalServerError"));
        send(c.event);
        // Without this the next round's preparing fetch could fail too and raise an alert of its
        // own.
        server.clearFaults();
        EXPECT_EQ(stateNames(), c.states);
        visit(
            [&](const auto &state) {
                using S = std::decay_t<decltype(state)>;
                if constexpr (std::is_same_v<S, GetPromotionMbState> ||
                              std::is_same_v<S, GetPromotionWithCustomer>) {
                    // Wrapped in std::string because comparing two C strings with == would compare
                    // their addresses. In this case the vouchers from the successful GET remain,
                    // in one group without a sub-type, instead of an empty list.
                    if (std::string(c.name) == "e-promotions of a type")
                        EXPECT_EQ(groupsOf(state.promotions), "(none): VC100K VC50K VCOPEN");
                    else
                        EXPECT_TRUE(state.promotions.isEmpty());
                } else {
                    ADD_FAILURE() << "the holder ended in another state";
                }
            },
            bloc->state());
        // Waiting first gives the alert time to arrive; settling afterwards shows that no second
        // one follows it.
        EXPECT_EQ(errors.waitFor(before + 1).size(), before + 1);
        EXPECT_EQ(errors.settle().size(), before + 1) << "one alert";
    }
}

} // namespace
} // namespace brevane::test
