/*
 * Prints the slips and the settlement report of a made-up restaurant day through the normal
 * printing path and compares what the simulated printer decoded with stored PNG files. Fixed
 * builders supply the POS, the cashier, the cash lines and the report; the fixture prints them and
 * hands back the decoded image. Both that image and the stored one are reduced to pure black and
 * white before their pixels are counted against each other. The builders' figures and texts feed
 * the pictures, so changing them can call for new pictures as well.
 */
#include "app/printing/document_printer.h"
#include "app/printing/documents/cash_in_out_content.h"
#include "app/printing/documents/cash_in_out_print_check_content.h"
#include "app/printing/documents/open_pos_content.h"
#include "app/printing/documents/settle_report_printer.h"
#include "app/printing/printer_util.h"
#include "tests/integration/application/shift_test_support.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

// The shift printouts as the printer receives them, compared with the pictures kept beside the
// tests. Set BREVANE_UPDATE_GOLDEN=1 to write the pictures anew after a deliberate layout change
// (and look at them before committing).

namespace {

// The macro has to expand to a string literal, because it is joined to the literal after it at
// compile time.
const QString kGoldenDir = QStringLiteral(BREVANE_TEST_FIXTURES "/shift_printouts");

// Pixels that may differ (a glyph edge rounded the other way); one changed digit differs in
// far more.
constexpr qint64 kTolerance = 24;

// Grey 127 becomes 0 and 128 becomes 255. The result has one byte per pixel, which the comparison
// below relies on. A null image has no rows and comes back null, so a picture that could not be
// loaded is still recognised afterwards.
QImage blackAndWhite(const QImage &image)
{
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y) {
        // Rows are fetched one at a time because they are padded to a multiple of 4 bytes: a row
        // of 550 pixels takes 552. Writing through scanLine() detaches the image, so the caller's
        // picture stays as it was.
        uchar *line = gray.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            line[x] = line[x] < 128 ? 0 : 255;
    }
    return gray;
}

// Compares a printed job with its kept picture. A picture that is missing fails the test unless
// the pictures are being written anew.
void expectLooksLike(const QImage &printed, const QString &name)
{
    // A fatal assertion leaves only this helper, not the test that called it, so the remaining
    // pictures of that test are still compared.
    ASSERT_FALSE(printed.isNull()) << name.toStdString();
    const QString path = kGoldenDir + QLatin1Char('/') + name + QStringLiteral(".png");
    const QImage actual = blackAndWhite(printed);
    // Being set is enough, whatever the value: BREVANE_UPDATE_GOLDEN=0 writes the pictures too.
    // Nothing is compared in such a run.
    if (qEnvironmentVariableIsSet("BREVANE_UPDATE_GOLDEN")) {
        // Saving an image does not create missing folders, so the folder is made first.
        QDir().mkpath(kGoldenDir);
        ASSERT_TRUE(actual.save(path)) << path.toStdString();
        return;
    }
    // A file that is missing or cannot be read gives a null image, which the next assertion
    // reports.
    const QImage golden = blackAndWhite(QImage(path));
    ASSERT_FALSE(golden.isNull()) << "no kept picture " << path.toStdString();
    const QString seen = QDir::temp().filePath(QStringLiteral("brevane-") + name + ".png");
    // The sizes must agree before the loop below, which walks both images with the width and
    // height of the printed one and would otherwise read outside a smaller stored picture. The
    // text after << is evaluated only when the assertion fails, so the printed picture is saved
    // just then; the comma expression saves it and yields its path.
    ASSERT_EQ(actual.size(), golden.size()) << name.toStdString() << ": printed picture kept in "
                                            << (actual.save(seen), seen.toStdString());
    qint64 differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const uchar *a = actual.constScanLine(y);
        const uchar *g = golden.constScanLine(y);
        for (int x = 0; x < actual.width(); ++x)
            differing += a[x] != g[x];
    }
    // The limit is inclusive: 24 differing pixels pass and 25 fail.
    EXPECT_LE(differing, kTolerance)
        << name.toStdString() << ": " << differing << " pixels differ; printed picture kept in "
        << (actual.save(seen), seen.toStdString());
}

Pos restaurantPos()
{
    // The opening cash of 800000 is also what the counted notes in the slip test add up to, and
    // the starting point of the drawer sum in the day report. Keep them in step.
    return Pos::fromJson(Json::parse(R"({
      "pos_no": "01", "store_id": "ST01", "primary_pos_no": "01",
      "store_name": "Brevane Demo Bistro", "store_short_name": "Demo Bistro",
      "store_phone": "028 3822 0000", "open_date": "20260116", "open_cash": 800000,
      "currency": {"origin_currency_value": 1,
                   "origin": {"code": "VND", "decimal_digit": 0, "unit": "đ"},
                   "destination_currency_value": 1, "destination": null,
                   "stdate": "20260101", "eddate": "20261231"}})"));
}

User cashier()
{
    return User::fromJson(Json{
        {"code", "S03"}, {"name", "Le Thi Hoa"}, {"display_name", "Hoa"}, {"authority", "50"}});
}

// The total is derived here, not passed in: a value of 100000 with quantity 3 gives 300000. The
// name is read as UTF-8, so it may hold accented letters, while the type is read as Latin-1.
CashInOut cash(const char *type, const char *name, double value, qint64 quantity)
{
    CashInOut line;
    line.paymentType = QString::fromLatin1(type);
    line.paymentName = QString::fromUtf8(name);
    line.paymentValue = value;
    line.quantity = quantity;
    line.totalAmountByPrice = value * double(quantity);
    return line;
}

// A day of a small restaurant: every section of the report holds something, and each kind of
// deleted data is there, a line with toppings on two levels included.
SettleReport dayReport()
{
    // The figures agree with each other, so keep them so when editing. Subtotal 550000 less the
    // discount of 33000 is the total of 517000, which is also credit 297000 plus cash 220000; tips
    // of 25000 make 542000. The drawer should hold 800000 opening cash + 230000 + 200000 in -
    // 70000 out = 1160000; the counted notes make 1150000, hence the difference of 10000. The
    // deleted line is 65000 plus its topping of 10000, 75000 together.
    return SettleReport::fromJson(Json::parse(R"({
      "guest": 5, "group": 2, "settle_number": "12", "average_sales": 100000, "menu_count": 7,
      "net_sales": 500000, "subtotal": 550000, "service_charge": 0, "total_tax_exclude": 0,
      "total": 517000, "total_with_tip": 542000, "total_vat": 50000, "cash_payment_count": 1,
      "cash_payment": 230000, "cash_amount": 220000, "others": 0, "credittip": 15000,
      "cashtip": 10000, "tip_total": 25000, "drawer_must_have": 1160000,
      "cash_on_hand": 1150000, "difference": 10000, "tomorrow_open_cash": 500000,
      "bank_deposit": 635000,
      "payment_list": [
        {"payment_type": "Discount", "quantity": 1, "total_amount": 33000, "items": [
          {"quantity": 1, "total_amount": 33000, "payment_type": "Discount",
           "payment_code": "D1", "payment_name": "Staff 10%", "payment_value": 10,
           "value_type": "percent"}]},
        {"payment_type": "Credit", "quantity": 1, "total_amount": 297000, "items": [
          {"quantity": 1, "total_amount": 297000, "payment_type": "Credit",
           "payment_code": "V1", "payment_name": "Visa", "payment_value": 0,
           "value_type": "money"}]},
        {"payment_type": "CashIn", "quantity": 1, "total_amount": 200000, "items": []},
        {"payment_type": "CashOut", "quantity": 2, "total_amount": 70000, "items": []},
        {"payment_type": "Cash", "quantity": 8, "total_amount": 1150000, "items": [
          {"quantity": 2, "total_amount": 1000000, "payment_type": "Cash",
           "payment_code": "C500K", "payment_name": "500,000", "payment_value": 500000,
           "value_type": "money"},
          {"quantity": 1, "total_amount": 100000, "payment_type": "Cash",
           "payment_code": "C100K", "payment_name": "100,000", "payment_value": 100000,
           "value_type": "money"},
          {"quantity": 5, "total_amount": 50000, "payment_type": "Cash",
           "payment_code": "C10K", "payment_name": "10,000", "payment_value": 10000,
           "value_type": "money"}]}
      ],
      "shift_work": [
        {"time_name": "Lunch", "quantity": 1, "total_amount": 220000},
        {"time_name": "Dinner", "quantity": 1, "total_amount": 297000}],
      "table_types": [
        {"table_type_string": "Hall", "quantity": 2, "guest": 5, "total_amount": 517000,
         "average_sales": 103400}],
      "categories": [
        {"category_name": "Noodles", "quantity": 4, "total_amount": 260000},
        {"category_name": "Drinks", "quantity": 3, "total_amount": 90000}],
      "classes": [{"class_name": "Food", "quantity": 7, "total_amount": 350000}],
      "deleted_order_list": {"quantity": 1, "total_amount": 65000, "items": [
        {"deleted_at": "2026-01-16 12:00", "staff_name": "Mai", "sub_total_amount": 65000,
         "reason": "Wrong table", "order_sequence": 42}]},
      "deleted_order_item_list": {"quantity": 1, "total_amount": 75000, "items": [
        {"deleted_at": "2026-01-16 12:30", "staff_name": "Long", "sub_total_amount": 65000,
         "reason": "Served cold", "order_sequence": 43, "menu_name": "Beef pho",
         "sub_quantity": 1, "toppings": [
           {"deleted_at": "", "staff_name": "", "sub_total_amount": 10000, "reason": "",
            "order_sequence": 43, "menu_name": "Large bowl", "sub_quantity": 1,
            "has_level_2": true, "toppings": [
              {"deleted_at": "", "staff_name": "", "sub_total_amount": 0, "reason": "",
               "order_sequence": 43, "menu_name": "Extra herbs", "sub_quantity": 1}]}]}]},
      "deleted_receipt_list": {"quantity": 1, "total_amount": 120000, "items": [
        {"deleted_at": "2026-01-16 20:10", "staff_name": "Hoa", "sub_total_amount": 120000,
         "reason": "Paid twice", "receipt_number": 7}]},
      "tax_list": [{"tax_name": "VAT 10%", "tax_value": 50000, "total_price": 550000}]
    })"));
}

class PrintoutImagesTest : public ::testing::Test
{
protected:
    // Prints one document and returns the picture of the job it caused. It suits documents that
    // give a single job. The checks inside are non-fatal because a fatal assertion can only be
    // used in a function that returns void.
    QImage printOne(std::unique_ptr<QWidget> document)
    {
        // Counted before printing: the simulator keeps earlier jobs of the same test, so with 2
        // jobs present the new one is at index 2.
        const int before = int(terminal.printer.jobs().size());
        EXPECT_TRUE(
            awaitTask(DocumentPrinter::print(std::move(document), PrinterUtil::getPrinterInfo())));
        EXPECT_TRUE(terminal.printer.waitForJobs(before + 1));
        // value() returns a default job when the index is out of range, so a job that failed to
        // arrive does not cause a read past the end of the list.
        return terminal.printer.jobs().value(before).image();
    }

    ShiftTerminal terminal;
    // The clock stands at a fixed moment on the open date of restaurantPos(), so what a printout
    // takes from it is the same in each run.
    ManualClock clock{QDateTime(QDate(2026, 1, 16), QTime(22, 30))};
};

TEST_F(PrintoutImagesTest, OpeningAndCashSlips)
{
    // One note of 500000 and three of 100000 make 800000, the opening cash of the POS. The same
    // count is printed on both the opening slip and the check slip.
    const QList<CashInOut> counted{cash("Cash", "500,000", 500000, 1),
                                   cash("Cash", "100,000", 100000, 3)};
    expectLooksLike(printOne(std::make_unique<OpenPosContent>(restaurantPos(), cashier(), counted)),
                    QStringLiteral("open_pos"));
    expectLooksLike(
        printOne(std::make_unique<CashInOutPrintCheckContent>(restaurantPos(), counted)),
        QStringLiteral("cash_count_check"));
    // One payment in of 200000 and two out, 45000 + 25000 = 70000, the same movements the day
    // report lists as CashIn and CashOut.
    const QList<CashInOut> moves{cash("CashIn", "Change float", 200000, 1),
                                 cash("CashOut", "Ice delivery", 45000, 1),
                                 cash("CashOut", "Tips paid out", 25000, 1)};
    expectLooksLike(printOne(std::make_unique<CashInOutContent>(restaurantPos(), cashier(), moves)),
                    QStringLiteral("cash_in_out"));
}

TEST_F(PrintoutImagesTest, SettlementReportAndDeletedDataSlip)
{
    // One call gives two jobs here, so printOne(), which returns a single picture, does not fit. A
    // failed print ends the test before it waits for jobs.
    ASSERT_TRUE(awaitTask(SettleReportPrinter::print(restaurantPos(), cashier(), dayReport(),
                                                     PrinterUtil::getPrinterInfo())));
    ASSERT_TRUE(terminal.printer.waitForJobs(2));
    const auto jobs = terminal.printer.jobs();
    // The wait above is for the two jobs to arrive; this pins the exact number and keeps the
    // indexing below in range.
    ASSERT_EQ(jobs.size(), 2) << "the report and its deleted-data slip are two jobs";
    // Both jobs must end with their own cut, so that the report and the slip come out as separate
    // pieces of paper.
    EXPECT_TRUE(jobs[0].isCut());
    EXPECT_TRUE(jobs[1].isCut());
    // The order is part of the check: the report is printed first and the deleted data after it.
    expectLooksLike(jobs[0].image(), QStringLiteral("settlement_report"));
    expectLooksLike(jobs[1].image(), QStringLiteral("settle_deleted_data"));
}

} // namespace
