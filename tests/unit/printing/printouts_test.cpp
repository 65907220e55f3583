/*
 * Builds the printed slips from fixed input and compares them as lines of text. A demo POS, a
 * cashier and either cash lines or a settlement report go into a content widget, and printedLines
 * turns the widget into one string per printed line. The fixture first fixes locale, language and
 * date format, on which the expected texts depend. The settlement tests start from one shared
 * report and change single fields, so a difference between two printouts can be traced to the
 * field that was changed.
 */
#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/printing/documents/cash_in_out_content.h"
#include "app/printing/documents/cash_in_out_print_check_content.h"
#include "app/printing/documents/open_pos_content.h"
#include "app/printing/documents/settle_deleted_data.h"
#include "app/printing/documents/settle_printing_content.h"
#include "app/printing/receipt_config.h"
#include "tests/support/printed_lines.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_env.h"

#include <QRegularExpression>

#include <gtest/gtest.h>


using namespace brevane;

namespace {

// Printouts are compared with their empty cells, so a block printed empty shows.
QStringList printedLines(std::unique_ptr<QWidget> document)
{
    // The cells of a line are joined with "|", so "-> Ice||45,000d" is a row of three cells whose
    // middle one is empty.
    return test::printedLines(std::move(document), true);
}

// The digits set the decimals of printed amounts: 1300 prints as "1,300.00" with 2, and 45000 as
// "45,000" with 0. The opening cash belongs to the POS and is not summed from the cash lines.
Pos demoPos(int digits = 0, double openCash = 0)
{
    Json currency = {{"origin_currency_value", 1},
                     {"origin", {{"code", "VND"}, {"decimal_digit", digits}, {"unit", "d"}}},
                     {"destination_currency_value", 1},
                     {"destination", nullptr},
                     {"stdate", "20260101"},
                     {"eddate", "20261231"}};
    return Pos::fromJson(Json{{"pos_no", "01"},
                              {"store_id", "ST01"},
                              {"primary_pos_no", "01"},
                              {"store_name", "Brevane Demo Bistro"},
                              {"store_short_name", "Demo Bistro"},
                              {"store_phone", "028 3822 0000"},
                              {"open_date", "20260116"},
                              {"open_cash", openCash},
                              {"currency", currency}});
}

// The name and the display name differ on purpose for the checks: the slip has to show "Hoa", not
// the full name.
User cashier()
{
    return User::fromJson(Json{
        {"code", "S03"}, {"name", "Le Thi Hoa"}, {"display_name", "Hoa"}, {"authority", "50"}});
}

// The total is for the whole line, not for one piece: three notes of 100 are passed as total 300
// and quantity 3.
CashInOut line(const char *type, const char *name, double total, qint64 quantity = 1)
{
    CashInOut l;
    l.paymentType = QString::fromLatin1(type);
    l.paymentName = QString::fromLatin1(name);
    l.quantity = quantity;
    l.totalAmountByPrice = total;
    return l;
}

class PrintoutsTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the settings can be used here. Locale,
    // language and receipt configuration are shared by the process and would otherwise carry over
    // from an earlier test.
    PrintoutsTest()
    {
        settings.config(
            [&](FileReader::Settings &s) { s.dateFormat = QStringLiteral("yyyy/MM/dd"); });
        Pipe::setLocaleOverride(QStringLiteral("en_US"));
        Translator::instance().setLanguage(QStringLiteral("en"));
        ReceiptConfig::reset();
    }
    // Clears the override again, so that a later test does not run under en_US without asking for
    // it.
    ~PrintoutsTest() override { Pipe::setLocaleOverride(QString()); }

    test::ScopedSettings settings;
    test::TempAppEnv env;
};

TEST_F(PrintoutsTest, OpeningSlipCountsTheNotes)
{
    const QStringList empty =
        printedLines(std::make_unique<OpenPosContent>(demoPos(), cashier(), QList<CashInOut>{}));
    // Guards the calls below: front() needs a line, and the comparison at the end cuts off the
    // last four.
    ASSERT_GE(empty.size(), 4);
    EXPECT_TRUE(empty.front().contains("OPEN POS")) << empty.front().toStdString();
    EXPECT_TRUE(empty.front().startsWith("****"));
    EXPECT_TRUE(empty.contains("Open cash:|0")) << "an opening of 0 prints without decimals";
    // With no notes the table keeps its heading, its total row and both dash lines, with nothing
    // in between.
    EXPECT_EQ(empty.mid(empty.size() - 4), (QStringList{"Money type|Qty|Total", QString(40, '-'),
                                                        "[Total]|0|0", QString(40, '-')}));

    // The counts add up to 3 + 2 = 5 and the amounts to 300 + 1000 = 1,300.00. The currency has
    // two decimals here, so the format shows as well.
    const QStringList two = printedLines(std::make_unique<OpenPosContent>(
        demoPos(2, 1300), cashier(),
        QList<CashInOut>{line("Cash", "100", 300, 3), line("Cash", "500", 1000, 2)}));
    EXPECT_TRUE(two.contains("Open cash:|1,300.00"));
    EXPECT_TRUE(two.contains("100|3|300.00"));
    EXPECT_TRUE(two.contains("[Total]|5|1,300.00"));
    EXPECT_TRUE(two.contains("Staff: Hoa"));
    // This slip prints the short store name, and the POS number "01" appears as "R-01".
    EXPECT_TRUE(two.contains("Store: Demo Bistro|R-01"));

    // The cash count check slip is the same table without title or header.
    const QStringList check = printedLines(std::make_unique<CashInOutPrintCheckContent>(
        demoPos(2), QList<CashInOut>{line("Cash", "100", 300, 3), line("Cash", "500", 1000, 2)}));
    // From the table heading to the end both slips must agree line by line. Their opening cash
    // differs, 1300 against 0, but the table does not show it.
    EXPECT_EQ(check, two.mid(two.indexOf("Money type|Qty|Total")));
}

TEST_F(PrintoutsTest, CashSlipSectionsAndTheirUnits)
{
    // The third line is neither cash in nor cash out; it is there to show that it gets into no
    // section and no sum.
    const QList<CashInOut> outOnly{line("CashOut", "Ice", 45000), line("CashOut", "Gas", 25000),
                                   line("Cash", "Counted", 999)};
    const QStringList lines =
        printedLines(std::make_unique<CashInOutContent>(demoPos(), cashier(), outOnly));
    EXPECT_TRUE(lines.front().contains("CASH IN/OUT"));
    EXPECT_TRUE(lines.contains("Cash in|0|0")) << "an empty cash-in section has no unit";
    // 45,000 + 25,000 = 70,000 from two lines of quantity 1. The heading row has no unit, while
    // the item rows below have one and leave their count empty.
    EXPECT_TRUE(lines.contains("Cash out|2|70,000"));
    EXPECT_TRUE(lines.contains("-> Ice||45,000d"));
    EXPECT_TRUE(lines.contains("-> Gas||25,000d"));
    EXPECT_FALSE(lines.join('\n').contains("Counted")) << "other kinds belong to no section";

    // The only line is a cash-in, so the cash-out section has nothing to list. It still gives its
    // heading row, and unlike the empty cash-in section above it prints its zero with the unit.
    const auto noOut = CashInOutContent::sectionRows(demoPos(), {line("CashIn", "Float", 200000)},
                                                     QStringLiteral("CashOut"));
    EXPECT_EQ(noOut, (QList<QStringList>{{"Cash out", "0", "0d"}}));
}

// Parsed afresh on each call, so a test can change its copy without touching the others. Several
// figures depend on each other, such as 10000 - 9750 = 250 for the difference and 9750 - 3000 =
// 6750 for the bank deposit; change them together.
Json reportJson()
{
    return Json::parse(R"({
      "guest": 5, "group": 2, "settle_number": "12", "average_sales": 100000, "menu_count": 7,
      "net_sales": 500000, "subtotal": 550000, "service_charge": 0, "total_tax_exclude": 0,
      "total": 517000, "total_with_tip": 542000, "total_vat": 50000, "cash_payment_count": 1,
      "cash_payment": 230000, "cash_amount": 220000, "others": 0, "credittip": 15000,
      "cashtip": 500, "tip_total": 15500, "drawer_must_have": 10000, "cash_on_hand": 9750,
      "difference": 250, "tomorrow_open_cash": 3000, "bank_deposit": 6750,
      "payment_list": [
        {"payment_type": "Discount", "quantity": 1, "total_amount": 33000, "items": [
          {"quantity": 1, "total_amount": 33000, "payment_type": "Discount", "payment_code": "D1",
           "payment_name": "Staff", "payment_value": 10, "value_type": "percent"},
          {"quantity": 2, "total_amount": 4000, "payment_type": "Discount", "payment_code": "D2",
           "payment_name": "Coupon", "payment_value": 0, "value_type": "money"}]},
        {"payment_type": "Cash", "quantity": 3, "total_amount": 9750, "items": [
          {"quantity": 3, "total_amount": 9750, "payment_type": "Cash", "payment_code": "C1",
           "payment_name": "3,250", "payment_value": 3250, "value_type": "money"}]}
      ],
      "shift_work": [],
      "tax_list": [{"tax_name": "VAT 10%", "tax_value": 50000, "total_price": 550000}]
    })");
}

TEST_F(PrintoutsTest, SettlementReportFigures)
{
    const SettleReport report = SettleReport::fromJson(reportJson());
    const QStringList lines =
        printedLines(std::make_unique<SettlePrintingContent>(demoPos(), cashier(), report));
    // The list finds only whole lines; the joined text is for finding a part of a line.
    const QString all = lines.join('\n');
    EXPECT_TRUE(lines.front().contains("SETTLEMENT"));
    EXPECT_TRUE(lines.contains("Settlement report"));
    // The number "12" is padded with zeros to five digits.
    EXPECT_TRUE(all.contains("Settle No. 00012")) << all.toStdString();
    // The difference prints inverted; net and remaining cash are worked out by the slip: the
    // drawer less the cash tips (the card tip never entered it).
    EXPECT_TRUE(lines.contains("Over/short|-250"));
    // 10000 in the drawer less 500 cash tips is 9,500. Taking off the card tip of 15000 too would
    // make it negative.
    EXPECT_TRUE(lines.contains("Net cash|9,500"));
    // Tomorrow's opening cash of 3000 is taken off the net cash: 9,500 - 3,000 = 6,500.
    EXPECT_TRUE(lines.contains("Remaining cash|6,500"));
    // A percent master prints its value row, then its count and amount.
    EXPECT_TRUE(lines.contains("->Staff|10%|"));
    EXPECT_TRUE(lines.contains("|1|33,000"));
    // A master of type money fits on one row, and its value of 0 is not printed.
    EXPECT_TRUE(lines.contains("->Coupon|2|4,000"));
    // Payment types the report lacks print with zeros.
    EXPECT_TRUE(lines.contains("Credit card|0|0"));
    EXPECT_TRUE(lines.contains("Cash in|0|0"));
    EXPECT_TRUE(lines.contains("Service charge|0|0"));
    // The taxed price comes first, then the tax itself.
    EXPECT_TRUE(lines.contains("   (VAT 10%|550,000|50,000)"));
    // No time slots: only the header, and a total of zeros.
    const qsizetype slots = lines.indexOf("Time slot|Count|Total");
    // indexOf gives -1 when the heading is missing; stopping here keeps the index accesses below
    // in range.
    ASSERT_GE(slots, 0);
    EXPECT_EQ(lines[slots + 1], QString(40, '-'));
    EXPECT_EQ(lines[slots + 2], "Total|0|0");
    EXPECT_TRUE(lines.contains("3,250|3|9,750"));
    EXPECT_TRUE(lines.contains("[Total]|3|9,750"));
    EXPECT_FALSE(all.contains("Deleted orders")) << "no deletion summary without deleted orders";

    // The daily report differs only in its banner and heading.
    const QStringList daily = printedLines(std::make_unique<SettlePrintingContent>(
        demoPos(), cashier(), report, QStringLiteral("Total"), QStringLiteral("daily_report")));
    EXPECT_TRUE(daily.front().contains("DAILY REPORT"));
    EXPECT_EQ(daily[1], "Total");
    // Drops lines that end in AM or PM. They carry a clock time, and the two printouts are made
    // one after the other, so the minute may change in between.
    const auto withoutClock = [](QStringList l) {
        l.removeIf([](const QString &x) { return x.contains(QRegularExpression("[AP]M$")); });
        return l;
    };
    // Skips banner and heading, the two lines that are meant to differ.
    EXPECT_EQ(withoutClock(daily.mid(2)), withoutClock(lines.mid(2)));
    const QStringList untitled = printedLines(std::make_unique<SettlePrintingContent>(
        demoPos(), cashier(), report, QString(), QStringLiteral("daily_report")));
    // An empty heading is taken as given and not replaced by the default one.
    EXPECT_FALSE(untitled.contains("Settlement report"));
    EXPECT_EQ(untitled.size(), daily.size() - 1) << "an empty heading prints no line";

    // A settle number of "0" is left out.
    Json zero = reportJson();
    // The settle number is a string in the report, so the zero is one too.
    zero["settle_number"] = "0";
    const QString withoutNumber =
        printedLines(std::make_unique<SettlePrintingContent>(demoPos(), cashier(),
                                                             SettleReport::fromJson(zero)))
            .join('\n');
    EXPECT_FALSE(withoutNumber.contains("Settle No"));
}

TEST_F(PrintoutsTest, DeletedBlocksThatAreMissingPrintEmpty)
{
    Json json = reportJson();
    // Only one of the three deletion blocks is added. That is enough for the summary to appear,
    // and the two others then print with zeros instead of being left out.
    json["deleted_order_list"] = Json::parse(R"({"quantity": 1, "total_amount": 65000, "items": [
        {"deleted_at": "2026-01-16 12:00", "staff_name": "Mai", "sub_total_amount": 65000,
         "reason": "Wrong order", "order_sequence": 42}]})");
    const SettleReport report = SettleReport::fromJson(json);
    const QStringList lines =
        printedLines(std::make_unique<SettlePrintingContent>(demoPos(), cashier(), report));
    EXPECT_TRUE(lines.contains("Deleted orders|1|65,000"));
    EXPECT_TRUE(lines.contains("Deleted items|0|0"));
    EXPECT_TRUE(lines.contains("Void slips|0|0"));

    // Toppings nest inside toppings here, so the slip has three levels to indent. The block total
    // is the sum over them: 65000 + 10000 + 0 = 75000.
    json["deleted_order_item_list"] =
        Json::parse(R"({"quantity": 1, "total_amount": 75000, "items": [
        {"deleted_at": "12:30", "staff_name": "Long", "sub_total_amount": 65000, "reason": "Cold",
         "order_sequence": 43, "menu_name": "Beef pho", "sub_quantity": 1, "toppings": [
           {"deleted_at": "", "staff_name": "", "sub_total_amount": 10000, "reason": "",
            "order_sequence": 43, "menu_name": "Large bowl", "sub_quantity": 1, "has_level_2": true,
            "toppings": [{"deleted_at": "", "staff_name": "", "sub_total_amount": 0, "reason": "",
                          "order_sequence": 43, "menu_name": "Extra herbs", "sub_quantity": 1}]}]}]})");
    const QStringList slip = printedLines(
        std::make_unique<SettleDeletedData>(demoPos(), cashier(), SettleReport::fromJson(json)));
    EXPECT_TRUE(slip.front().contains("DELETED DATA"));
    // This slip has four columns, so the heading row has one more empty cell than the same row in
    // the settlement report.
    EXPECT_TRUE(slip.contains("Deleted orders||1|65,000"));
    EXPECT_TRUE(slip.contains("2026-01-16 12:00 Mai|No: 42||65,000"));
    // The reason gets a row of its own below the order, with the other three cells empty.
    EXPECT_TRUE(slip.contains("  Wrong order|||"));
    // Depth shows in both indent and arrows: four spaces and ">>" for a topping, six and ">>>" for
    // a topping of a topping. The free one still prints, with 0.
    EXPECT_TRUE(slip.contains("    >>Large bowl|1|10,000"));
    EXPECT_TRUE(slip.contains("      >>>Extra herbs|1|0"));
    EXPECT_TRUE(slip.contains("Void slips||0|0")) << "an absent block reads as empty";
    EXPECT_FALSE(slip.join('\n').contains("028 3822")) << "no store lines on this slip";
    // The full store name is used here, where the opening slip has the short one.
    EXPECT_TRUE(slip.contains("Store: Brevane Demo Bistro|R-01"));

    // Without any deleted block: banner, header and three dash lines only.
    const QStringList bare = printedLines(std::make_unique<SettleDeletedData>(
        demoPos(), cashier(), SettleReport::fromJson(reportJson())));
    // A fresh report is used because json has been given two deletion blocks by now. The filter
    // counts the lines that contain a full run of 40 dashes.
    EXPECT_EQ(bare.filter(QString(40, '-')).size(), 3);
    EXPECT_EQ(bare.last(), QString(40, '-'));
}

} // namespace
