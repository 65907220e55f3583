// The handheld's basket sent while the reply (or the request) is lost, settled by the next send
// through the real screens, under each way a store server may give its lines back: the lines
// reach the kitchen once, the question's default answer sends nothing, and only the deliberate
// answer sends again.
#include "tests/integration/handheld_purchase/purchase_screen_fixture.h"

#include "app/network/api_client.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "tests/support/store_server/line_echo.h"
#include "tests/support/store_server/order_state.h"

namespace brevane::test {
namespace {

enum class Meanwhile {
    Nothing,
    // Another terminal (POS 09) sends a bun cha.
    OtherLine,
    // A terminal of this POS and kind sends, that minute, the same lines but the egg coffee
    // without its option.
    LookAlikeWithoutOptions,
    // The same lines with the same option, from this POS, the minute before.
    LookAlikeMinuteBefore,
};

enum class Settled { Arrived, SentAgain, AskedDefault, AskedSendAgain };

struct Cell
{
    const char *name;
    LineEcho echo;
    bool replyLost; // else the request is lost
    Meanwhile meanwhile;
    Settled settled;
};

class HandheldLostSend : public PurchaseScreenTest, public ::testing::WithParamInterface<Cell>
{
protected:
    // Egg coffee (its temperature chosen with it) back on sale.
    void prepareServer() override
    {
        server.data().updateAll([](Json &documents) {
            Json kept = Json::array();
            for (const Json &row : documents["inventories"]) {
                if (row.value("menu_code", "") != "D103")
                    kept.push_back(row);
            }
            documents["inventories"] = kept;
            return 0;
        });
    }
    size_t sends() { return server.requests().count("PATCH", "/api/pos/tables/"); }

    // The basket's lines on the add screen opened from the detail's add button.
    void openAdd()
    {
        ASSERT_TRUE(waitUntil([&] {
            return pageAs<mobile::OrderDetailScreen>() == detail &&
                   holds_alternative<order_detail::Loaded>(detail->orderDetailBloc().state());
        }));
        pumpEvents(20);
        click(detail->body()->sendButton());
        ASSERT_TRUE(waitUntil([&] {
            return (screen = pageAs<mobile::PurchaseProductScreen>()) != nullptr;
        }));
        ASSERT_TRUE(waitForCatalog());
        pumpEvents(10);
    }
    void fileOnTheServer(const Json &lines, const std::string &posCode)
    {
        server.data().updateAll([&](Json &documents) {
            Json *held = order_state::findOrder(
                documents, orderJson["open_date"].get<std::string>(), orderJson["order_sequence"]);
            EXPECT_TRUE(held);
            if (held)
                order_state::appendLines(*held, lines, posCode, server.lineEcho());
            return 0;
        });
    }
    Json serverOrder()
    {
        Json found;
        server.data().updateAll([&](Json &documents) {
            if (Json *held = order_state::findOrder(
                    documents, orderJson["open_date"].get<std::string>(),
                    orderJson["order_sequence"]))
                found = *held;
            return 0;
        });
        return found;
    }
    // Units of `code` on the server, and the lines of it the lost send made (its minute, POS 01,
    // for the egg coffee with its hot option).
    std::pair<qint64, int> onServer(const char *code, const std::string &minute)
    {
        qint64 units = 0;
        int ours = 0;
        for (const Json &line : serverOrder().value("items", Json::array())) {
            if (line.value("menu_code", "") != code)
                continue;
            units += line.value("quantity", qint64(0));
            bool hot = false;
            for (const Json &topping : line.value("toppings", Json::array()))
                hot = hot || topping.value("menu_code", "") == "OP_TEMP_HOT";
            if (line.value("order_time", std::string()).rfind(minute, 0) == 0 &&
                line.value("pos_code", "") == "01" && (std::string(code) != "D103" || hot))
                ++ours;
        }
        return {units, ours};
    }
};

TEST_P(HandheldLostSend, TheBasketReachesTheKitchenOnceAndOnlyADeliberateAnswerSendsAgain)
{
    const Cell cell = GetParam();
    server.setLineEcho(cell.echo);
    // A chicken pho sent first: the server may add the next one to it.
    openPurchase(addHandheldEmptyOrder(server));
    ASSERT_TRUE(screen);
    add(QStringLiteral("F102"), 1);
    click(body().sendButton());
    openAdd();
    if (HasFatalFailure())
        return;

    // Another pho and an egg coffee (its temperature chosen with it); the send is lost.
    add(QStringLiteral("F102"), 1);
    showCategory(QStringLiteral("Drinks"));
    add(QStringLiteral("D103"), 2);
    server.requests().clear();
    if (cell.replyLost) {
        server.setFault("PATCH", "/pos/tables/", RouteFault::delay(2500).times(1));
        env.settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(500);
        });
    } else {
        server.setFault("PATCH", "/pos/tables/", RouteFault::drop().times(1));
    }
    click(body().sendButton());
    ASSERT_TRUE(waitUntil([&] {
        const auto sent = server.requests().matching("PATCH", "/api/pos/tables/");
        return !sent.empty() && sent.back().status != 0 && loaded() && !openDialogs().isEmpty();
    }));
    env.settings.repository(
        [](BasePosRepository::Settings &s) { s.replyTimeout = ApiClient::kDefaultReplyTimeout; });
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    Json sent = server.requests().matching("PATCH", "/api/pos/tables/").back().json()["items"];
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_FALSE(sent[1]["nested_toppings"].empty()) << "the egg coffee goes with its option";
    const std::string minute = sent[0]["order_time"].get<std::string>().substr(0, 4);

    switch (cell.meanwhile) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::OtherLine: {
        Json bunCha = sent[0];
        bunCha["menu_code"] = "F103";
        bunCha["menu_name"] = "Bun cha";
        fileOnTheServer(Json::array({bunCha}), "09");
        break;
    }
    case Meanwhile::LookAlikeWithoutOptions:
        sent[1]["nested_toppings"] = Json::array();
        fileOnTheServer(sent, "01");
        break;
    case Meanwhile::LookAlikeMinuteBefore: {
        const QTime at = QTime::fromString(QString::fromStdString(minute), QStringLiteral("HHmm"));
        for (Json &line : sent)
            line["order_time"] = at.addSecs(-60).toString(QStringLiteral("HHmm")).toStdString();
        fileOnTheServer(sent, "01");
        break;
    }
    }

    server.requests().clear();
    click(body().sendButton());
    const bool asked = cell.settled == Settled::AskedDefault ||
                       cell.settled == Settled::AskedSendAgain;
    if (asked) {
        QDialog *question = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            const QList<QDialog *> open = openDialogs(QStringLiteral("mobileConfirmDialog"));
            question = open.isEmpty() ? nullptr : open.back();
            return question && question->findChild<QWidget *>(QStringLiteral("lastSendUnknown"));
        }));
        const QString text = textsUnder(question).join(QLatin1Char('|'));
        EXPECT_TRUE(text.contains(QStringLiteral("Chicken pho x ")) &&
                    text.contains(QStringLiteral("Egg coffee x 1, ")) &&
                    text.contains(QStringLiteral(" 01")))
            << text.toStdString();
        EXPECT_EQ(sends(), 0u) << "nothing goes until staff answer";
        savePurchaseShot(*frame, QStringLiteral("lost_send_") + QString::fromLatin1(cell.name));
        auto *answer = question->findChild<QPushButton *>(cell.settled == Settled::AskedDefault
                                                              ? QStringLiteral("action.sendNothing")
                                                              : QStringLiteral("action.sendAgain"));
        ASSERT_TRUE(answer);
        if (cell.settled == Settled::AskedDefault) {
            EXPECT_TRUE(answer->isDefault()) << "the highlighted answer sends nothing";
        }
        click(answer);
    }
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::OrderDetailScreen>() == detail; }))
        << textsUnder(frame.get()).join(QLatin1Char('|')).toStdString();
    pumpEvents(100);
    EXPECT_TRUE(openDialogs().isEmpty());

    const bool again =
        cell.settled == Settled::SentAgain || cell.settled == Settled::AskedSendAgain;
    EXPECT_EQ(sends(), again ? 1u : 0u);
    const int copies = cell.settled == Settled::AskedSendAgain ? 2 : 1;
    EXPECT_EQ(onServer("D103", minute).second, copies) << serverOrder().dump();
    const bool lookAlike = cell.meanwhile == Meanwhile::LookAlikeWithoutOptions ||
                           cell.meanwhile == Meanwhile::LookAlikeMinuteBefore;
    EXPECT_EQ(onServer("F102", minute).first, 1 + copies + (lookAlike ? 1 : 0))
        << serverOrder().dump();
}

const Cell kCells[] = {
    {"OneTerminal", LineEcho::Exact, true, Meanwhile::Nothing, Settled::Arrived},
    {"Stored", LineEcho::Stored, true, Meanwhile::Nothing, Settled::Arrived},
    {"TrimmedComments", LineEcho::TrimmedComments, true, Meanwhile::Nothing, Settled::Arrived},
    // Without "order_by" the lines may be a till's of this POS: asked.
    {"NoOrderBy", LineEcho::NoOrderBy, true, Meanwhile::Nothing, Settled::AskedDefault},
    {"AddedToEarlier", LineEcho::AddedToEarlier, true, Meanwhile::Nothing, Settled::AskedDefault},
    {"OtherLineSendAgain", LineEcho::Exact, true, Meanwhile::OtherLine, Settled::AskedSendAgain},
    {"LookAlikeWithoutOptions", LineEcho::Exact, false, Meanwhile::LookAlikeWithoutOptions,
     Settled::SentAgain},
    {"LookAlikeMinuteBefore", LineEcho::Stored, false, Meanwhile::LookAlikeMinuteBefore,
     Settled::SentAgain},
};

INSTANTIATE_TEST_SUITE_P(Echoes, HandheldLostSend, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<Cell> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace brevane::test
