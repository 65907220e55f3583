// A send of the till whose reply (or request) was lost, settled by the next send through the real
// screens, under each way a store server may give its lines back: the lines reach the kitchen
// once, a question's default answer sends nothing, and only the deliberate answer sends again.
#include "tests/integration/fault_suite/fault_cells.h"

#include "app/application/table_order/table_order_bloc.h"
#include "app/view_desktop/screens/comment/comment_screen_product.h"
#include "app/view_desktop/screens/comment/keyin_comment_screen.h"
#include "tests/support/input_events.h"
#include "tests/support/lost_send_rig.h"
#include "tests/support/store_server/line_echo.h"
#include "tests/support/store_server/order_state.h"

#include <QPlainTextEdit>

using namespace brevane;
using namespace brevane::test;

namespace {

struct LostSendCell
{
    const char *name;
    LineEcho echo;
    Lost lost;
    Meanwhile meanwhile;
    bool comment; // the pho carries a typed comment with a trailing blank
    Settled settled;
    const char *askedNames; // what the question names of the server's lines (when asked)
};

class LostSend : public FaultCells, public ::testing::WithParamInterface<LostSendCell>
{
protected:
    // A handheld of the till's POS sends as "order_by" its own code.
    LostSend() : FaultCells(true), rig(terminal.server, "7")
    {
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = rig.proxy.baseUrl(); });
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(2500);
        });
        terminal.server.setLineEcho(GetParam().echo);
    }

    // The pho's comment typed on the comment screen's keyboard tab, for the selected line.
    bool typeComment(OrdersScreen *screen, const QString &text)
    {
        if (!tap(QStringLiteral("order_note_button")))
            return false;
        CommentScreenProduct *comments = nullptr;
        if (!waitUntil([&] {
                return (comments = find<CommentScreenProduct>(
                            QStringLiteral("commentScreenProduct"))) != nullptr;
            }))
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

    // The question asked at the send, once it shows.
    QDialog *question()
    {
        QDialog *shownNow = nullptr;
        waitUntil([&] {
            shownNow = topDialog();
            return shownNow && shownNow->objectName() == QStringLiteral("confirmDialog");
        });
        return shownNow;
    }

    LostSendRig rig;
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
    rig.loseTheNextSend(cell.lost);
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    ASSERT_TRUE(waitUntil([&] { return rig.sends() == 1 && alerts() > 0 && !busy(); }, 15000));
    pumpEvents(200);
    EXPECT_EQ(alerts(), 1) << dialogTexts().join("|").toStdString();
    dismissAlerts();
    rig.proxy.clearFaults();
    EXPECT_EQ(topRoute(), Routes::order) << "the lines stay on the screen";

    const Json order = hall3();
    const Json sent = rig.lastSentLines();
    ASSERT_EQ(sent.size(), 2u);
    const std::string minute = LostSendRig::minuteOf(sent);
    EXPECT_EQ(rig.onServer(order, "D103", minute).second, filedDespite(cell.lost) ? 1 : 0);
    rig.fileMeanwhile(order, cell.meanwhile, sent);

    // The next send.
    rig.proxy.clearLog();
    ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
    if (asked(cell.settled)) {
        QDialog *asking = question();
        ASSERT_TRUE(asking) << dialogTexts().join("|").toStdString();
        const QString text = dialogText(asking);
        EXPECT_TRUE(text.contains(QString::fromUtf8(cell.askedNames))) << text.toStdString();
        EXPECT_EQ(rig.sends(), 0u) << "nothing goes until staff answer";
        const LostSendAnswers answers(asking);
        EXPECT_TRUE(answers.defaultSendsNothing(asking));
        shot(QStringLiteral("lost_send_") + QString::fromLatin1(cell.name));
        switch (cell.settled) {
        case Settled::AskedDefault:
            click(answers.sendNothing);
            break;
        case Settled::AskedEnter:
            keyClick(asking, Qt::Key_Return);
            break;
        case Settled::AskedTapWhereOkIs:
            click(LostSendAnswers::whereOkIs(asking));
            break;
        case Settled::AskedBack: {
            // The question closes unanswered: nothing goes, the lines stay, and the next send
            // asks again.
            keyClick(asking, Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return alerts() == 0 && !busy(); }));
            pumpEvents(200);
            EXPECT_EQ(topRoute(), Routes::order);
            EXPECT_EQ(rig.sends(), 0u);
            ASSERT_TRUE(tap(QStringLiteral("order_send_button")));
            QDialog *again = question();
            ASSERT_TRUE(again) << dialogTexts().join("|").toStdString();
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
    ASSERT_TRUE(waitForRoute(Routes::table, 10000)) << dialogTexts().join("|").toStdString();
    pumpEvents(200);
    EXPECT_EQ(alerts(), 0) << dialogTexts().join("|").toStdString();

    EXPECT_EQ(rig.sends(), sentAgain(cell.settled) ? 1u : 0u);
    rig.expectOnTheServer(order, minute, cell.meanwhile, cell.settled);
}

const LostSendCell kCells[] = {
    // One terminal: the server holds exactly the send's lines.
    {"OneTerminal", LineEcho::Exact, Lost::Reply, Meanwhile::Nothing, false, Settled::Arrived, ""},
    {"Stored", LineEcho::Stored, Lost::Reply, Meanwhile::Nothing, false, Settled::Arrived, ""},
    {"TrimmedComment", LineEcho::TrimmedComments, Lost::Reply, Meanwhile::Nothing, true,
     Settled::Arrived, ""},
    // A gateway's error after the server filed the send tells nothing of it.
    {"GatewayTimeout", LineEcho::Exact, Lost::GatewayTimeout, Meanwhile::Nothing, false,
     Settled::Arrived, ""},
    {"BadGateway", LineEcho::Stored, Lost::BadGateway, Meanwhile::Nothing, true, Settled::Arrived,
     ""},
    // Lines without "order_by" may be a handheld's of this POS: asked, naming no terminal.
    {"NoOrderBy", LineEcho::NoOrderBy, Lost::Reply, Meanwhile::Nothing, false,
     Settled::AskedDefault,
     "Chicken pho x 1, 11:00, POS 01, till or handheld not known; Egg coffee x 1, 11:00, POS 01, "
     "till or handheld not known"},
    // The request lost while a handheld set to the till's POS sends the same lines: they are
    // not taken for the till's.
    {"HandheldOnTheTillsPos", LineEcho::NoOrderBy, Lost::Request,
     Meanwhile::SameLinesFromTheOtherKind, false, Settled::AskedSendAgain,
     "Chicken pho x 1, 11:00, POS 01, till or handheld not known"},
    // The pho added to the earlier one: asked, naming the units added without a time or a
    // terminal; the highlighted answer, Enter, a tap where OK is and Escape send nothing.
    {"AddedToEarlier", LineEcho::AddedToEarlier, Lost::Reply, Meanwhile::Nothing, false,
     Settled::AskedDefault,
     "Chicken pho x 2 (1 added to the line: when and by which terminal not known); Egg coffee x "
     "1, 11:00, till 01"},
    {"AddedToEarlierEnter", LineEcho::AddedToEarlier, Lost::GatewayTimeout, Meanwhile::Nothing,
     false, Settled::AskedEnter, "Chicken pho x 2 (1 added to the line"},
    {"AddedToEarlierTapWhereOkIs", LineEcho::AddedToEarlier, Lost::Reply, Meanwhile::Nothing, false,
     Settled::AskedTapWhereOkIs, "Chicken pho x 2 (1 added to the line"},
    {"AddedToEarlierEscape", LineEcho::AddedToEarlier, Lost::Reply, Meanwhile::Nothing, false,
     Settled::AskedBack, "Chicken pho x 2 (1 added to the line"},
    // A pho with a comment is filed as a line of its own: exactly the send.
    {"AddedToEarlierCommented", LineEcho::AddedToEarlier, Lost::Reply, Meanwhile::Nothing, true,
     Settled::Arrived, ""},
    // Another till's line meanwhile: asked, naming the send's lines on the server.
    {"OtherLineDefault", LineEcho::Exact, Lost::Reply, Meanwhile::OtherLine, false,
     Settled::AskedDefault, "Chicken pho x 1, 11:00, till 01; Egg coffee x 1, 11:00, till 01"},
    {"OtherLineSendAgain", LineEcho::Stored, Lost::Reply, Meanwhile::OtherLine, true,
     Settled::AskedSendAgain, "Chicken pho x 1, 11:00, till 01"},
    // The request lost beside a look-alike that differs in the options or the minute: the send
    // goes again.
    {"LookAlikeWithoutOptions", LineEcho::Exact, Lost::Request, Meanwhile::LookAlikeWithoutOptions,
     false, Settled::SentAgain, ""},
    {"LookAlikeMinuteBefore", LineEcho::Stored, Lost::Request, Meanwhile::LookAlikeMinuteBefore,
     false, Settled::SentAgain, ""},
    {"LookAlikeWithoutOptionsTrimmed", LineEcho::TrimmedComments, Lost::Request,
     Meanwhile::LookAlikeWithoutOptions, true, Settled::SentAgain, ""},
};

INSTANTIATE_TEST_SUITE_P(LostSend, LostSend, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<LostSendCell> &info) {
                             return std::string("Send_Lost_") + info.param.name;
                         });

} // namespace
