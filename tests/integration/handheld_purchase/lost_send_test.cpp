// The handheld's basket sent while the reply (or the request) is lost, settled by the next send
// through the real screens, under each way a store server may give its lines back: the lines
// reach the kitchen once, the question's default answer sends nothing, and only the deliberate
// answer sends again.
#include "tests/integration/handheld_purchase/purchase_screen_fixture.h"

#include "app/core/preference_keys.h"
#include "app/core/shared_preferences_data.h"
#include "app/view_mobile/screens/comment/comment_screen.h"
#include "tests/support/lost_send_rig.h"
#include "tests/support/store_server/line_echo.h"

#include <QPlainTextEdit>
#include <QTabBar>

namespace brevane::test {
namespace {

struct Cell
{
    const char *name;
    LineEcho echo;
    Lost lost;
    Meanwhile meanwhile;
    bool comment; // the pho carries a typed comment with a trailing blank
    Settled settled;
};

class HandheldLostSend : public PurchaseScreenTest, public ::testing::WithParamInterface<Cell>
{
protected:
    // A till of the handheld's POS sends as "order_by" "0"; the handheld as its configuration
    // says (an empty one would name no terminal).
    HandheldLostSend() : rig(server, "0")
    {
        env.settings.config(
            [](FileReader::Settings &s) { s.orderByHandy = QStringLiteral("HANDY"); });
    }
    // The push reception's poll waiting at the server through the proxy ends now, not at its
    // time limit.
    ~HandheldLostSend() override { server.pushBroker().shutdown(); }

    // The handheld talks to the server through the rig's proxy.
    void SetUp() override
    {
        PurchaseScreenTest::SetUp();
        awaitTask(SharedPreferencesData::save(PreferenceKeys::HOST, rig.proxy.baseUrl()));
    }

    // The basket's lines on the add screen opened from the detail's add button.
    void openAdd()
    {
        ASSERT_TRUE(waitUntil([&] {
            return pageAs<mobile::OrderDetailScreen>() == detail &&
                   holds_alternative<order_detail::Loaded>(detail->orderDetailBloc().state());
        }));
        pumpEvents(20);
        click(detail->body()->sendButton());
        ASSERT_TRUE(waitUntil(
            [&] { return (screen = pageAs<mobile::PurchaseProductScreen>()) != nullptr; }));
        ASSERT_TRUE(waitForCatalog());
        pumpEvents(10);
    }

    // Types `text` on the comment page's keyboard tab for the basket's first line.
    void typeComment(const QString &text)
    {
        mobile::PurchaseMenuList *list = body().menuList();
        ASSERT_TRUE(waitUntil([&] { return !list->rows().isEmpty(); }));
        click(list->rows()[0]);
        ASSERT_TRUE(waitUntil([&] { return selected() == 0; }));
        click(body().commentButton());
        mobile::CommentScreen *comments = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (comments = pageAs<mobile::CommentScreen>()) != nullptr; }));
        pumpEvents(20);
        click(comments->tabs(), comments->tabs()->tabRect(1).center());
        ASSERT_TRUE(waitUntil([&] { return comments->tabs()->currentIndex() == 1; }));
        QPlainTextEdit *field = comments->keyinComment()->field();
        ASSERT_TRUE(waitUntil([&] { return field->isVisible(); }));
        click(field);
        keyClicks(field, text);
        ASSERT_EQ(field->toPlainText(), text);
        click(comments->keyinComment()->okButton());
        ASSERT_TRUE(waitUntil([&] {
            if (pageAs<mobile::PurchaseProductScreen>() != screen || !loaded())
                return false;
            const QList<Comment> &typed = loaded()->order.items.front().comments;
            return typed.size() == 1 && typed.front().name == text;
        }));
    }

    // The question asked at the send, once it shows.
    static QDialog *question()
    {
        QDialog *shownNow = nullptr;
        waitUntil([&] {
            const QList<QDialog *> open = openDialogs(QStringLiteral("mobileConfirmDialog"));
            shownNow = open.isEmpty() ? nullptr : open.back();
            return shownNow && shownNow->findChild<QWidget *>(QStringLiteral("lastSendUnknown"));
        });
        return shownNow;
    }

    LostSendRig rig;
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
    if (cell.comment) {
        typeComment(QStringLiteral("no onion "));
        if (HasFatalFailure())
            return;
    }
    showCategory(QStringLiteral("Drinks"));
    add(QStringLiteral("D103"), 2);
    rig.loseTheNextSend(cell.lost);
    click(body().sendButton());
    ASSERT_TRUE(
        waitUntil([&] { return rig.sends() == 1 && loaded() && !openDialogs().isEmpty(); }));
    for (QDialog *dialog : openDialogs())
        dialog->reject();
    rig.proxy.clearFaults();
    const Json order = orderJson;
    const Json sent = rig.lastSentLines();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_FALSE(sent[1]["nested_toppings"].empty()) << "the egg coffee goes with its option";
    if (cell.comment) {
        EXPECT_EQ(sent[0]["comments"][0].value("menu_name", Json()), "no onion ")
            << "the comment goes with its trailing blank";
    }
    const std::string minute = LostSendRig::minuteOf(sent);
    EXPECT_EQ(rig.onServer(order, "D103", minute).second, filedDespite(cell.lost) ? 1 : 0);
    rig.fileMeanwhile(order, cell.meanwhile, sent);

    rig.proxy.clearLog();
    click(body().sendButton());
    if (asked(cell.settled)) {
        QDialog *asking = question();
        ASSERT_TRUE(asking);
        const QString text = textsUnder(asking).join(QLatin1Char('|'));
        EXPECT_TRUE(text.contains(QStringLiteral("Chicken pho x ")) &&
                    text.contains(QStringLiteral("Egg coffee x 1, ")) &&
                    text.contains(QStringLiteral(" 01")))
            << text.toStdString();
        EXPECT_EQ(rig.sends(), 0u) << "nothing goes until staff answer";
        const LostSendAnswers answers(asking);
        EXPECT_TRUE(answers.defaultSendsNothing(asking));
        savePurchaseShot(*frame, QStringLiteral("lost_send_") + QString::fromLatin1(cell.name));
        switch (cell.settled) {
        case Settled::AskedDefault:
            click(answers.sendNothing);
            break;
        case Settled::AskedEnter:
            keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : asking,
                     Qt::Key_Return);
            break;
        case Settled::AskedTapWhereOkIs:
            click(LostSendAnswers::whereOkIs(asking));
            break;
        case Settled::AskedBack: {
            // The question closes unanswered and the page under it stays: nothing goes, the
            // basket keeps its lines, and the next send asks again.
            keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : asking,
                     Qt::Key_Back);
            ASSERT_TRUE(waitUntil([&] { return openDialogs().isEmpty(); }));
            pumpEvents(100);
            EXPECT_EQ(pageAs<mobile::PurchaseProductScreen>(), screen);
            EXPECT_EQ(lines().size(), 2);
            EXPECT_EQ(rig.sends(), 0u);
            click(body().sendButton());
            QDialog *again = question();
            ASSERT_TRUE(again);
            click(LostSendAnswers(again).sendNothing);
            break;
        }
        case Settled::AskedSendAgain:
            click(answers.sendAgain);
            break;
        case Settled::Arrived:
        case Settled::SentAgain:
            break;
        }
    }
    ASSERT_TRUE(waitUntil([&] { return pageAs<mobile::OrderDetailScreen>() == detail; }))
        << textsUnder(frame.get()).join(QLatin1Char('|')).toStdString();
    pumpEvents(100);
    EXPECT_TRUE(openDialogs().isEmpty());

    EXPECT_EQ(rig.sends(), sentAgain(cell.settled) ? 1u : 0u);
    rig.expectOnTheServer(order, minute, cell.meanwhile, cell.settled);
}

const Cell kCells[] = {
    {"OneTerminal", LineEcho::Exact, Lost::Reply, Meanwhile::Nothing, false, Settled::Arrived},
    {"Stored", LineEcho::Stored, Lost::Reply, Meanwhile::Nothing, false, Settled::Arrived},
    {"TrimmedComments", LineEcho::TrimmedComments, Lost::Reply, Meanwhile::Nothing, true,
     Settled::Arrived},
    // A gateway's error after the server filed the send tells nothing of it.
    {"GatewayTimeout", LineEcho::Exact, Lost::GatewayTimeout, Meanwhile::Nothing, false,
     Settled::Arrived},
    {"BadGateway", LineEcho::Stored, Lost::BadGateway, Meanwhile::Nothing, true, Settled::Arrived},
    // Without "order_by" the lines may be a till's of this POS: asked; the highlighted answer,
    // Enter, a tap where OK is and the back key send nothing.
    {"NoOrderBy", LineEcho::NoOrderBy, Lost::Reply, Meanwhile::Nothing, false,
     Settled::AskedDefault},
    {"NoOrderByEnter", LineEcho::NoOrderBy, Lost::GatewayTimeout, Meanwhile::Nothing, false,
     Settled::AskedEnter},
    {"NoOrderByTapWhereOkIs", LineEcho::NoOrderBy, Lost::Reply, Meanwhile::Nothing, false,
     Settled::AskedTapWhereOkIs},
    {"NoOrderByBack", LineEcho::NoOrderBy, Lost::Reply, Meanwhile::Nothing, false,
     Settled::AskedBack},
    // The request lost while a till set to the handheld's POS sends the same lines.
    {"TillOnTheSamePos", LineEcho::NoOrderBy, Lost::Request, Meanwhile::SameLinesFromTheOtherKind,
     false, Settled::AskedSendAgain},
    {"AddedToEarlier", LineEcho::AddedToEarlier, Lost::Reply, Meanwhile::Nothing, false,
     Settled::AskedDefault},
    {"OtherLineSendAgain", LineEcho::Exact, Lost::Reply, Meanwhile::OtherLine, false,
     Settled::AskedSendAgain},
    {"LookAlikeWithoutOptions", LineEcho::Exact, Lost::Request, Meanwhile::LookAlikeWithoutOptions,
     false, Settled::SentAgain},
    {"LookAlikeMinuteBefore", LineEcho::Stored, Lost::Request, Meanwhile::LookAlikeMinuteBefore,
     false, Settled::SentAgain},
};

INSTANTIATE_TEST_SUITE_P(Echoes, HandheldLostSend, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<Cell> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace brevane::test
