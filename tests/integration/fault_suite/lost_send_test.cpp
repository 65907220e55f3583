// A send of the till whose reply (or request) was lost, settled by the next send through the real
// screens, under each way a store server may give its lines back: the lines reach the kitchen
// once, a question's default answer sends nothing, and only the deliberate answer sends again.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/table_order/table_order_bloc.h"
#include "app/view_desktop/screens/comment/comment_screen_product.h"
#include "app/view_desktop/screens/comment/keyin_comment_screen.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/input_events.h"
#include "tests/support/store_server/line_echo.h"
#include "tests/support/store_server/order_state.h"

#include <QPlainTextEdit>

using namespace brevane;
using namespace brevane::test;

namespace {

// What another terminal files on the order between the lost send and the next one.
enum class Meanwhile {
    Nothing,
    // Another till (POS 09) sends a bun cha.
    OtherLine,
    // A terminal of the till's POS and kind sends, that minute, the same lines but the egg
    // coffee without its option.
    LookAlikeWithoutOptions,
    // The same lines with the same option, from the till's POS, the minute before.
    LookAlikeMinuteBefore,
};

// How the till's next send ends.
enum class Settled {
    // Taken as arrived without a question.
    Arrived,
    // Not on the server: sent again without a question.
    SentAgain,
    // Asked; the question answered by its highlighted button, by Enter, by "Send again".
    AskedDefault,
    AskedEnter,
    AskedSendAgain,
};

struct LostSendCell
{
    const char *name;
    LineEcho echo;
    ProxyFault::Kind lost;
    Meanwhile meanwhile;
    bool comment; // the pho carries a typed comment with a trailing blank
    Settled settled;
    const char *askedNames; // what the question names of the server's lines (when asked)
};

class LostSend : public FaultCells, public ::testing::WithParamInterface<LostSendCell>
{
protected:
    LostSend() : FaultCells(true), proxy(terminal.server.port())
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(2500);
        });
        terminal.server.setLineEcho(GetParam().echo);
        // Egg coffee (its temperature chosen with it) back on sale.
        terminal.server.data().updateAll([](Json &documents) {
            Json kept = Json::array();
            for (const Json &row : documents["inventories"]) {
                if (row.value("menu_code", "") != "D103")
                    kept.push_back(row);
            }
            documents["inventories"] = kept;
            return 0;
        });
    }
    ~LostSend() override { proxy.clearFaults(); }

    size_t sends() const { return proxy.count("PATCH", "/pos/tables/"); }

    // The pho's comment typed on the comment screen's keyboard tab, for the selected line.
    bool typeComment(OrdersScreen *screen, const QString &text)
    {
        if (!tap(QStringLiteral("order_note_button")))
            return false;
        CommentScreenProduct *comments = nullptr;
        if (!waitUntil([&] { return (comments = find<CommentScreenProduct>(
                                         QStringLiteral("commentScreenProduct"))) != nullptr; }))
            return false;
        pumpEvents(50);
        click(comments->tabButton(1));
        auto *field = comments->findChild<KeyinCommentScreen *>();
        if (!field || !waitUntil([&] { return field->isVisible(); }))
            return false;
        field->field()->setFocus();
        field->field()->insertPlainText(text);
        pumpEvents(20);
        if (!tap(QStringLiteral("commentOkButton")))
            return false;
        return waitUntil([&] {
            const OrderItem &line = screen->tableBloc().order()->items.back();
            return line.menuCode == QLatin1String("F102") && line.comments.size() == 1 &&
                   line.comments.front().name == text;
        });
    }

    // Puts lines on hall 3's order as another terminal's send files them.
    void fileOnTheServer(const Json &lines, const std::string &posCode)
    {
        const Json order = hall3();
        terminal.server.data().updateAll([&](Json &documents) {
            Json *held = order_state::findOrder(documents, order["open_date"].get<std::string>(),
                                                order["order_sequence"]);
            EXPECT_TRUE(held);
            if (held)
                order_state::appendLines(*held, lines, posCode, terminal.server.lineEcho());
            return 0;
        });
    }

    // The till's lost send as it went on the wire.
    Json lostBody() const
    {
        Json body;
        for (const ProxiedRequest &request : proxy.log()) {
            if (request.method == "PATCH")
                body = Json::parse(request.body);
        }
        return body;
    }

    // The server's lines of `code`: how many units in all, and how many lines the till's send
    // made (ordered at 11:00 under the till's POS; for the egg coffee, with its hot option).
    std::pair<qint64, int> onServer(const char *code)
    {
        qint64 units = 0;
        int ours = 0;
        for (const Json &line : hall3().value("items", Json::array())) {
            if (line.value("menu_code", "") != code)
                continue;
            units += line.value("quantity", qint64(0));
            bool hot = false;
            for (const Json &topping : line.value("toppings", Json::array()))
                hot = hot || topping.value("menu_code", "") == "OP_TEMP_HOT";
            const std::string time = line.value("order_time", std::string());
            if (time.rfind("1100", 0) == 0 && line.value("pos_code", "") == "01" &&
                (std::string(code) != "D103" || hot))
                ++ours;
        }
        return {units, ours};
    }

    FaultProxy proxy;
};

TEST_P(LostSend, TheLinesReachTheKitchenOnceAndOnlyADeliberateAnswerSendsAgain)
{
    const LostSendCell cell = GetParam();
    ASSERT_TRUE(cashierToTheFloor());
    ASSERT_TRUE(waitUntil([] { return cellOf(QStringLiteral("Hall 3")) != nullptr; }));
    // A pho sent earlier: the server may add the next one to it.
    OrdersScreen *screen = openFreeTable(QStringLiteral("Hall 3"), 2);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(addProduct(screen, 0, QStringLiteral("F102")));
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();

    // Another pho and an egg coffee (its temperature chosen with it) typed and sent; the send's
    // reply or request is lost.
    screen = openTable(QStringLiteral("Hall 3"), 1);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(addProduct(screen, 0, QStringLiteral("F102")));
    if (cell.comment) {
        ASSERT_TRUE(typeComment(screen, QStringLiteral("no onion ")));
    }
    ASSERT_TRUE(addProduct(screen, 1, QStringLiteral("D103")));
    ASSERT_FALSE(screen->tableBloc().order()->items.back().toppings.isEmpty()) << "with options";
    proxy.clearLog();
    proxy.setFault("PATCH", "/pos/tables/", ProxyFault::of(cell.lost));
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitUntil([&] { return sends() == 1 && alerts() > 0 && !busy(); }, 15000));
    pumpEvents(200);
    EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
    dismissAlerts();
    proxy.clearFaults();

    Json sent = lostBody()["items"];
    ASSERT_EQ(sent.size(), 2u);
    switch (cell.meanwhile) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::OtherLine: {
        Json bunCha = sent[0];
        bunCha["menu_code"] = "F103";
        bunCha["menu_name"] = "Bun cha";
        bunCha["pos_code"] = "09";
        bunCha["comments"] = Json::array();
        fileOnTheServer(Json::array({bunCha}), "09");
        break;
    }
    case Meanwhile::LookAlikeWithoutOptions:
        sent[1]["nested_toppings"] = Json::array();
        fileOnTheServer(sent, "01");
        break;
    case Meanwhile::LookAlikeMinuteBefore:
        for (Json &line : sent)
            line["order_time"] = "1059";
        fileOnTheServer(sent, "01");
        break;
    }

    // The next send.
    proxy.clearLog();
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    const bool asked = cell.settled == Settled::AskedDefault ||
                       cell.settled == Settled::AskedEnter ||
                       cell.settled == Settled::AskedSendAgain;
    if (asked) {
        QDialog *question = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            question = topDialog();
            return question && question->objectName() == QStringLiteral("confirmDialog");
        })) << dialogTexts().join("|").toStdString();
        const QString text = dialogText(question);
        EXPECT_TRUE(text.contains(QString::fromUtf8(cell.askedNames))) << text.toStdString();
        EXPECT_EQ(sends(), 0u) << "nothing goes until staff answer";
        shot(QStringLiteral("lost_send_") + QString::fromLatin1(cell.name));
        if (cell.settled == Settled::AskedDefault)
            click(question->findChild<QWidget *>(QStringLiteral("okButton")));
        else if (cell.settled == Settled::AskedEnter)
            keyClick(question, Qt::Key_Return);
        else
            click(question->findChild<QWidget *>(QStringLiteral("cancelButton")));
    }
    ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
    pumpEvents(200);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();

    const bool again =
        cell.settled == Settled::SentAgain || cell.settled == Settled::AskedSendAgain;
    EXPECT_EQ(sends(), again ? 1u : 0u);
    // Ours, once, whatever else is on the order; twice only when staff sent them again.
    const int copies = cell.settled == Settled::AskedSendAgain ? 2 : 1;
    EXPECT_EQ(onServer("D103").second, copies) << hall3().dump();
    EXPECT_EQ(onServer("F102").first,
              1 + copies + (cell.meanwhile == Meanwhile::LookAlikeWithoutOptions ||
                                    cell.meanwhile == Meanwhile::LookAlikeMinuteBefore
                                ? 1
                                : 0))
        << hall3().dump();
}

constexpr auto kReplyLost = ProxyFault::Kind::ResetAfter;
constexpr auto kRequestLost = ProxyFault::Kind::ResetBefore;

const LostSendCell kCells[] = {
    // One terminal: the server holds exactly the send's lines.
    {"OneTerminal", LineEcho::Exact, kReplyLost, Meanwhile::Nothing, false, Settled::Arrived, ""},
    {"Stored", LineEcho::Stored, kReplyLost, Meanwhile::Nothing, false, Settled::Arrived, ""},
    {"TrimmedComment", LineEcho::TrimmedComments, kReplyLost, Meanwhile::Nothing, true,
     Settled::Arrived, ""},
    {"NoOrderBy", LineEcho::NoOrderBy, kReplyLost, Meanwhile::Nothing, false, Settled::Arrived,
     ""},
    // The pho added to the earlier one: asked; the highlighted answer sends nothing.
    {"AddedToEarlier", LineEcho::AddedToEarlier, kReplyLost, Meanwhile::Nothing, false,
     Settled::AskedDefault, "Chicken pho x 2 (1 added), 11:00, till 01; Egg coffee x 1, 11:00"},
    {"AddedToEarlierEnter", LineEcho::AddedToEarlier, kReplyLost, Meanwhile::Nothing, false,
     Settled::AskedEnter, "Chicken pho x 2 (1 added), 11:00, till 01"},
    // A pho with a comment is filed as a line of its own: exactly the send.
    {"AddedToEarlierCommented", LineEcho::AddedToEarlier, kReplyLost, Meanwhile::Nothing, true,
     Settled::Arrived, ""},
    // Another till's line meanwhile: asked, naming the send's lines on the server.
    {"OtherLineDefault", LineEcho::Exact, kReplyLost, Meanwhile::OtherLine, false,
     Settled::AskedDefault, "Chicken pho x 1, 11:00, till 01; Egg coffee x 1, 11:00, till 01"},
    {"OtherLineSendAgain", LineEcho::Stored, kReplyLost, Meanwhile::OtherLine, true,
     Settled::AskedSendAgain, "Chicken pho x 1, 11:00, till 01"},
    // The request lost beside a look-alike that differs in the options or the minute: the send
    // goes again.
    {"LookAlikeWithoutOptions", LineEcho::Exact, kRequestLost, Meanwhile::LookAlikeWithoutOptions,
     false, Settled::SentAgain, ""},
    {"LookAlikeMinuteBefore", LineEcho::Stored, kRequestLost, Meanwhile::LookAlikeMinuteBefore,
     false, Settled::SentAgain, ""},
    {"LookAlikeWithoutOptionsTrimmed", LineEcho::TrimmedComments, kRequestLost,
     Meanwhile::LookAlikeWithoutOptions, true, Settled::SentAgain, ""},
};

INSTANTIATE_TEST_SUITE_P(LostSend, LostSend, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<LostSendCell> &info) {
                             return std::string("Send_Lost_") + info.param.name;
                         });

} // namespace
