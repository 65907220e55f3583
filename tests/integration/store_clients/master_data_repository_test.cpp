#include "app/repositories/master_data_repository.h"
#include "tests/integration/store_clients/store_client_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace brevane::test {
namespace {

using MasterDataTest = StoreClientTest;

// Keeps list order and duplicates, so comparing the result with a QStringList checks count and
// order along with the codes.
QStringList codesOf(const QList<Promotion> &promotions)
{
    QStringList codes;
    for (const Promotion &promotion : promotions)
        codes << promotion.code;
    return codes;
}

TEST_F(MasterDataTest, PaymentCategoriesAndOneGroupAreReadForThisStoreAndPos)
{
    MasterDataRepository repository;
    const QList<Promotion> categories = awaitTask(repository.getCategoryPromotions());
    EXPECT_EQ(categories.size(), 9);
    EXPECT_EQ(categories.first().type, "Cash");
    const RecordedRequest payments = *server.requests().last("GET", "/pos/master-data/Payments/");
    EXPECT_EQ(payments.query, "store_code=ST01&pos_code=01");

    EXPECT_EQ(codesOf(awaitTask(repository.getPromotions(QStringLiteral("Service")))),
              QStringList{QStringLiteral("SERVICE5")});
    EXPECT_EQ(server.requests().last("GET", "/pos/master-data/Service/")->query,
              "store_code=ST01&pos_code=01");
    // The group of each payment category lists that category's promotions.
    for (const Promotion &category : categories) {
        SCOPED_TRACE(category.type.toStdString());
        const QList<Promotion> promotions = awaitTask(repository.getPromotions(category.type));
        // An empty list would let the loop below pass without checking a single promotion.
        EXPECT_FALSE(promotions.isEmpty());
        for (const Promotion &promotion : promotions)
            EXPECT_EQ(promotion.type, category.type);
    }
}

// The types go as "type=" pairs in the path, in list order; each type is escaped, so it can
// neither end its pair nor add one.
TEST_F(MasterDataTest, SeveralTypesAreAskedInOnePath)
{
    MasterDataRepository repository;
    struct Case
    {
        const char *name;
        QStringList types;
        const char *target;
        QStringList codes;
        // A multiset ignores order but counts repeats; the order of the pairs is fixed by the
        // comparison with `target`.
        std::multiset<std::string> received;
    };
    // In the last case "Cash&type=Service" goes out as Cash%26type%3DService, so the server
    // decodes it back to one value and receives two in total, not three. With no types the target
    // still ends in "?".
    const Case cases[] = {
        {"cash moves",
         {QStringLiteral("CashIn"), QStringLiteral("CashOut")},
         "/api/pos/master-data/Detail/?type=CashIn&type=CashOut",
         {QStringLiteral("CASHIN"), QStringLiteral("CASHOUT")},
         {"CashIn", "CashOut"}},
        {"none", {}, "/api/pos/master-data/Detail/?", {}, {}},
        {"a type holding delimiters",
         {QStringLiteral("Cash&type=Service"), QStringLiteral("Voucher #1?")},
         "/api/pos/master-data/Detail/?type=Cash%26type%3DService&type=Voucher%20%231%3F",
         {},
         {"Cash&type=Service", "Voucher #1?"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codesOf(awaitTask(repository.getPromotionsByGroup(c.types))), c.codes);
        const RecordedRequest sent = *server.requests().last("GET", "/pos/master-data/Detail/");
        EXPECT_EQ(sent.target, c.target);
        std::multiset<std::string> received;
        for (const auto &[key, value] : sent.queryItems) {
            EXPECT_EQ(key, "type");
            received.insert(value);
        }
        EXPECT_EQ(received, c.received);
    }
}

TEST_F(MasterDataTest, AGroupNameStaysOnePathSegment)
{
    MasterDataRepository repository;
    EXPECT_TRUE(awaitTask(repository.getPromotions(QStringLiteral("Cash In?&x=1"))).isEmpty());
    // The path varies with the group name, so the newest request is taken instead of one looked up
    // by path.
    const RecordedRequest sent = server.requests().all().back();
    EXPECT_EQ(sent.target,
              "/api/pos/master-data/Cash%20In%3F%26x%3D1/?store_code=ST01&pos_code=01");
    EXPECT_EQ(sent.queryItems.size(), 2u);

    // A "/" is escaped too; the server then finds no such group.
    EXPECT_THROW(awaitTask(repository.getPromotions(QStringLiteral("Cash/../Payments"))),
                 ApiException);
    // The request is recorded although the call threw. The dots stay unescaped, but between two
    // %2F they are no parent step, so the request does not turn into one for Payments.
    EXPECT_EQ(server.requests().all().back().target,
              "/api/pos/master-data/Cash%2F..%2FPayments/?store_code=ST01&pos_code=01");
}

TEST_F(MasterDataTest, EPromotionsAreFoundByTheirSearchText)
{
    MasterDataRepository repository;
    EXPECT_EQ(codesOf(awaitTask(repository.getEPromotionList(QStringLiteral("SPRING")))),
              QStringList{QStringLiteral("EP-SPRING")});
    EXPECT_EQ(lastBody("POST", "/pos/master-data/EPromotions/"),
              (Json{{"store_code", "ST01"}, {"search_text", "SPRING"}}));
    EXPECT_TRUE(awaitTask(repository.getEPromotionList(QStringLiteral("nothing"))).isEmpty());
}

TEST_F(MasterDataTest, AReplyWithoutAListOfPromotionsIsADecodingError)
{
    MasterDataRepository repository;
    // Three wrong shapes in turn: the list under another key, text in place of the list, and a
    // list holding a number instead of an object.
    for (const Json &body : {Json{{"data", Json::array()}}, Json{{"result", "none"}},
                             Json{{"result", Json::array({1})}}}) {
        SCOPED_TRACE(body.dump());
        server.setFault("GET", "/pos/master-data/Payments/", RouteFault::reply(200, body));
        EXPECT_THROW(awaitTask(repository.getCategoryPromotions()), DecodeError);
    }
    // The replies had status 200, so the failure arises while decoding and reaches the caller
    // without an alert.
    EXPECT_TRUE(errors.settle().empty());
}

} // namespace
} // namespace brevane::test
