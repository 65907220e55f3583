/*
 * Checks the printed sales documents in three ways: as pictures received by a simulated printer,
 * as the values handed to the templates, and as text lines read back from the built-in rows. The
 * fixture class pins locale, language, clock and receipt settings and holds one computed order
 * that the tests share. Picture tests go through SalesDocuments and the simulator; the others call
 * the content classes directly, and only the faulty-template test among them tries to print. The
 * later tests fix single rules: tips, vouchers, options, merged lines, deleted slips, missing or
 * broken exchange rates, and a reprint that matches the first receipt.
 */
#include "document_checks.h"
#include "document_fixture.h"

#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/printing/documents/check_bill_content.h"
#include "app/printing/documents/delete_order_content.h"
#include "app/printing/documents/deleted_receipt_content.h"
#include "app/printing/documents/print_check_content.h"
#include "app/printing/documents/reprint_content.h"
#include "app/printing/documents/sales_documents.h"
#include "app/printing/documents/sales_receipt_content.h"
#include "app/printing/qr_code_widget.h"
#include "app/printing/receipt_config.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace brevane;
using namespace brevane::test;

namespace {

// Reads a JSON array from the compiled-in resources and returns its elements in file order. An
// asset that cannot be opened throws instead of giving an empty list, so a wrong file name fails
// the test at once rather than printing a document with no elements.
QList<Json> assetTemplate(const char *file)
{
    QFile f(QStringLiteral(":/assets/") + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing asset ") + file);
    QList<Json> elements;
    for (const Json &element : Json::parse(f.readAll().toStdString()))
        elements.append(element);
    return elements;
}

// GoogleTest builds a new object of this class for each test, so a setting or order changed by one
// test starts afresh in the next. The members are initialised before the constructor body runs,
// which means the order is already computed when the locale and receipt settings are put in place.
class DocumentsTest : public ::testing::Test
{
protected:
    DocumentsTest()
    {
        // The expected texts are written with a point for decimals and a comma for thousands, as
        // in "51.71" and "1,500", so the locale must not come from the machine that runs the
        // tests.
        Pipe::setLocaleOverride(QStringLiteral("en_US"));
        Translator::instance().setLanguage(QStringLiteral("en"));
        ReceiptConfig::reset();
        // All six templates are loaded here for every test, so a test that wants the template form
        // has only to switch isUseTemplate on. The two footers differ on purpose: the texts for a
        // receipt and for a print check can be told apart in the output.
        overrides.receipt([&](ReceiptConfig::Settings &s) {
            s.isShowCurrency = true;
            s.dateTimeFormat = QStringLiteral("dd/MM/yyyy h:mm a");
            s.contentFooter = {QStringLiteral("Thank you for dining with us!"),
                               QStringLiteral("Please keep this receipt.")};
            s.contentFooterPrintCheck = {QStringLiteral("This is not a receipt."),
                                         QStringLiteral("Please pay at the cashier.")};
            s.receiptTemplate = assetTemplate("receipt_template.json");
            s.printCheckTemplate = assetTemplate("print_check_template.json");
            s.checkBillTemplate = assetTemplate("check_bill_template.json");
            s.reprintTemplate = assetTemplate("reprint_template.json");
            s.deleteReceiptTemplate = assetTemplate("delete_receipt_template.json");
            s.deleteOrderTemplate = assetTemplate("delete_order_template.json");
        });
    }
    // The locale override is set through a static call and would outlive this object, so it is
    // taken back here; otherwise later tests in the same process would run under en_US as well.
    ~DocumentsTest() override { Pipe::setLocaleOverride(QString()); }
    // The printer is started here and not in the constructor because ASSERT_TRUE needs a function
    // returning void. When the start fails, GoogleTest skips the test body, so no test prints to
    // an address that does not exist.
    void SetUp() override { ASSERT_TRUE(printer.start()); }

    // Asks the simulator for its address at each call, so it is meant for use after SetUp has
    // started the printer.
    PrinterSettings settings() const { return {QStringLiteral("0"), printer.address()}; }

    // Prints through the simulator and gives back the one job's picture.
    QImage printed(const std::function<QCoro::Task<bool>(PrinterSettings)> &print)
    {
        // Forgets the jobs of earlier calls; the check for exactly one job below would otherwise
        // fail from the second document on.
        printer.clear();
        EXPECT_TRUE(awaitTask(print(settings())));
        EXPECT_TRUE(printer.waitForJobs(1));
        const QList<PrinterJob> jobs = printer.jobs();
        // Waiting for one job does not rule out a second, so the count is checked again. With any
        // other count the result is a null image, whose width is 0, and the width check of the
        // caller then ends the test before a picture is compared.
        if (jobs.size() != 1)
            return {};
        EXPECT_TRUE(jobs.front().isCut());
        EXPECT_TRUE(jobs.front().problems.isEmpty());
        return jobs.front().image();
    }

    ScopedSettings overrides;
    TempAppEnv env;
    // The fixed time has to agree with printTime below: 15 January 2026, 12:40, in the format set
    // by the constructor, reads "15/01/2026 12:40 PM". Built-in rows take no time argument, so the
    // reprint test compares what they print with that text.
    ManualClock clock{QDateTime(QDate(2026, 1, 15), QTime(12, 40))};
    RecordingNotifier notifier;
    PrinterSimulator printer;
    const Pos pos = bistroPos();
    const User user = waiter();
    // Const, so that no test can alter the order the goldens rest on. A test that needs other
    // values calls paidOrder() for a copy of its own, as the card tip test does.
    const Order order = paidOrder();
    const QString printTime = QStringLiteral("15/01/2026 12:40 PM");
};

} // namespace

TEST_F(DocumentsTest, FixtureOrderIsComputedByTheMoneyEngine)
{
    // Sanity of what every golden rests on: both tax rates, the discounts, the service charge,
    // the tips and the change come from the engine.
    ASSERT_EQ(order.taxList.size(), 2);
    // The 10% rate comes first and the 8% rate second; the pizza, ahead of the lemonades in the
    // order, carries the 10%.
    EXPECT_EQ(order.taxList[0].first, QStringLiteral("10"));
    EXPECT_EQ(order.taxList[1].first, QStringLiteral("8"));
    EXPECT_GT(order.totalServiceCharge, 0);
    EXPECT_GT(order.totalItemDiscValue(), 0);
    // Fatal, because the next line takes the first element, which an empty list does not have.
    ASSERT_FALSE(order.discountBillPromotions().isEmpty());
    EXPECT_GT(order.discountBillPromotions().first()->applyValueInclude, 0);
    // Vouchers of 10.00, a card payment of 20.00 and 50.00 in cash make 80.00, well above the
    // total of 51.71 expected further down, so some change has to be left.
    EXPECT_GT(order.change, 0);
    EXPECT_EQ(order.cashTip, 2);
    EXPECT_EQ(order.creditTip, 3);
}

// Every document of the fixture order, by name, printed through the simulator.
using PrintCall = std::function<QCoro::Task<bool>(PrinterSettings)>;

// Prints seven documents in two forms, fourteen pictures in all, and compares each with a stored
// one. Any change of layout, font or value shows up here, while the next test tells whether the
// values themselves moved.
TEST_F(DocumentsTest, EveryDocumentMatchesItsGoldenPictureInBothForms)
{
    const Receipt receipt = storedReceipt(order);
    const Receipt deleted = storedReceipt(order, true);
    // The lambdas capture the receipts by reference and are not coroutines themselves: they hand
    // back the task that SalesDocuments returns. printed() awaits that task while both receipts
    // are still in scope.
    const std::vector<std::pair<const char *, PrintCall>> documents{
        {"sales_receipt",
         [&](PrinterSettings p) {
             return SalesDocuments::printSalesReceipt(pos, order, QStringLiteral("COPY"), user,
                                                      1234, kQrString, p);
         }},
        {"reprint",
         [&](PrinterSettings p) { return SalesDocuments::printReprint(receipt, pos, p); }},
        {"reprint_deleted",
         [&](PrinterSettings p) { return SalesDocuments::printReprint(deleted, pos, p); }},
        {"deleted_receipt",
         [&](PrinterSettings p) { return SalesDocuments::printDeletedReceipt(pos, deleted, p); }},
        {"check_bill",
         [&](PrinterSettings p) {
             return SalesDocuments::printCheckBill(order, pos, user, 1234, p);
         }},
        {"print_check",
         [&](PrinterSettings p) { return SalesDocuments::printCheck(order, pos, user, {}, p); }},
        {"deleted_order",
         [&](PrinterSettings p) { return SalesDocuments::printDeletedOrder(pos, user, order, p); }},
    };
    // The built-in form goes first, then the same calls run again with the templates switched on.
    // Only the setting changes between the passes, so the list of documents needs no second
    // version.
    for (const bool useTemplate : {false, true}) {
        overrides.receipt([&](ReceiptConfig::Settings &s) { s.isUseTemplate = useTemplate; });
        for (const auto &[name, print] : documents) {
            // Gives "reprint" for the built-in form and "reprint_template" for the template form,
            // so the two never share a golden file.
            const QString golden =
                QString::fromLatin1(name) + (useTemplate ? QStringLiteral("_template") : QString());
            SCOPED_TRACE(golden.toStdString());
            // A byte holds eight dots: 550 / 8 = 68.75, rounded up to 69 bytes, and 69 * 8 = 552.
            // The last two dots of each row are padding.
            const QImage image = printed(print);
            // 550 dots, sent as 69 bytes a row.
            ASSERT_EQ(image.width(), 552);
            expectMatchesGoldenImage(image, golden);
        }
    }
    // Checked once after all the prints, so an alert raised by any of the fourteen fails the test
    // even when its picture matched.
    EXPECT_TRUE(notifier.alerts().isEmpty());
}

// Compares the parameters as JSON without printing, so a difference points to a named value
// instead of a changed picture. Where a method takes the print time it gets the fixed text, which
// keeps the goldens the same on every day.
TEST_F(DocumentsTest, EveryTemplateGetsItsGoldenValues)
{
    const Receipt receipt = storedReceipt(order);
    expectMatchesGoldenJson(
        PrintReceiptContent(pos, order, QStringLiteral("COPY"), user, 1234, kQrString).params(),
        QStringLiteral("sales_receipt_params"));
    // "4" and "A12" repeat the guests and the table of the fixture order; they are passed
    // separately from the stored receipt here.
    expectMatchesGoldenJson(RePrintContent(receipt, pos, QStringLiteral("4"), QStringLiteral("A12"))
                                .parseParamsToRePrintReceipt(printTime),
                            QStringLiteral("reprint_params"));
    expectMatchesGoldenJson(
        DeletedReceiptContent(pos, storedReceipt(order, true)).parseParamsToDeleteReceipt(),
        QStringLiteral("deleted_receipt_params"));
    expectMatchesGoldenJson(
        CheckBillContent(order, pos, user, 1234).parseParamsToPrintCheck(printTime),
        QStringLiteral("check_bill_params"));
    expectMatchesGoldenJson(
        PrintCheckContent(order, pos, user, QStringLiteral("4"), QStringLiteral("A12"))
            .parseParamsToPrintCheck(printTime),
        QStringLiteral("print_check_params"));
    expectMatchesGoldenJson(DeleteOrderContent(pos, user, order).params(printTime),
                            QStringLiteral("deleted_order_params"));
}

// ---- Behaviour ----

namespace {

// Looks the text up in the translations, so the expected rows follow a reworded label instead of
// holding a second copy of it.
QString label(const char *name)
{
    return tr(QStringLiteral("printTemplate.settleReport.") + QLatin1String(name));
}

// Lays the rows out as a widget and reads its text back, one string per printed line with the
// cells joined by "|", as in "Gift voucher|$10.00". No printer is involved. The rows are moved
// into the column, so callers pass a fresh builtInRows() each time.
QStringList lines(PrintRows rows)
{
    return printedLines(PrinterUtil::createColumn(std::move(rows)));
}

// The QR codes of a document (the code widget carries no meta-object of its own).
int qrCodes(const QWidget &document)
{
    int count = 0;
    // Looks through the children at every depth, but not at the document widget itself. Each child
    // that is a code widget adds one, since true counts as 1.
    for (QWidget *child : document.findChildren<QWidget *>())
        count += dynamic_cast<QrCodeWidget *>(child) != nullptr;
    return count;
}

// Flattens option entries to "name=total" in list order, so one comparison covers names, prices,
// order and left-out entries. Marks such as ">>" belong to the name and stay in the text.
QStringList names(const Json &list)
{
    QStringList out;
    for (const Json &entry : list)
        out << json::toQString(entry["name"]) + QStringLiteral("=") +
                   json::toQString(entry["totalPrice"]);
    return out;
}

} // namespace

TEST_F(DocumentsTest, CardTipPrintsWithoutACashTip)
{
    Order tipped = paidOrder();
    // The tips are set after the order was computed and the order is not computed again, so the
    // test looks only at how the documents show them.
    tipped.cashTip = 0;
    tipped.creditTip = 3;
    const QString cardTip = label("creditCardTip") + QStringLiteral("|$3.00");
    const QString cashTip = label("cashTip") + QStringLiteral("|");
    const QStringList receipt =
        lines(PrintReceiptContent(pos, tipped, std::nullopt, user, 7, std::nullopt).builtInRows());
    // contains() needs the whole row to be equal, amount included, whereas filter() on the next
    // line matches part of a row and so finds a cash tip row with any amount.
    EXPECT_TRUE(receipt.contains(cardTip)) << receipt.join('\n').toStdString();
    EXPECT_TRUE(receipt.filter(cashTip).isEmpty());
    const QStringList bill = lines(CheckBillContent(tipped, pos, user, 7).builtInRows());
    EXPECT_TRUE(bill.contains(cardTip)) << bill.join('\n').toStdString();

    const Json params = CheckBillContent(tipped, pos, user, 7).parseParamsToPrintCheck(printTime);
    // A tip of zero is passed to the template as null, not as "0.00". The card tip of 3.00 at 150
    // yen to the dollar becomes "450", without decimals.
    EXPECT_TRUE(params["cashTipValue"].is_null());
    EXPECT_EQ(params["creditTipValue"], "3.00");
    EXPECT_EQ(params["creditTipConvertValue"], "450");
}

TEST_F(DocumentsTest, VouchersPrintTheirValueTimesTheirQuantityOnce)
{
    // Two gift vouchers of 5.00.
    const QString row = QStringLiteral("Gift voucher|$10.00");
    EXPECT_TRUE(lines(CheckBillContent(order, pos, user, 7).builtInRows()).contains(row));
    EXPECT_TRUE(
        lines(PrintReceiptContent(pos, order, std::nullopt, user, 7, std::nullopt).builtInRows())
            .contains(row));
    for (const Json &params :
         {CheckBillContent(order, pos, user, 7).parseParamsToPrintCheck(printTime),
          PrintReceiptContent(pos, order, std::nullopt, user, 7, std::nullopt).params()}) {
        // Both vouchers share one entry that already holds the product; a second entry would show
        // the 10.00 twice. The check is fatal because the next lines index the list.
        ASSERT_EQ(params["voucherList"].size(), 1u);
        EXPECT_EQ(params["voucherList"][0]["value"], "10.00");
        EXPECT_EQ(params["voucherList"][0]["valueConvert"], "1,500");
    }
}

TEST_F(DocumentsTest, OptionItemsAppearWithTheirOwnAndTheirOptionsPrices)
{
    // Extra cheese costs 1.50 itself, for 2; the sauce costs nothing itself but its "Hot" option
    // costs 0.50; plain costs nothing at all.
    OrderItem pizza = makeDocumentLine({.name = QStringLiteral("Pizza"), .price = 10});
    ProductOption group;
    group.items = {
        makeOption({.name = QStringLiteral("Extra cheese"), .price = 1.5, .quantity = 2}),
        makeOption({.name = QStringLiteral("Sauce"),
                    .nested = {{.name = QStringLiteral("Hot"), .price = 0.5}}}),
        makeOption({.name = QStringLiteral("Plain")})};
    pizza.toppings = {group};
    Order withOptions;
    withOptions.orderCode = 9;
    withOptions.items = {pizza};
    // Has to follow the assignment of the items, since it computes the amounts of what the order
    // holds at that moment, here to 2 decimals.
    withOptions.estimatePro(2);

    // Extra cheese is 1.50 * 2 = 3.00. The sauce is 0 of its own plus 0.50 for "Hot". "Plain"
    // comes to nothing and is left out.
    const QStringList oneLevel{"Extra cheese=3.00", "Sauce=0.50"};
    const Json receiptLine =
        PrintReceiptContent(pos, withOptions, std::nullopt, user, 7, std::nullopt)
            .params()["orderList"][0];
    EXPECT_EQ(names(receiptLine["toppings"]), oneLevel);
    // The unit price stays 1.50 beside the total of 3.00; converted, that total is 3.00 * 150 =
    // 450.
    EXPECT_EQ(receiptLine["toppings"][0]["price"], "1.50");
    EXPECT_EQ(receiptLine["toppings"][0]["totalPriceConvert"], "450");
    EXPECT_EQ(names(DeleteOrderContent(pos, user, withOptions)
                        .params(printTime)["orderList"][0]["toppings"]),
              oneLevel);
    EXPECT_EQ(names(PrintCheckContent(withOptions, pos, user, "1", "A1")
                        .parseParamsToPrintCheck(printTime)["orderList"][0]["toppings"]),
              oneLevel);
    // The check bill alone also lists the options of an option, one level deeper with ">>>". The
    // 0.50 of "Hot" is already inside the 0.50 of "Sauce", so these entries must not be added up.
    EXPECT_EQ(names(CheckBillContent(withOptions, pos, user, 7)
                        .parseParamsToPrintCheck(printTime)["orderList"][0]["toppings"]),
              (QStringList{"    >>Extra cheese=3.00", "    >>Sauce=0.50", "      >>>Hot=0.50"}));
}

// One row of the merge table. The cases below fill it by position, so the order of the fields
// matters.
struct MergeCase
{
    const char *name;
    QList<qint64> quantities; // sent lines of one product, in order
    bool lastIsNew = false;
    bool zeroPrice = false;
    bool keepZeroValue = false;
    // Each text also carries the discount, as in "3=9.00 off -2.00". An empty list means that
    // nothing is printed for the product.
    QStringList expected; // "quantity=total" per entry
};

// DocumentsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class PrintCheckMerge : public DocumentsTest, public ::testing::WithParamInterface<MergeCase>
{
};

TEST_P(PrintCheckMerge, ListsTheSentLinesMerged)
{
    const MergeCase &c = GetParam();
    Order check;
    check.orderCode = 7;
    check.posId = QStringLiteral("02");
    for (qsizetype i = 0; i < c.quantities.size(); ++i) {
        OrderItem line = makeDocumentLine({.name = QStringLiteral("Soup"),
                                           .price = c.zeroPrice ? 0.0 : 3.0,
                                           .quantity = c.quantities[i],
                                           .isNew = c.lastIsNew && i == c.quantities.size() - 1});
        // Made inside the loop, so every line has a discount object of its own. It takes 1 off the
        // line, whatever the quantity: lines of 1 and 2 soups together get 2 off, not 3.
        line.promotions = {makePromotion(PaymentType::ItemDiscount, QStringLiteral("-1"), 1)};
        check.items.append(line);
    }
    check.estimatePro(2);
    QList<AppFeature> features;
    if (c.keepZeroValue)
        features.append(
            AppFeature{QStringLiteral("PRINT_ZERO_VALUE_ITEM"), QString(), true, false});
    const Json list =
        PrintCheckContent(check, pos, user, QStringLiteral("1"), QStringLiteral("B1"), features)
            .parseParamsToPrintCheck(printTime)["orderList"];
    QStringList entries;
    for (const Json &entry : list)
        entries << json::toQString(entry["quantity"]) + QStringLiteral("=") +
                       json::toQString(entry["totalPrice"]) + QStringLiteral(" off ") +
                       json::toQString(entry["discountItemTotalPrice"]);
    EXPECT_EQ(entries, c.expected);
    // The order's own lines and discounts are left as they were.
    for (qsizetype i = 0; i < check.items.size(); ++i)
        EXPECT_EQ(check.items[i].quantity, c.quantities[i]);
}

// The soup costs 3.00. Lines of 1 and 2 give 3 * 3.00 = 9.00 with two discounts of 1; 2 and -2
// leave quantity 0 and no entry; with 4 marked new only the first soup counts. A line worth
// nothing appears only with the feature on, and then as "0" without decimals. The case name
// becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Documents, PrintCheckMerge,
    ::testing::Values(
        MergeCase{"equal_lines_add_up", {1, 2}, false, false, false, {"3=9.00 off -2.00"}},
        MergeCase{"a_reduction_cancels_the_line", {2, -2}, false, false, false, {}},
        MergeCase{"new_lines_are_not_listed", {1, 4}, true, false, false, {"1=3.00 off -1.00"}},
        MergeCase{"lines_worth_nothing_are_left_out", {1}, false, true, false, {}},
        MergeCase{"unless_the_store_prints_them", {1}, false, true, true, {"1=0 off 0"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DocumentsTest, ReprintOfADeletedReceiptCarriesBothBannersAndNoQrCode)
{
    const RePrintContent reprint(storedReceipt(order, true), pos, QStringLiteral("4"),
                                 QStringLiteral("A12"));
    EXPECT_EQ(qrCodes(*PrinterUtil::createColumn(reprint.builtInRows())), 0);
    const QStringList printed = lines(reprint.builtInRows());
    // Guards the fixed positions read next: the reprint banner, the print time and then the
    // deleted banner, in this order.
    ASSERT_GE(printed.size(), 4);
    EXPECT_EQ(printed[0],
              PrinterUtil::bannerText(QStringLiteral(" ") + tr(QStringLiteral("action.reprint")) +
                                      QStringLiteral(" ")));
    EXPECT_EQ(printed[1], printTime);
    EXPECT_EQ(printed[2], PrinterUtil::bannerText(QStringLiteral(" ") + label("deletedSlip") +
                                                  QStringLiteral(" ")));
    EXPECT_TRUE(printed.contains(QStringLiteral("[000042]")));
    const Json params = reprint.parseParamsToRePrintReceipt(printTime);
    EXPECT_EQ(params["subTitle"], "DeletedSlip");
    EXPECT_TRUE(params["qrString"].is_null());

    // The counterpart to the deleted receipt: the same order, not deleted, does carry one code and
    // no bracketed number. This shows that the code is missing above because of the deletion and
    // not because of a setting.
    const RePrintContent kept(storedReceipt(order), pos, QStringLiteral("4"),
                              QStringLiteral("A12"));
    EXPECT_EQ(qrCodes(*PrinterUtil::createColumn(kept.builtInRows())), 1);
    EXPECT_FALSE(lines(kept.builtInRows()).contains(QStringLiteral("[000042]")));
    EXPECT_EQ(kept.parseParamsToRePrintReceipt(printTime)["qrString"], kQrString.toStdString());
}

TEST_F(DocumentsTest, DeletedReceiptSlipHasNoFooterAndNoQrCode)
{
    const DeletedReceiptContent slip(pos, storedReceipt(order, true));
    EXPECT_EQ(qrCodes(*PrinterUtil::createColumn(slip.builtInRows())), 0);
    const QStringList printed = lines(slip.builtInRows());
    for (const QString &footer : ReceiptConfig::settings()->contentFooter)
        EXPECT_FALSE(printed.contains(footer)) << footer.toStdString();
    // The bracketed order number, 42 padded to six digits, closes the slip where a footer might
    // otherwise stand.
    EXPECT_EQ(printed.last(), QStringLiteral("[000042]"));
    const Json params = slip.parseParamsToDeleteReceipt();
    // Pins the number of template values, so a key added or dropped fails here as well as in the
    // golden JSON; both need updating together.
    EXPECT_EQ(params.size(), 37u);
    EXPECT_EQ(params["orderSequence"], "000042");
}

TEST_F(DocumentsTest, WithoutASecondCurrencyConvertedAmountsHaveNoDecimals)
{
    const Pos single = bistroPos(false);
    const Json params = CheckBillContent(order, single, user, 7).parseParamsToPrintCheck(printTime);
    EXPECT_TRUE(params["destinationCurrency"].is_null());
    EXPECT_TRUE(params["destination"].is_null());
    EXPECT_EQ(params["originCurrency"], "$");
    // Converted amounts are whole numbers even though this POS has no second currency, while the
    // main amounts keep their decimals.
    EXPECT_FALSE(json::toQString(params["totalConvert"]).contains(QLatin1Char('.')));
    EXPECT_TRUE(json::toQString(params["total"]).contains(QLatin1Char('.')));

    // A rate without a main-currency value converts to nothing instead of dividing by zero.
    Pos broken = bistroPos();
    // The rate is held through a pointer, so it is copied, changed and put back as a new object
    // instead of being edited in place.
    auto rate = std::make_shared<CurrencyRate>(*broken.currency);
    rate->originCurrencyValue = 0;
    broken.currency = rate;
    const Json zero = CheckBillContent(order, broken, user, 7).parseParamsToPrintCheck(printTime);
    EXPECT_EQ(zero["exchangeRate"], "0");
    EXPECT_EQ(zero["totalConvert"], "0");
    EXPECT_EQ(zero["total"], "51.71");
}

TEST_F(DocumentsTest, AFaultyTemplatePrintsNothingAndSaysSo)
{
    overrides.receipt([&](ReceiptConfig::Settings &s) {
        s.isUseTemplate = true;
        // A font size given as a word where a size is needed makes the single element of this
        // template unusable.
        s.receiptTemplate = {Json{{"type", "text"}, {"font_size", "big"}}};
    });
    EXPECT_FALSE(awaitTask(SalesDocuments::printSalesReceipt(pos, order, std::nullopt, user, 7,
                                                             std::nullopt, settings())));
    EXPECT_EQ(notifier.alerts(), QStringList{QStringLiteral("alert:") +
                                             tr(QStringLiteral("clientError.errorPrinting"))});
    // Gives a late connection time to show up before the count is read. Zero connections means the
    // fault was met before the printer was contacted, so no half-printed slip can come out.
    pumpEvents(50);
    EXPECT_EQ(printer.connectionCount(), 0);
}

// A stored receipt lists its lines as the receipt printed at the payment did: a charged option
// under its line with ">>", not as a line of its own.
TEST_F(DocumentsTest, TheReprintListsTheLinesAsTheReceiptOfThePayment)
{
    // An option's own options are part of the price too: the croutons of the side salad, and the
    // hot flavour of a sauce that costs nothing itself.
    OrderItem pizza = makeDocumentLine({.name = QStringLiteral("Pizza"), .price = 10});
    ProductOption group;
    // Worked out, the cheese adds 1.50 * 2 = 3.00, the salad 2 + 0.75 = 2.75 and the sauce 0 +
    // 0.50 = 0.50.
    group.items = {
        makeOption({.name = QStringLiteral("Extra cheese"), .price = 1.5, .quantity = 2}),
        makeOption({.name = QStringLiteral("Side salad"),
                    .price = 2,
                    .nested = {{.name = QStringLiteral("Croutons"), .price = 0.75}}}),
        makeOption({.name = QStringLiteral("Sauce"),
                    .nested = {{.name = QStringLiteral("Hot"), .price = 0.5}}})};
    pizza.toppings = {group};
    // The same as a sent line holds them: topping lines, the croutons a topping line of the salad.
    OrderItem rice = makeDocumentLine({.name = QStringLiteral("Rice set"), .price = 8});
    OrderItem salad = makeDocumentLine({.name = QStringLiteral("Green salad"), .price = 1});
    salad.toppingItems = {
        makeDocumentLine({.name = QStringLiteral("Sesame croutons"), .price = 0.25})};
    // The list takes a copy of the salad, so the croutons have to be attached to it before this
    // line.
    rice.toppingItems = {salad};
    Order withOption;
    withOption.orderCode = 9;
    withOption.items = {pizza, rice};
    withOption.estimatePro(2);

    const QStringList original = lines(PrinterUtil::createItemList(withOption.items, pos));
    // Makes sure the original really shows every option at both levels. Without it, two lists that
    // both dropped a row would still be equal and the comparison below would pass.
    for (const char *row : {">>Extra cheese", ">>Side salad", "Croutons", ">>Sauce", "Hot",
                            ">>Green salad", "Sesame croutons"})
        ASSERT_FALSE(original.filter(QLatin1String(row)).isEmpty())
            << row << "\n"
            << original.join('\n').toStdString();
    EXPECT_EQ(lines(PrinterUtil::createReceiptItemList(storedReceipt(withOption).items, pos)),
              original);
}
