/*
 * Plays one whole shift through the POS holder: open, cash in, cash out, settle, print and close.
 * Every stage builds on the one before, so the order is fixed and the printer's job count grows
 * from one to five along the way. The amounts are chosen so that the report's totals can be worked
 * out by hand from the counted notes, the two bills and the cash movements. At the end the
 * server's shift data, its request log and the printed pictures are compared with what was sent.
 */
#include "app/application/pos/pos_bloc.h"
#include "app/printing/documents/settle_report_printer.h"
#include "app/printing/printer_util.h"
#include "app/repositories/pos_info_repository.h"
#include "tests/integration/application/shift_test_support.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// Two paid bills of the business day, as the payment screens leave them on the server.
Json receiptsOfTheDay()
{
    // Bill 1 is 200,000 net plus 20,000 tax, paid with 220,000 in cash. Bill 2 is 330,000 less a
    // 10% discount of 33,000, so 297,000 paid by credit. Only bill 1 changes what the drawer must
    // hold, which the totals in the test rely on.
    return Json::parse(R"([
      {"store_code": "ST01", "receipt_number": 1, "staff_name": "Hoa", "table_name": "A1",
       "guest": 2, "net_sales": 200000, "subtotal": 220000, "tax_on_not_taxed_items": 0,
       "tax_list": [{"tax_name": "VAT 10%", "tax_value": 20000, "total_price": 220000}],
       "cash": 220000, "cash_received": 250000, "cash_change": 30000, "cashtip": 10000,
       "items": [{"menu_code": "F101", "menu_name": "Beef pho", "quantity": 2, "price": 65000,
                  "total_price": 130000, "tax_code": "10", "tax_value": 10}],
       "promotions": [{"payment_type": "Cash", "payment_name": "Cash", "value_type": "money",
                       "quantity": 1, "payment_value": 0, "monetary_value": 220000}],
       "posno": "01", "open_date": "20260116", "time_payment": "2026-01-16T12:10:00",
       "total_amount": 220000, "service_charge": 0},
      {"store_code": "ST01", "receipt_number": 2, "staff_name": "Hoa", "table_name": "B2",
       "guest": 3, "net_sales": 300000, "subtotal": 330000,
       "tax_list": [{"tax_name": "VAT 10%", "tax_value": 30000, "total_price": 330000}],
       "credit": 297000, "credittip": 15000,
       "promotions": [{"payment_type": "Credit", "payment_name": "Visa", "value_type": "money",
                       "quantity": 1, "payment_value": 0, "monetary_value": 297000},
                      {"payment_type": "Discount", "payment_name": "Staff 10%",
                       "value_type": "percent", "quantity": 1, "payment_value": 10,
                       "monetary_value": 33000}],
       "posno": "01", "open_date": "20260116", "time_payment": "2026-01-16T19:05:00",
       "total_amount": 297000, "service_charge": 0}
    ])");
}

TEST(ShiftFlow, OpenCashInCashOutAndSettleReachTheServerAndThePrinter)
{
    ShiftTerminal terminal;
    // If the variable is set, the printed pictures go to that directory and remain there. Unset or
    // empty, they go to the temporary directory, which is removed with its object at the end of
    // the test.
    const QByteArray keep = qgetenv("BREVANE_SHIFT_PRINTS");
    QTemporaryDir prints;
    const QString printDir = keep.isEmpty() ? prints.path() : QString::fromLocal8Bit(keep);
    terminal.printer.setOutputDir(printDir);
    // Closed and settled is the starting point from which a new day can be opened. It is set
    // before the fetch so that the holder sees it.
    terminal.setServerPos("01", Json{{"pos_status", "Closed"}, {"is_settle", true}});
    terminal.signInAs("S03");
    const User cashier = User::fromJson(terminal.server.data().get("staff")[2]);

    auto bloc = makeBloc<PosBloc>();
    bloc->add(GetPosInfo{});
    ASSERT_TRUE(waitUntil([&] { return holds<PosFetchSuccess>(*bloc); }));
    ASSERT_EQ(bloc->pos().status, PosStatus::Closed);

    // Open the next business day with the counted cash.
    Pos opening = bloc->pos().clone();
    // The edits go into a clone, so the record in the holder stays as fetched until the server
    // confirms the opening.
    opening.currentOpenDate = QStringLiteral("20260116");
    opening.openCash = 800000;
    // The lines add up to openCash: 500,000 x 1 + 200,000 x 0 + 100,000 x 3 = 800,000.
    const QList<CashInOut> counted{cashLine(opening, "Cash", "C500K", "500,000", 500000, 1),
                                   cashLine(opening, "Cash", "C200K", "200,000", 200000, 0),
                                   cashLine(opening, "Cash", "C100K", "100,000", 100000, 3)};
    bloc->add(OpenPos{opening, counted});
    ASSERT_TRUE(waitUntil([&] { return holds<PosOpenSuccess>(*bloc); }));
    const QList<CashInOut> opened = get<PosOpenSuccess>(bloc->state()).lines;
    // Three lines were sent and the one with quantity 0 is missing from the reply, so the opening
    // slip is printed from the server's lines and not from the local list.
    ASSERT_EQ(opened.size(), 2) << "the server keeps the counted notes";
    // Fetches again because the commands below need the opened record with its new date. The state
    // was PosOpenSuccess, so waiting for PosFetchSuccess really waits.
    bloc->add(GetPosInfo{});
    ASSERT_TRUE(waitUntil([&] { return holds<PosFetchSuccess>(*bloc); }));
    EXPECT_EQ(bloc->pos().status, PosStatus::Opened);
    EXPECT_EQ(bloc->pos().currentOpenDate, QStringLiteral("20260116"));
    EXPECT_EQ(bloc->pos().openCash, 800000.0);
    bloc->add(PrintOpenPosDataRequest{cashier, opened});
    EXPECT_TRUE(holds<TransferOpenPosImageSuccess>(*bloc));
    ASSERT_TRUE(terminal.printer.waitForJobs(1));

    // Cash in, then cash out.
    const Pos pos = bloc->pos();
    bloc->add(
        OpenCashChanged{{cashLine(pos, "CashIn", "CI01", "Change float", 200000, 1)}, cashier});
    ASSERT_TRUE(waitUntil([&] { return holds<PosCashInOutSuccess>(*bloc); }));
    // Job counts are totals for the whole test: the opening slip was the first, this is the
    // second.
    ASSERT_TRUE(terminal.printer.waitForJobs(2));
    bloc->add(OpenCashChanged{{cashLine(pos, "CashOut", "CO01", "Ice delivery", 45000, 1),
                               cashLine(pos, "CashOut", "CO02", "Tips paid out", 25000, 1)},
                              cashier});
    ASSERT_TRUE(waitUntil([&] { return holds<PosCashInOutSuccess>(*bloc); }));
    ASSERT_TRUE(terminal.printer.waitForJobs(3));

    // Settle with the drawer counted, then print the settlement report as the settle screen does.
    terminal.server.data().set("receipts", receiptsOfTheDay());
    const PosInfoRepository repository;
    awaitTask(repository.validateForSettle());
    // 500,000 x 2 + 100,000 x 3 + 50,000 x 3 = 1,450,000, the cashOnHand the report must show. The
    // 500,000 given to the settle event is a separate amount, seen again as t_open_cash.
    const QList<CashInOut> drawer{cashLine(pos, "Cash", "C500K", "500,000", 500000, 2),
                                  cashLine(pos, "Cash", "C100K", "100,000", 100000, 3),
                                  cashLine(pos, "Cash", "C50K", "50,000", 50000, 3)};
    bloc->add(SettlePos{PosCommand::Settle, pos, drawer, 500000, QStringLiteral("__all__")});
    ASSERT_TRUE(waitUntil([&] { return holds<PosSettleSuccess>(*bloc); }));
    const SettleReport report =
        awaitTask(repository.getSettleReportForPrinter(pos.currentOpenDate));
    EXPECT_EQ(report.settleNumber, QStringLiteral("1"));
    EXPECT_EQ(report.cashOnHand, 1450000.0);
    // 800,000 opening + 220,000 cash taken (250,000 handed over, 30,000 back; the cash tip is in
    // it) + 200,000 in - 70,000 out
    EXPECT_EQ(report.drawerMustHave, 1150000.0);
    // Counts the two cash out lines, although they were sent in one request.
    EXPECT_EQ(report.paymentOf(PaymentType::CashOut).quantity, 2);
    // Prints two jobs, the report and the deleted-data slip, which brings the total from three to
    // five.
    EXPECT_TRUE(
        awaitTask(SettleReportPrinter::print(pos, cashier, report, PrinterUtil::getPrinterInfo())));
    ASSERT_TRUE(terminal.printer.waitForJobs(5));

    // The server's shift holds every command.
    const Json shift = terminal.server.data().get("shift");
    ASSERT_EQ(shift["openings"].size(), 1u);
    EXPECT_EQ(shift["openings"][0]["open_cash"], 800000.0);
    // One cash in line plus two cash out lines, in the order sent, so index 2 is the second
    // payout.
    ASSERT_EQ(shift["cash_moves"].size(), 3u);
    EXPECT_EQ(shift["cash_moves"][0]["payment_type"], "CashIn");
    EXPECT_EQ(shift["cash_moves"][2]["payment_name"], "Tips paid out");
    ASSERT_EQ(shift["settlements"].size(), 1u);
    EXPECT_EQ(shift["settlements"][0]["t_open_cash"], 500000.0);
    EXPECT_EQ(shift["settlements"][0]["time_code"], "__all__");
    EXPECT_EQ(terminal.serverPos()["is_settle"], true);

    // The request log shows each command with its body.
    const auto puts = terminal.server.requests().matching("PUT", "/pos/");
    // Opening and settling are the two PUT commands so far; the cash movements went out as POST
    // and are checked further down.
    ASSERT_EQ(puts.size(), 2u);
    const Json open = puts[0].json();
    EXPECT_EQ(open["command"], "Open");
    EXPECT_EQ(open["pos_data"]["open_date"], "20260116");
    EXPECT_EQ(open["pos_data"]["open_cash"], 800000.0);
    // The request still has all three counted lines; leaving out the empty one is the server's
    // doing.
    EXPECT_EQ(open["cash_data"].size(), 3u);
    std::vector<std::string> keys;
    for (auto it = open.begin(); it != open.end(); ++it)
        keys.push_back(it.key());
    // Compares the order of the keys as well as their names. The expected order is not
    // alphabetical, so the check relies on Json keeping the order of the body.
    EXPECT_EQ(keys, (std::vector<std::string>{"command", "pos_data", "cash_data"}));
    const Json settle = puts[1].json();
    keys.clear();
    for (auto it = settle.begin(); it != settle.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"command", "pos_data", "cash_data", "t_open_cash",
                                              "time_code"}));
    EXPECT_EQ(settle["command"], "Settle");
    const auto cash = terminal.server.requests().matching("POST", "/pos/cash-in-out/");
    // One request for cash in and one for cash out, the second with both payouts in its body.
    ASSERT_EQ(cash.size(), 2u);
    EXPECT_EQ(cash[1].json().size(), 2u);
    EXPECT_EQ(cash[1].json()[0]["total_amount_by_price"], 45000.0);
    for (const auto &request : terminal.server.requests().all())
        EXPECT_TRUE(request.header("authorization")) << request.path;

    // The printer holds, in order: opening slip, cash in slip, cash out slip, settlement report
    // and its deleted-data slip, each a whole job that decodes to a picture.
    const auto jobs = terminal.printer.jobs();
    ASSERT_EQ(jobs.size(), 5);
    int previousHeight = 0;
    for (int i = 0; i < jobs.size(); ++i) {
        EXPECT_TRUE(jobs[i].isCut()) << i;
        EXPECT_TRUE(jobs[i].problems.isEmpty()) << i;
        const QImage image = jobs[i].image();
        EXPECT_FALSE(image.isNull()) << i;
        EXPECT_GE(image.width(), 540) << i;
        // Index 3 is the settlement report, the fourth job after the three slips. Its height is
        // kept for the comparison below the loop.
        if (i == 3)
            previousHeight = image.height();
    }
    EXPECT_GT(previousHeight, jobs[0].image().height()) << "the settlement report is the long one";
    // One picture file per job; reading them back shows that they were written completely enough
    // to decode.
    EXPECT_EQ(terminal.printer.savedFiles().size(), 5);
    for (const QString &file : terminal.printer.savedFiles())
        EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();

    // The shift then closes.
    bloc->add(ClosePos{bloc->pos()});
    ASSERT_TRUE(waitUntil([&] { return holds<PosCloseSuccess>(*bloc); }));
    EXPECT_EQ(terminal.serverPos()["pos_status"], "Closed");
}

} // namespace
