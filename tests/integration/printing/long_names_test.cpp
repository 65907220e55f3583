// A line's name on paper as the screens show it: a few lines at most, ending in "…" where it was
// cut, with the tax rate beside its first line, on every document that lists lines, built in or
// laid out from the store's template, however long the name a reply carried.

#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/domain/receipt/receipt.h"
#include "app/printing/document_printer.h"
#include "app/printing/document_renderer.h"
#include "app/printing/documents/check_bill_content.h"
#include "app/printing/documents/delete_order_content.h"
#include "app/printing/documents/deleted_receipt_content.h"
#include "app/printing/documents/print_check_content.h"
#include "app/printing/documents/reprint_content.h"
#include "app/printing/documents/sales_receipt_content.h"
#include "app/printing/printer_util.h"
#include "app/printing/receipt_config.h"
#include "app/ui_kit/text_element.h"
#include "tests/support/huge_name.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_env.h"
#include "tests/unit/domain_money/money_fixtures.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using namespace brevane;
using namespace brevane::test;

namespace long_names {

// The ellipsis is one character, not three dots, and a cut name has to end in it.
const QChar kEllipsis(0x2026);

// The currency has no decimal digits and an exchange value of 1, so the amounts in these documents
// are whole numbers without conversion.
Pos paperPos()
{
    return Pos::fromJson(Json::parse(R"({
      "pos_no": "01", "store_id": "ST01", "primary_pos_no": "01",
      "store_name": "Brevane Demo Bistro", "open_date": "20260116",
      "currency": {"origin_currency_value": 1,
                   "origin": {"code": "VND", "decimal_digit": 0, "unit": "đ"},
                   "destination_currency_value": 1, "destination": null,
                   "stdate": "20260101", "eddate": "20261231"}})"));
}

User paperCashier()
{
    return User::fromJson(Json{
        {"code", "S03"}, {"name", "Le Thi Hoa"}, {"display_name", "Hoa"}, {"authority", "50"}});
}

// A sent line of 60,000 at 10 % under `name`.
Order orderNamed(const QString &name)
{
    OrderItem line = makeLine({.price = 60000});
    // The name is set on the line and on its product, so a document shows it whichever of the two
    // it reads. The line also counts as already sent.
    line.menuName = name;
    line.product->name = name;
    line.isNew = false;
    Order order = makeOrder({line});
    order.tableName = QStringLiteral("Hall 5");
    order.guest = 2;
    order.orderCode = Json(16);
    // The totals are written by hand to match the single line of 60,000. Change the price and
    // these must follow.
    order.billTotalPrice = 60000;
    order.totalAmount = 60000;
    return order;
}

// A stored receipt of the same line.
Receipt receiptNamed(const QString &name)
{
    // Mirrors the line of orderNamed() in price, quantity and 10 % tax, so that documents built
    // from a stored receipt and from an order can be held to the same limits.
    ReceiptMainItem line;
    line.menuCode = QStringLiteral("F102");
    line.menuName = name;
    line.quantity = 1;
    line.price = 60000;
    line.totalPrice = 60000;
    line.taxCode = QStringLiteral("10");
    line.taxValue = 10;
    Receipt receipt;
    receipt.storeCode = QStringLiteral("ST01");
    receipt.checkNumber = 7;
    receipt.receiptNumber = 7;
    receipt.orderSequence = 16;
    receipt.tableName = QStringLiteral("Hall 5");
    receipt.guest = 2;
    receipt.subtotal = 60000;
    receipt.totalAmount = 60000;
    receipt.billTotalPriceExcludePromotionsAndIncludeTax = 60000;
    receipt.timePayment = QDateTime(QDate(2026, 1, 16), QTime(12, 30));
    receipt.items = {line};
    return receipt;
}

// One document to test: how to build it for a given line name, and whether the fixture should load
// the store template first. The flag has no effect on build itself, only on the settings in force
// when it runs.
struct Paper
{
    const char *name;
    std::function<std::unique_ptr<QWidget>(const QString &lineName)> build;
    // Laid out from the store's JSON template (IS_USE_TEMPLATE) in place of the built-in rows.
    bool fromTemplate = false;
};

// A store's template of a document's lines: the rate beside the name, then the translated name
// and the amounts, each line's values filled in from the document's line list.
QList<Json> linesTemplate()
{
    // The percent sign follows the filled-in value, so a rate of 10 gives the text "10%", which
    // the test searches for. The name is confined to a width of 35, so a long one has to wrap.
    return {Json::parse(R"json({"type": "list", "key": "orderList", "value": {"type": "column",
      "values": [
        {"type": "row", "values": [
          {"type": "text", "value": "{{:taxValue}}%", "width": 4, "text_align": "right"},
          {"type": "text", "value": "{{:name}}", "width": 35, "text_align": "left"}]},
        {"type": "text", "value": "({{:translate}})", "width": 35, "text_align": "left"},
        {"type": "text", "value": "{{:quantity}} x {{:price}} = {{:totalPrice}}", "width": 40}]}})json")};
}

// GoogleTest finds this by its name and argument type and uses it to show the parameter. Without
// it the raw bytes of the struct would be printed.
void PrintTo(const Paper &p, std::ostream *os)
{
    *os << p.name;
}

// A function of its own because two entries of the table use it, once with the built-in rows and
// once with the template.
std::unique_ptr<QWidget> receiptPaper(const QString &lineName)
{
    return PrintReceiptContent(paperPos(), orderNamed(lineName), std::nullopt, paperCashier(), 7,
                               std::nullopt)
        .build();
}

std::unique_ptr<QWidget> reprintPaper(const QString &lineName)
{
    return RePrintContent(receiptNamed(lineName), paperPos(), QStringLiteral("2"),
                          QStringLiteral("Hall 5"))
        .build();
}

// Each name becomes the end of a test's name, so it must be unique and hold only letters and
// digits. A new document that lists lines needs only an entry here to be held to the same limits.
const Paper kPapers[] = {
    {"Receipt", receiptPaper},
    {"Check",
     [](const QString &n) {
         return PrintCheckContent(orderNamed(n), paperPos(), paperCashier(), QStringLiteral("2"),
                                  QStringLiteral("Hall 5"), {})
             .build();
     }},
    {"Bill",
     [](const QString &n) {
         return CheckBillContent(orderNamed(n), paperPos(), paperCashier(), 7).build();
     }},
    {"Reprint", reprintPaper},
    {"DeletedReceipt",
     [](const QString &n) { return DeletedReceiptContent(paperPos(), receiptNamed(n)).build(); }},
    {"DeletedOrder",
     [](const QString &n) {
         return DeleteOrderContent(paperPos(), paperCashier(), orderNamed(n)).build();
     }},
    {"ReceiptTemplate", receiptPaper, true},
    {"ReprintTemplate", reprintPaper, true},
};

// Runs once per document of kPapers. The constructor points the settings at a simulated printer
// and loads the template if the entry asks for it. printedRows() then measures real print jobs,
// while the test body also inspects the widgets directly.
class LongNamesOnPaper : public ::testing::TestWithParam<Paper>
{
protected:
    LongNamesOnPaper()
    {
        settings.config([](FileReader::Settings &s) {
            s.dateFormat = QStringLiteral("yyyy/MM/dd");
            s.mainCurrency = QStringLiteral("VND");
        });
        ReceiptConfig::reset();
        // The printer must be running before its address is copied into the receipt settings
        // below.
        EXPECT_TRUE(printer.start());
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.printerType = QStringLiteral("0");
            s.printerInfo = printer.address();
            if (GetParam().fromTemplate) {
                s.isUseTemplate = true;
                // Every template slot gets the same layout, so an entry need not say which slot
                // its document reads.
                for (QList<Json> *lines :
                     {&s.receiptTemplate, &s.printCheckTemplate, &s.checkBillTemplate,
                      &s.reprintTemplate, &s.deleteReceiptTemplate, &s.deleteOrderTemplate})
                    *lines = linesTemplate();
            }
        });
        // The locale override and the language live outside the fixture, so they outlast it unless
        // reset. The destructor clears the override for the tests that follow.
        Pipe::setLocaleOverride(QStringLiteral("en_US"));
        Translator::instance().setLanguage(QStringLiteral("en"));
    }
    ~LongNamesOnPaper() override { Pipe::setLocaleOverride(QString()); }

    // The height in dots of the paper the printer took for the document.
    int printedRows(const QString &lineName, const QString &shotName)
    {
        // Earlier documents of the same test stay in the job list, so the new job is the one at
        // this index.
        const int before = int(printer.jobs().size());
        EXPECT_TRUE(awaitTask(
            DocumentPrinter::print(GetParam().build(lineName), PrinterUtil::getPrinterInfo()),
            30000));
        EXPECT_TRUE(printer.waitForJobs(before + 1, 30000));
        // value() gives an empty job when the index is missing, so a failed print ends in a failed
        // check and not in an access out of range.
        const QImage printed = printer.jobs().value(before).image();
        // With the variable set, each picture is saved under the document's name and the shot's
        // name, for looking at by eye.
        if (const QString dir = qEnvironmentVariable("BREVANE_SHOTS_DIR"); !dir.isEmpty()) {
            QDir().mkpath(dir + QStringLiteral("/long_names"));
            printed.save(dir + QStringLiteral("/long_names/") + QLatin1String(GetParam().name) +
                         QLatin1Char('_') + shotName + QStringLiteral(".png"));
        }
        return printed.height();
    }

    // Members are destroyed in reverse order, so the printer goes first and the settings are
    // restored last.
    ScopedSettings settings;
    TempAppEnv env;
    PrinterSimulator printer;
};

// Checks the limit twice: on paper, by the height of the printed image, and in the layout, by the
// lines the name element shows. The first covers the whole print path, and the second shows where
// the name was cut and where the rate stands.
TEST_P(LongNamesOnPaper, ANameTakesAFewLinesEndingInAnEllipsisWithItsTaxRateOnTheFirst)
{
    // The height of one line of text in dots, the same unit as the printed height, so the limit
    // below follows the font and is not a fixed number.
    const int line = PrinterUtil::createText(QStringLiteral("x"))->linePixelHeight();
    // The phrase has 35 characters with its final space, so 58 of them make 2030, cut to exactly
    // 2000.
    const QString longName =
        QStringLiteral("Grilled pork vermicelli with herbs ").repeated(58).left(2000);
    const QString hugeName = QString::fromStdString(test::hugeName());
    // The same document with a name that fits on one line. All else being equal, the difference in
    // height is due to the name alone.
    const int shortRows = printedRows(QStringLiteral("Chicken pho"), QStringLiteral("short"));
    ASSERT_GT(shortRows, 0);
    // At most two more lines than a name of one line.
    for (const auto &[name, text] : {std::pair{"2000", longName}, std::pair{"huge", hugeName}}) {
        SCOPED_TRACE(name);
        const int rows = printedRows(text, QString::fromLatin1(name));
        EXPECT_GT(rows, shortRows) << "the name wraps";
        EXPECT_LE(rows, shortRows + 2 * line) << "a 1-line name: " << shortRows << " rows";
    }

    // Laid out: three lines ending in the ellipsis, the rate at the height of the first.
    std::unique_ptr<QWidget> document = GetParam().build(longName);
    // The plain pointer is taken before the document is moved into the renderer, because the
    // unique_ptr is empty afterwards. It is used only while the renderer is alive.
    QWidget *root = document.get();
    const DocumentRenderer laidOut(std::move(document));
    TextElement *nameText = nullptr;
    TextElement *rate = nullptr;
    // The name is found by a part of its text, since the element may hold a shortened form. For
    // the rate the first "10%" is kept, and later texts that read the same are passed over.
    for (TextElement *text : root->findChildren<TextElement *>()) {
        if (text->text().contains(QStringLiteral("Grilled pork")))
            nameText = text;
        else if (text->text() == QStringLiteral("10%") && !rate)
            rate = text;
    }
    ASSERT_NE(nameText, nullptr);
    ASSERT_NE(rate, nullptr);
    const QStringList shown = nameText->visibleLines();
    // Three lines match the limit on paper: the first plus at most two more.
    ASSERT_EQ(shown.size(), 3) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.last().endsWith(kEllipsis)) << shown.last().toStdString();
    // The two elements may have different parents, so both positions are mapped to the root before
    // their heights are compared.
    EXPECT_EQ(rate->mapTo(root, QPoint()).y(), nameText->mapTo(root, QPoint()).y());
}

INSTANTIATE_TEST_SUITE_P(Documents, LongNamesOnPaper, ::testing::ValuesIn(kPapers),
                         [](const ::testing::TestParamInfo<Paper> &info) {
                             // Uses the document's name in place of a running number, so a failing
                             // test ends in, for example, "/Reprint" and not "/3".
                             return std::string(info.param.name);
                         });

} // namespace long_names
