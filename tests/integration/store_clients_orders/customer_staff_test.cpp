// The customer and staff clients: registration, the profile rule, keys that stay one path
// segment, and staff passwords that reach neither a record nor the log.

#include "app/core/logger.h"
#include "app/network/api_exception.h"
#include "app/repositories/authentication_repository.h"
#include "app/repositories/customer_repository.h"
#include "app/repositories/user_repository.h"
#include "tests/integration/store_clients_orders/orders_test_support.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

using CustomerAndStaff = OrdersClientTest;

// Every console line of the process while it is installed.
class ConsoleCapture
{
public:
    // The lines are static and outlive an instance, so they are emptied here. The handler Qt
    // returns is kept for the destructor, and because there is one slot for it, captures must not
    // overlap.
    ConsoleCapture()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(&ConsoleCapture::handle);
    }
    // Puts the earlier handler back even when a failed assertion leaves the test early.
    ~ConsoleCapture() { qInstallMessageHandler(s_previous); }
    QString all() const { return s_lines.join(QLatin1Char('\n')); }

private:
    // Static because Qt takes a plain function pointer. Messages are stored and not passed on, so
    // they do not appear on the real console during a capture.
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        s_lines.append(message);
    }
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

// Runs sign-ins and staff reads that succeed, are refused or cannot be decoded, logs what escapes
// from them, and then searches the log and the console for the passwords.
TEST_F(CustomerAndStaff, NoStaffPasswordReachesARecordTheConsoleOrTheDailyLog)
{
    const QString logFile = terminal.files.brvDir() + QStringLiteral("/logs/2026-01-15");
    Logger::setUp(logFile);
    ConsoleCapture console;
    UserRepository repository;
    // Whatever a screen lets escape ends in the daily log as an uncaught error.
    const auto escapes = [](auto &&call) {
        // An exception's text goes into the log unchanged, so a message that quoted a password or
        // a reply would be found by the search at the end.
        try {
            call();
        } catch (const std::exception &e) {
            Logger::logError(QString::fromUtf8(e.what()), QString());
        }
    };

    // The blanks and line breaks are removed inside the text as well as around it, so this input
    // is sent as 2222.
    const User staff = awaitTask(repository.getUserByPassword(QStringLiteral("  22\n22 \n")));
    EXPECT_EQ(staff.code, QStringLiteral("S02"));
    EXPECT_EQ(onlyRequest("POST", "/pos/login/").json(), Json::parse(R"({"password":"2222"})"));

    // A refused password and a reply without a staff member both raise "Error on login".
    escapes([&] { awaitTask(repository.getUserByPassword(QStringLiteral("975310"))); });
    // A 200 with a token but no staff member, which must not count as a sign-in.
    server.setFault("POST", "/pos/login/", RouteFault::reply(200, Json{{"token", "t"}}));
    // Caught by hand and not with EXPECT_THROW, because the text is checked and then logged like
    // any other escaped error.
    try {
        awaitTask(repository.getUserByPassword(QStringLiteral("864200")));
        // Records the failure and lets the test go on to the search of the log.
        ADD_FAILURE() << "a reply without staff signed somebody in";
    } catch (const LoginError &e) {
        EXPECT_STREQ(e.what(), "Error on login");
        Logger::logError(QString::fromUtf8(e.what()), QString());
    }

    // A staff list that carries passwords: none is kept in the records.
    Json listed = server.data().get("staff");
    server.setFault("GET", "/pos/staff/", RouteFault::reply(200, listed));
    const QList<User> users = awaitTask(repository.fetchAll());
    // Makes sure the loop below has records to look at.
    ASSERT_EQ(users.size(), 4);
    for (const User &user : users)
        EXPECT_FALSE(user.toJson().contains("password"));
    // An array where the second member's authority should be spoils the list. Any exception from
    // the read is logged, so its text may not quote the record it failed on.
    listed[1]["authority"] = Json::array();
    server.setFault("GET", "/pos/staff/", RouteFault::reply(200, listed));
    escapes([&] { awaitTask(repository.fetchAll()); });

    // Opened after the last logged step, so the search covers all of them.
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    Logger::shutDown();
    // Proves that the log was written at all; with an empty file the checks for missing passwords
    // would pass without meaning anything.
    EXPECT_TRUE(log.contains(QStringLiteral("Error on login")));
    // The first three were typed in above. The others were not, so they could only have come in
    // with staff data.
    for (const QString &secret :
         {QStringLiteral("2222"), QStringLiteral("975310"), QStringLiteral("864200"),
          QStringLiteral("1111"), QStringLiteral("3333"), QStringLiteral("4444")}) {
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
        EXPECT_FALSE(console.all().contains(secret)) << secret.toStdString();
    }
}

TEST_F(CustomerAndStaff, TheProfileIsNoneOnlyForAnEmptyPhoneNumber)
{
    CustomerRepository repository;
    // Looked up by a key other than the C1001 form used elsewhere in these tests; the result is a
    // full profile.
    const auto known = awaitTask(repository.getCustomerProfile(QStringLiteral("UC-1001"), false));
    ASSERT_TRUE(known);
    EXPECT_EQ(known->fullName, QStringLiteral("Mai Tanaka"));
    EXPECT_FALSE(awaitTask(repository.getCustomerProfile(QStringLiteral("C9999"), false)))
        << "the CRM answers an unknown customer with an empty phone number";
    // An unknown customer is a normal answer: the result is none, but the request did not fail,
    // and a caller can tell the two apart.
    EXPECT_FALSE(repository.lastRequestFailed());

    // The reply has no phone number key at all, which is different from an empty number.
    server.setFault("GET", "/pos/customer/{key}/detail/",
                    RouteFault::reply(200, Json{{"id", "C7"}, {"full_name", "No Phone"}}));
    const auto withoutPhone = awaitTask(repository.getCustomerProfile(QStringLiteral("C7"), true));
    ASSERT_TRUE(withoutPhone);
    // The profile is returned with the number unset, so a missing phone does not make a customer
    // unknown.
    EXPECT_FALSE(withoutPhone->phoneNumber);
    EXPECT_TRUE(errors.settle().empty());
}

struct WrongShapeCase
{
    // A label for the trace, not part of what is sent.
    const char *reply;
    // Used twice: as the route the fault is put on and to pick the client call that reads it.
    const char *path;
    Json body;
};

TEST_F(CustomerAndStaff, AReplyOfTheWrongShapeIsADecodingErrorNotABlankRecord)
{
    const std::vector<WrongShapeCase> cases = {
        {"profile as a list", "/pos/customer/{key}/detail/", Json::array()},
        {"profile as a text", "/pos/customer/{key}/detail/", Json("C1001")},
        {"search of codes", "/pos/customer/search/", Json{{"customers", {"C1"}}}},
        {"search of nulls", "/pos/customer/search/", Json{{"customers", {nullptr}}}},
        {"search not a list", "/pos/customer/search/", Json{{"customers", "C1"}}},
        {"points of numbers", "/pos/customer/{key}/point-history/", Json::array({120})},
        {"points as an object", "/pos/customer/{key}/point-history/", Json::object()},
        {"staff of codes", "/pos/staff/", Json::array({"S01"})},
        {"staff as an object", "/pos/staff/", Json{{"staff", Json::array()}}},
    };
    // Each body is valid JSON with status 200, so what is tested is the decoding and not the
    // handling of failed requests.
    for (const WrongShapeCase &c : cases) {
        SCOPED_TRACE(c.reply);
        // Removes the fault of the case before, so just one route is spoilt at a time.
        server.clearFaults();
        server.setFault("GET", c.path, RouteFault::reply(200, c.body));
        // Turned into a string so that == below compares the text; comparing the const char
        // pointers would compare addresses.
        const std::string path = c.path;
        CustomerRepository customers;
        UserRepository staff;
        EXPECT_THROW(
            {
                if (path == "/pos/customer/{key}/detail/")
                    awaitTask(customers.getCustomerProfile(QStringLiteral("C1001"), false));
                else if (path == "/pos/customer/search/")
                    awaitTask(customers.searchByKeyword(QStringLiteral("Mai"), false));
                else if (path == "/pos/customer/{key}/point-history/")
                    awaitTask(customers.getCustomerPointHistory(QStringLiteral("C1001"), false));
                else
                    awaitTask(staff.fetchAll());
            },
            DecodeError);
    }
    // The last fault sits on the staff route, which is read again below.
    server.clearFaults();
    // Well-formed replies still read, an empty search included.
    CustomerRepository customers;
    EXPECT_TRUE(awaitTask(customers.getCustomerProfile(QStringLiteral("C1001"), false)));
    EXPECT_FALSE(awaitTask(customers.searchByKeyword(QStringLiteral("Mai"), false)).isEmpty());
    server.setFault("GET", "/pos/customer/search/",
                    RouteFault::reply(200, Json{{"customers", Json::array()}}));
    // An empty list has the right shape, so it is a result without customers and not a decoding
    // error.
    EXPECT_TRUE(awaitTask(customers.searchByKeyword(QStringLiteral("Mai"), false)).isEmpty());
    EXPECT_FALSE(awaitTask(UserRepository().fetchAll()).isEmpty());
}

TEST_F(CustomerAndStaff, ACustomerKeyStaysOneSegmentAndAKeywordOneQueryValue)
{
    CustomerRepository customers;
    // Both keys contain a slash that would add a path segment if sent as it is. Encoded, they
    // become 090%2012%2F34 and ..%2Fstaff, each a single segment.
    for (const QString &key : {QStringLiteral("090 12/34"), QStringLiteral("../staff")}) {
        SCOPED_TRACE(key.toStdString());
        server.requests().clear();
        awaitTask(customers.getCustomerPointHistory(key, false));
        const auto sent = server.requests().all();
        // Has to hold before sent[0] is read.
        ASSERT_EQ(sent.size(), 1u);
        // Cuts off the query. Without a question mark find() gives npos, and substr() then keeps
        // the whole target.
        const std::string target = sent[0].target.substr(0, sent[0].target.find('?'));
        const std::string encoded = QUrl::toPercentEncoding(key).toStdString();
        EXPECT_EQ(target, "/api/pos/customer/" + encoded + "/point-history/");
    }
    // Whatever errors these keys raised are gathered here and deliberately not checked, as the
    // test is about the path.
    errors.settle();

    server.requests().clear();
    // Sent unescaped, the ampersand would end the keyword at Mai and start a second parameter
    // called brand_id.
    awaitTask(customers.searchByKeyword(QStringLiteral("Mai&brand_id=X"), false));
    const RecordedRequest search = onlyRequest("GET", "/pos/customer/search/");
    EXPECT_EQ(search.queryItem("q"), "Mai&brand_id=X");
    // The count stays at three and the full text is found under q, so the keyword opened no
    // parameter of its own.
    EXPECT_EQ(search.queryItems.size(), 3u);
    EXPECT_EQ(search.queryItems.count("brand_id"), 1u);
}

TEST_F(CustomerAndStaff, RegistrationSendsEveryKeyOfTheRecordAndAFailureGivesNone)
{
    // No id is set, so the one found on the registered customer comes from the reply.
    Customer customer;
    customer.fullName = QStringLiteral("Quang Le");
    customer.phoneNumber = QStringLiteral("0911222333");
    customer.password = QStringLiteral("crm-own-7");
    CustomerRepository repository;
    const auto registered = awaitTask(repository.createCustomerProfile(customer));
    ASSERT_TRUE(registered);
    EXPECT_TRUE(registered->id);
    const RecordedRequest sent = onlyRequest("POST", "/pos/customer/create/");
    // Compares names and order of the keys with the registration form of the same record, fields
    // left unset included.
    EXPECT_EQ(keysOf(sent.json()), keysOf(customer.toRegistrationJson()));
    // The registration is the one body the customer's password goes in.
    EXPECT_EQ(sent.json()["password"], "crm-own-7");
    EXPECT_EQ(sent.query, "store_code=ST01");
    // Finding the customer by name shows that the server stored the record and did not merely
    // answer.
    EXPECT_EQ(awaitTask(repository.searchByKeyword(QStringLiteral("Quang"), false)).size(), 1);

    // The same customer again: the first registration took the phone number, so this one is
    // refused and gives none.
    EXPECT_FALSE(awaitTask(repository.createCustomerProfile(customer)))
        << "the phone number is taken now";
    EXPECT_TRUE(repository.lastRequestFailed());
    // Waits for the alert before counting; the index on the next line needs it to be there.
    ASSERT_EQ(errors.waitFor(1).size(), 1u);
    EXPECT_EQ(errors.settle()[0].message, "apiError.phoneNumberExists");
}

} // namespace
