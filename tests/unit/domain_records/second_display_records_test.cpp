/*
 * Pins how two records become JSON and how they compare. RequestType is read and written: absent
 * or null keys turn into defaults, while a value of the wrong kind throws DecodeError. DataRequest
 * is checked on its way out, where toJson strips the customer's password from what is sent. Both
 * leave some fields out of equality, so a field difference need not make two records unequal.
 */
#include "app/domain/data_request.h"
#include "app/domain/request_type.h"

#include <gtest/gtest.h>

using namespace brevane;

TEST(RequestType, ReadsMissingAndNullKeysAsDefaultsAndRefusesWrongKinds)
{
    const RequestType empty = RequestType::fromJson(Json::parse(R"({"data": null})"));
    EXPECT_EQ(empty.typeRequest, QString());
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(empty.sequence, 0);
    EXPECT_EQ(empty.data, QString());

    // Nothing is coerced: text "2" is not taken as a number, 1.5 is not truncated to 1, and an
    // array is refused as the root.
    for (const char *bad : {R"({"length": "2"})", R"({"sequence": 1.5})", R"({"data": 3})",
                            R"({"type_request": true})", R"([1, 2])"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(RequestType::fromJson(Json::parse(bad)), DecodeError);
    }
}

TEST(RequestType, WritesKeysInWireOrderAndComparesTagAndDataOnly)
{
    // The data is a cut-off piece of JSON, so it has to travel as an escaped string and cannot be
    // parsed on its own.
    const RequestType frame{QStringLiteral("ToggleQr"), 2, 1, QStringLiteral("{\"or")};
    EXPECT_EQ(frame.toJson().dump(),
              R"({"type_request":"ToggleQr","length":2,"sequence":1,"data":"{\"or"})");
    EXPECT_EQ(RequestType::fromJson(frame.toJson()).sequence, 1);

    RequestType other = frame;
    other.sequence = 2;
    other.length = 5;
    EXPECT_EQ(frame, other);
    // The hash must skip the fields that equality skips, or equal frames could miss each other in
    // a QHash.
    EXPECT_EQ(qHash(frame), qHash(other));
    other.data = QStringLiteral("x");
    EXPECT_NE(frame, other);
}

TEST(DataRequest, WritesFourKeysWithNullsForAbsentRecords)
{
    const DataRequest noOrder;
    EXPECT_EQ(noOrder.toJson().dump(),
              R"({"order":null,"pos":null,"EPaymentInformation":null,"isProcessPayment":false})");
}

TEST(DataRequest, NeverCarriesTheCustomersPassword)
{
    DataRequest request;
    request.order = Json::parse(R"({
        "order_sequence": 12,
        "customer": {"id": "c1", "full_name": "Ana", "password": "s3cret"},
        "items": [{"menu_code": "A1"}]
    })");
    request.pos = Json::parse(R"({"pos_code": "P1"})");
    request.isProcessPayment = true;

    const Json sent = request.toJson();
    EXPECT_FALSE(sent["order"]["customer"].contains("password"));
    EXPECT_EQ(sent["order"]["customer"]["full_name"], "Ana");
    EXPECT_EQ(sent["order"]["order_sequence"], 12);
    EXPECT_EQ(sent["isProcessPayment"], true);
    // Searching the whole text also catches a password copied to some other key.
    EXPECT_FALSE(request.toJsonText().contains(QStringLiteral("s3cret")));
    // The caller's record is left as it was.
    EXPECT_EQ((*request.order)["customer"]["password"], "s3cret");
}

TEST(DataRequest, EqualityIgnoresThePaymentFlagAndTreatsNoEPaymentAsAnEmptyOne)
{
    DataRequest a;
    a.order = Json{{"order_sequence", 1}};
    DataRequest b = a;
    b.isProcessPayment = true;
    EXPECT_EQ(a, b);

    // A block holding just these default values equals an absent block, but status "0" is a real
    // value and breaks the equality.
    b.ePaymentInformation = Json{{"qr_code_url", ""},
                                 {"status", ""},
                                 {"expire_at", 0},
                                 {"data_return_type", 0},
                                 {"redirect_url", ""}};
    EXPECT_EQ(a, b);
    (*b.ePaymentInformation)["status"] = "0";
    EXPECT_NE(a, b);

    b = a;
    b.order = Json{{"order_sequence", 2}};
    EXPECT_NE(a, b);
}
