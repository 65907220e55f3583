// The handheld new-order holder against the stand-in store server: choices, reservations checked
// against the floor and the CRM, opening with recommended products, and the value equality of its
// record and states.

#include "app/application/order_start/order_start_bloc.h"
#include "tests/integration/order_start_holders/handheld_order_test_support.h"
#include "tests/support/recommended_lines.h"

#include <QMap>

#include <functional>

namespace brevane::test {
namespace {

// Drives the new-order holder from its first event to an opened order and compares the announced
// states, the choices it holds and the requests the server received. Choices arrive as separate
// events and gather in one OrderStart record, which each OrderStartLoaded carries. A test
// therefore runs an event, reads the names of the states since the last clear, and then looks at
// the record in the current state. The names are picked by variant index, so they must keep the
// order of the alternatives. Within a test the server is shared by all cases, and what one case
// opens is still there for the next.
const char *const kOrderStartStates[] = {"OrderStartInitial",
                                         "OrderStartLoaded",
                                         "OrderStartSubmitInProgress",
                                         "OrderStartComplete",
                                         "OrderStartError",
                                         "OrderStartWarning",
                                         "OrderStartRequestRegisterCustomer",
                                         "OrderStartResolveConflictCustomer"};

using Names = std::vector<std::string>;

class OrderStartTest : public HandheldOrderTest
{
protected:
    // Makes a new holder and brings it to the state where it takes choices. The recorder is
    // attached before OrderStarted and emptied after it, so names() begins with what the test
    // itself causes. Calling it again replaces holder and recorder but leaves the server's data,
    // faults and request log as they are.
    void start(bool crm = false)
    {
        bloc = makeBloc<OrderStartBloc>(demoPos(), crm);
        seen = record(*bloc);
        run(*bloc, OrderStarted{});
        seen->clear();
    }
    Names names() const { return stateNames(*seen, kOrderStartStates); }
    // Needs OrderStartLoaded as the current state; get throws on any other. The reference points
    // into the holder's state, so copy the record if it has to outlast the next event.
    const OrderStart &choices() const { return get<OrderStartLoaded>(bloc->state()).orderStart; }
    // Gives the earliest recorded state of type S, or null if there was none. The pointer goes
    // into the recorded list and is no longer valid once that list is cleared or grows.
    template <class S> const S *first() const
    {
        for (const auto &state : *seen) {
            if (const auto *s = get_if<S>(&state))
                return s;
        }
        return nullptr;
    }

    Reservation reservation(const std::string &id)
    {
        for (const Json &r : server.data().get("reservations")) {
            if (r["id"] == id)
                return Reservation::fromJson(r);
        }
        ADD_FAILURE() << "no reservation " << id;
        return {};
    }
    Table floorTable(const std::string &code)
    {
        // Kept in a local so that the array the loop walks stays alive until the loop ends.
        const Json floor = server.data().get("tables");
        for (const Json &t : floor["tables"]) {
            if (t["table_code"] == code)
                return Table::fromJson(t);
        }
        ADD_FAILURE() << "no table " << code;
        return {};
    }
    // The index is a position in the demo's customer list, where 0 is C1001.
    Customer crmCustomer(int index)
    {
        return Customer::fromJson(server.data().get("customers")["customers"][size_t(index)]);
    }
    // Builds the lines on the first call and hands out the same list afterwards, so a test can put
    // them into the holder and later compare against an equal list.
    QList<OrderItem> recommendations()
    {
        if (m_recommended.isEmpty())
            m_recommended = recommendedLines(server.data().get("recommendations"), "C1001", 2);
        return m_recommended;
    }
    QList<OrderItem> m_recommended;
    // Keeps the order of the tables, so comparisons also cover the order in which they were
    // chosen.
    static QStringList codes(const QList<Table> &tables)
    {
        QStringList out;
        for (const Table &t : tables)
            out << t.idText();
        return out;
    }
    // The count is passed as text, which allows input such as "four" that is no number. Without a
    // region the key is left out of the map altogether, and the holder then keeps the region it
    // has.
    static AddGuestToOrder guests(const char *guest, const char *region = nullptr)
    {
        QMap<QString, QString> map{{QStringLiteral("guest"), QString::fromLatin1(guest)}};
        if (region)
            map.insert(QStringLiteral("regionCode"), QString::fromLatin1(region));
        return AddGuestToOrder{map};
    }
    // Counts the requests whose path begins with the customer endpoint. rfind with position 0
    // matches at the start of the path and nowhere else.
    size_t crmLookups()
    {
        size_t count = 0;
        for (const RecordedRequest &r : server.requests().all()) {
            if (r.path.rfind("/api/pos/customer/", 0) == 0)
                ++count;
        }
        return count;
    }

    BlocPtr<OrderStartBloc> bloc;
    std::shared_ptr<std::vector<OrderStartState>> seen;
};

// Part of the record's equality: a missing customer is a customer with every field at its
// default; everything else counts.
TEST_F(OrderStartTest, TheRecordAndTheStatesCompareByValue)
{
    OrderStart a;
    OrderStart b;
    // A default customer on one side and none on the other must still compare equal.
    b.customer = Customer{};
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a.firstTable());

    // Every field gets a value other than its default, so each change below is a real difference.
    // Resetting a default customer, for example, would leave the records equal.
    OrderStart filled;
    filled.reservation = reservation("tc-r7");
    filled.posTables = {floorTable("H06")};
    filled.guest = 5;
    filled.regionCode = QStringLiteral("JP");
    filled.customer = crmCustomer(0);
    filled.productRecommends = recommendations();
    EXPECT_EQ(filled.firstTable()->idText(), "H06");
    // Each entry alters one field, so a field forgotten in the comparison fails under its own
    // name.
    const std::vector<std::pair<const char *, std::function<void(OrderStart &)>>> changes = {
        {"reservation", [](OrderStart &s) { s.reservation.reset(); }},
        {"tables", [](OrderStart &s) { s.posTables.clear(); }},
        {"guests", [](OrderStart &s) { s.guest = 4; }},
        {"region", [](OrderStart &s) { s.regionCode = QStringLiteral("VN"); }},
        {"customer", [](OrderStart &s) { s.customer.reset(); }},
        {"recommendations", [](OrderStart &s) { s.productRecommends.removeLast(); }},
    };
    for (const auto &[name, change] : changes) {
        OrderStart other = filled;
        // Compared before the change as well, to show that the difference found afterwards comes
        // from that one field.
        EXPECT_EQ(OrderStartLoaded{other}, OrderStartLoaded{filled}) << name;
        change(other);
        EXPECT_NE(other, filled) << name;
        EXPECT_NE(OrderStartLoaded{other}, OrderStartLoaded{filled}) << name;
    }

    // Two of these states are equal even with different customers and contacts. Comparing whole
    // states would therefore miss a wrong contact, which is why the reservation test checks the
    // fields one by one.
    EXPECT_EQ((OrderStartRequestRegisterCustomer{{}, crmCustomer(0), QStringLiteral("a")}),
              (OrderStartRequestRegisterCustomer{{}, crmCustomer(1), QStringLiteral("b")}));
}

// Before OrderStarted nothing is taken; afterwards each choice gives a new OrderStartLoaded.
TEST_F(OrderStartTest, ChoicesAreTakenOnlyOnceStartedAndEachGivesTheNewChoices)
{
    // Built by hand because start() would already send OrderStarted, and the events below have to
    // arrive before it.
    bloc = makeBloc<OrderStartBloc>(demoPos(), true);
    seen = record(*bloc);
    run(*bloc, guests("2", "JP"));
    run(*bloc, AddTableToOrder{{floorTable("H05")}});
    run(*bloc, AddReservationToOrder{reservation("tc-r8")});
    run(*bloc, RequestCreateOrderOrTable{});
    EXPECT_TRUE(seen->empty());
    // Neither the reservation's customer lookup nor the opening may reach the server before the
    // start, although the CRM feature is on.
    EXPECT_EQ(server.requests().all().size(), 0u);

    run(*bloc, OrderStarted{});
    EXPECT_EQ(names(), (Names{"OrderStartLoaded"}));
    EXPECT_EQ(choices(), OrderStart{});

    run(*bloc, guests("3", "JP"));
    EXPECT_EQ(choices().guest, 3);
    EXPECT_EQ(choices().regionCode, "JP");
    run(*bloc, guests("4"));
    EXPECT_EQ(choices().guest, 4);
    EXPECT_EQ(choices().regionCode, "JP") << "no region given, the region stays";

    seen->clear();
    // The event is refused as a whole: the count cannot be read, so the valid region VN is not
    // taken either. The error comes first and OrderStartLoaded follows, so the holder ends in a
    // state that takes choices.
    run(*bloc, guests("four", "VN"));
    EXPECT_EQ(names(), (Names{"OrderStartError", "OrderStartLoaded"}));
    EXPECT_EQ(get<OrderStartError>((*seen)[0]).message, "");
    EXPECT_EQ(choices().guest, 4) << "the choices stay and can be changed again";
    EXPECT_EQ(choices().regionCode, "JP");

    run(*bloc, AddTableToOrder{{floorTable("H05"), floorTable("H06")}});
    EXPECT_EQ(codes(choices().posTables), (QStringList{"H05", "H06"}));
    run(*bloc, AddCustomerToOrder{crmCustomer(0)});
    EXPECT_EQ(choices().customer->id, "C1001");
    run(*bloc, AddCustomerToOrder{std::nullopt});
    EXPECT_FALSE(choices().customer) << "an event without a customer removes it";
    run(*bloc, AddProductRecommendsrToOrder{recommendations()});
    EXPECT_EQ(choices().productRecommends, recommendations());
    // An empty list of products changes nothing, unlike an empty customer, which clears the one
    // chosen.
    run(*bloc, AddProductRecommendsrToOrder{{}});
    EXPECT_EQ(choices().productRecommends, recommendations()) << "an empty pick keeps them";
    run(*bloc, guests("2"));
    EXPECT_EQ(choices().productRecommends, recommendations()) << "other choices keep them too";
}

// A reservation: its free tables, its guests and its customer, checked against the CRM when the
// CRM feature is on. It can give a warning, one customer state and the new choices, in order.
TEST_F(OrderStartTest, AReservationTakesItsFreeTablesAndItsCustomerAsTheCrmKnowsIt)
{
    // One reservation with the CRM on or off, and what the holder should make of it. Each case
    // gets a new holder, so no table or customer carries over.
    struct Case
    {
        const char *name;
        const char *reservation;
        bool crm;
        Names states;
        // Compared when a warning was announced; the list of states settles whether there should
        // be one.
        QString warning;
        QStringList tables;
        qint64 guest;
        QString customerName; // "" for none
        QString contact;      // of OrderStartRequestRegisterCustomer
        // Number of customer requests. It is 0 with the CRM off, and also with it on when the
        // reservation has no phone to ask about.
        size_t lookups;
    };
    // In the first case tc-r7 names TC-3 and H06. TC-3 is busy, so it goes into the warning and
    // H06 alone is kept, with the 5 guests. A table the store does not have gives the same wording
    // as a busy one. tc-r8 appears twice: with the CRM on the customer becomes the CRM's "Do Thi
    // Thu", with it off the reservation's "Thu Do" stays.
    const Case cases[] = {
        {"a busy and a free table; the CRM has the same customer",
         "tc-r7",
         true,
         {"OrderStartWarning", "OrderStartLoaded"},
         "Table TC-3 don't have at store or busy",
         {"H06"},
         5,
         "Bao Trinh",
         {},
         1},
        {"only a busy table; CRM off takes the reservation's customer",
         "tc-r1",
         false,
         {"OrderStartWarning", "OrderStartLoaded"},
         "Table TC-3 don't have at store or busy",
         {},
         3,
         "Hana Sato",
         {},
         0},
        {"a table the store does not have",
         "tc-r4",
         false,
         {"OrderStartWarning", "OrderStartLoaded"},
         "Table TC-9 don't have at store or busy",
         {},
         2,
         "Lan Pham",
         {},
         0},
        {"the CRM knows the phone with other details",
         "tc-r8",
         true,
         {"OrderStartResolveConflictCustomer", "OrderStartLoaded"},
         {},
         {"H07"},
         2,
         "Do Thi Thu",
         {},
         1},
        {"the CRM does not know the phone",
         "tc-r3",
         true,
         {"OrderStartRequestRegisterCustomer", "OrderStartLoaded"},
         {},
         {"H01", "H02"},
         4,
         "",
         "0905555666",
         1},
        {"no phone: the CRM is not asked, the last name is the contact",
         "tc-r9",
         true,
         {"OrderStartRequestRegisterCustomer", "OrderStartLoaded"},
         {},
         {"T01"},
         3,
         "",
         "Hoang",
         0},
        {"CRM off: the reservation's customer without asking",
         "tc-r8",
         false,
         {"OrderStartLoaded"},
         {},
         {"H07"},
         2,
         "Thu Do",
         {},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start(c.crm);
        // Drops whatever was sent before, so the lookups counted belong to the reservation.
        server.requests().clear();
        const Reservation picked = reservation(c.reservation);
        run(*bloc, AddReservationToOrder{picked});
        EXPECT_EQ(names(), c.states);
        if (const auto *warning = first<OrderStartWarning>()) {
            EXPECT_EQ(warning->message, c.warning);
        }
        EXPECT_EQ(codes(choices().posTables), c.tables);
        EXPECT_EQ(choices().guest, c.guest);
        // The reservation is kept whole, even when some or all of its tables could not be taken.
        EXPECT_EQ(choices().reservation, picked);
        // No customer reads as a null string, which Qt treats as equal to the "" in the table of
        // cases.
        EXPECT_EQ(choices().customer ? choices().customer->fullName : QString(), c.customerName);
        if (const auto *request = first<OrderStartRequestRegisterCustomer>()) {
            EXPECT_EQ(request->contact, c.contact);
            // The customer offered for registration is built from the reservation, while the
            // choices themselves stay without a customer.
            EXPECT_EQ(request->customer.fullName, picked.getFullNameCustomer());
        }
        // The state carries both versions, the CRM's and the reservation's, so that they can be
        // set side by side. The choices already hold the CRM's one at that point.
        if (const auto *conflict = first<OrderStartResolveConflictCustomer>()) {
            EXPECT_EQ(conflict->crmCustomer.id, "C1004");
            EXPECT_EQ(conflict->tcCustomer.fullName, "Thu Do");
            EXPECT_EQ(conflict->tcCustomer.phoneNumber, "0867333444");
        }
        EXPECT_EQ(crmLookups(), c.lookups);
        if (c.lookups) {
            // The lookup must be the last request sent, and its path must hold the reservation's
            // phone number.
            const auto asked = server.requests().all().back();
            EXPECT_EQ(asked.path,
                      "/api/pos/customer/" + picked.getPhoneNumber().toStdString() + "/detail/");
        }
    }
}

// Opening: refused without a region or a table, else the tables are opened and the recommended
// products go as the first lines; the holder always comes back to the same choices.
TEST_F(OrderStartTest, OpeningOpensTheTablesSendsTheRecommendedLinesAndKeepsTheChoices)
{
    // One attempt to open an order. The flags leave out a choice, the two faults break the opening
    // or the sending of lines, and the counts tell how far the holder may get.
    struct Case
    {
        const char *name;
        bool region;
        bool recommended;
        std::optional<RouteFault> openFault;
        std::optional<RouteFault> linesFault;
        Names states;
        QString message; // of the error or the warning
        // Requests expected for opening (POST) and for sending the lines (PATCH). A missing region
        // or table stops the holder before the first, and a failed opening stops it before the
        // second.
        size_t opens, sends;
        // An empty code means no table is chosen.
        const char *table = "H03";
    };
    const QString notSent = QStringLiteral(
        "The order is open, but the recommended items were not sent. Add them again.");
    // The three cases that complete use H03, H04 and H05. An opened table keeps its order on the
    // server, so reusing one would mix the orders that serverOrderOn looks up.
    const Case cases[] = {
        {"no region",
         false,
         true,
         std::nullopt,
         std::nullopt,
         {"OrderStartError", "OrderStartLoaded"},
         "Enter the number of guests and their region first.",
         0,
         0},
        {"no table",
         true,
         true,
         std::nullopt,
         std::nullopt,
         {"OrderStartError", "OrderStartLoaded"},
         "Choose at least one table.",
         0,
         0,
         ""},
        // A refusal has had the REST client's alert: no second message.
        {"the server does not open",
         true,
         true,
         RouteFault::error(500, "serverError"),
         std::nullopt,
         {"OrderStartSubmitInProgress", "OrderStartLoaded"},
         {},
         1,
         0},
        {"the server answers without an order",
         true,
         true,
         RouteFault::reply(200, Json{{"result", Json::object()}}),
         std::nullopt,
         {"OrderStartSubmitInProgress", "OrderStartError", "OrderStartLoaded"},
         "Error occur when calling API",
         1,
         0},
        {"no recommended products",
         true,
         false,
         std::nullopt,
         std::nullopt,
         {"OrderStartSubmitInProgress", "OrderStartComplete", "OrderStartLoaded"},
         {},
         1,
         0,
         "H03"},
        {"the recommended lines are not taken",
         true,
         true,
         std::nullopt,
         RouteFault::error(500, "serverError"),
         {"OrderStartSubmitInProgress", "OrderStartWarning", "OrderStartComplete",
          "OrderStartLoaded"},
         notSent,
         1,
         1,
         "H04"},
        {"with recommended products",
         true,
         true,
         std::nullopt,
         std::nullopt,
         {"OrderStartSubmitInProgress", "OrderStartComplete", "OrderStartLoaded"},
         {},
         1,
         1,
         "H05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fault that an earlier case set but did not use up must not hit the current one.
        server.clearFaults();
        start(true);
        // The reservation has to come first, since it brings its own table H07, its guests and its
        // customer. The events after it replace these, so the order opens on the case's table for
        // C1001.
        run(*bloc, AddReservationToOrder{reservation("tc-r8")});
        // The list replaces the tables held so far. With an empty code the empty list removes H07
        // too, which leads to the missing table error.
        run(*bloc, AddTableToOrder{*c.table ? QList<Table>{floorTable(c.table)} : QList<Table>{}});
        run(*bloc, c.region ? guests("2", "JP") : guests("2"));
        run(*bloc, AddCustomerToOrder{crmCustomer(0)});
        if (c.recommended)
            run(*bloc, AddProductRecommendsrToOrder{recommendations()});
        // A copy, because choices() refers into a state that the opening replaces.
        const OrderStart chosen = choices();
        // Opening and sending the lines share one path and differ by method, so each fault is tied
        // to its own step.
        if (c.openFault)
            server.setFault("POST", "/pos/tables/", RouteFault(*c.openFault).times(1));
        if (c.linesFault)
            server.setFault("PATCH", "/pos/tables/", RouteFault(*c.linesFault).times(1));
        // Requests and states from making the choices are dropped, so what follows counts the
        // opening alone.
        server.requests().clear();
        seen->clear();

        run(*bloc, RequestCreateOrderOrTable{});
        EXPECT_EQ(names(), c.states);
        if (const auto *error = first<OrderStartError>()) {
            EXPECT_EQ(error->message, c.message);
        }
        if (const auto *warning = first<OrderStartWarning>()) {
            EXPECT_EQ(warning->message, c.message);
        }
        // Success, warning and error all end here, so the user can try again without entering
        // anything anew.
        EXPECT_EQ(choices(), chosen) << "the same choices come back";
        EXPECT_EQ(server.requests().count("POST", "/api/pos/tables/"), c.opens);
        EXPECT_EQ(server.requests().count("PATCH", "/api/pos/tables/"), c.sends);

        const auto *complete = first<OrderStartComplete>();
        // The cases without an opened order have nothing more to compare.
        if (!complete)
            continue;
        const Json opened = server.requests().last("POST", "/api/pos/tables/")->json();
        EXPECT_EQ(opened["table_codes"], Json::array({c.table}));
        EXPECT_EQ(opened["guest"], 2);
        EXPECT_EQ(opened["race"], "JP");
        EXPECT_EQ(opened["customer"]["id"], "C1001");
        // The reservation goes along even though its table H07 was exchanged for another.
        EXPECT_EQ(opened["reservation"]["id"], "tc-r8");
        EXPECT_EQ(opened["is_desktop"], false);

        const OrderKey &key = complete->orderKey;
        // The key is compared with the order the server now holds, so a sequence or date made up
        // on the handheld would not pass.
        const Json order = serverOrderOn(c.table);
        EXPECT_EQ(key.storeCode, "ST01");
        // The POS stays empty in the key, although the handheld is set up as POS 01.
        EXPECT_EQ(key.posId, "");
        EXPECT_EQ(key.tableCode, c.table);
        EXPECT_EQ(key.tableName, floorTable(c.table).name);
        EXPECT_EQ(key.openDate.toStdString(), order["open_date"].get<std::string>());
        EXPECT_EQ(key.orderCode, order["order_sequence"].get<qint64>());
        EXPECT_EQ(key.checkNumber, 0);
        // Two lines arrive if they were sent and taken. On H03 none are sent and on H04 the
        // sending fails, so both orders exist with no items.
        EXPECT_EQ(order["items"].size(), c.sends && !c.linesFault ? 2u : 0u);

        if (c.sends) {
            const Json lines = server.requests().last("PATCH", "/api/pos/tables/")->json();
            EXPECT_EQ(lines["order_sequence"], order["order_sequence"]);
            EXPECT_EQ(lines["open_date"], order["open_date"]);
            EXPECT_EQ(lines["order_by"], kOrderByHandy);
            // The new order's own guests, region, table and opening POS.
            EXPECT_EQ(lines["guest"], 2);
            EXPECT_EQ(lines["race"], "JP");
            EXPECT_EQ(lines["table_code"], c.table);
            EXPECT_EQ(lines["primary_pos_code"], order["primary_pos_code"]);
            // Without this check the comparison above would also pass if both codes were empty.
            EXPECT_FALSE(order["primary_pos_code"].get<std::string>().empty());
            // Asserted before the lines are read by index, so a shorter list ends the test here.
            ASSERT_EQ(lines["items"].size(), 2u);
            // The lines keep the order and the quantities of the recommendations: one F101, then
            // two D101.
            EXPECT_EQ(lines["items"][0]["menu_code"], "F101");
            EXPECT_EQ(lines["items"][0]["quantity"], 1);
            EXPECT_EQ(lines["items"][1]["menu_code"], "D101");
            EXPECT_EQ(lines["items"][1]["quantity"], 2);
            for (const Json &line : lines["items"]) {
                EXPECT_EQ(line["is_new"], "__all__");
                // The code for orders from a handheld is set on each line as well as on the
                // request as a whole.
                EXPECT_EQ(line["order_by"], kOrderByHandy);
                EXPECT_EQ(line["order_time"].get<std::string>().size(), 4u)
                    << "the time of day, not the open date";
            }
        }
    }
}

} // namespace
} // namespace brevane::test
