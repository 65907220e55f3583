/*
 * Renders the six default templates of the receipt settings with one set of sample values and
 * checks that each gives a usable printout. The settings are loaded first, then every template
 * goes through buildTemplateDocument to a widget tree, whose texts are read before
 * DocumentRenderer takes it over to measure and draw it. When BREVANE_PRINT_PREVIEW_DIR is set,
 * the drawn images are also saved there, to be looked at by eye.
 */
#include "app/printing/document_renderer.h"
#include "app/printing/receipt_config.h"
#include "app/printing/render_element.h"
#include "app/ui_kit/text_element.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_env.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// The values a sales receipt hands to its template: two currencies, a line with options,
// toppings and an item discount, two tax rates, a bill discount, cash and card payments.
Json sampleParams()
{
    // Amounts and dates are texts already formatted, as the template prints them. Null values,
    // empty translations and keys that only the first line has, such as priceConvert and
    // discountItemName, make the templates cope with values that are absent. The raw string ends
    // at the first parenthesis followed by a quote, so no value may contain that pair.
    return Json::parse(R"({
        "title": null, "subTitle": "DELETED", "storeName": "Brevane Bistro",
        "storePhone": "03-1234-5678", "firstLineStoreAddress": "1-2-3 Harbour Street",
        "secondLineStoreAddress": "Minato, Tokyo 105-0001", "storeWebsite": "bistro.example",
        "noNumber": "000042:02", "numberNo": "000042:02", "orderNo": "000042",
        "dateTimeString": "14/12/2026 7:45 PM", "currentdateTimeString": "14/12/2026 8:02 PM",
        "timePayment": "14/12/2026 7:45 PM", "username": "Aiko", "checkNumber": "000108",
        "subTotal": "5,940", "subTotalConvert": "39.60", "totalPrice": "5,940", "totalPriceConvert": "39.60",
        "discountBillName": "Member 10%", "discountBillValue": "-594", "discountBillConvertValue": "-3.96",
        "serviceChargeName": "Service 5%", "serviceChargeValue": "297", "serviceChargeConvertValue": "1.98",
        "orderList": [
          {"name": "Grilled salmon with lemon butter", "translate": "サーモンのグリル", "price": "1,800",
           "priceConvert": "12.00", "quantity": "2", "totalPrice": "3,600", "totalPriceConvert": "24.00",
           "taxValue": "10", "discountItemName": "- Lunch set", "discountItemValueWithCurrency": null,
           "discountItemValue": "10%", "discountItemQuantity": "2", "discountItemTotalPrice": "-360",
           "toppings": [{"taxValue": "10", "name": "Extra rice", "translate": "", "price": "200",
                         "quantity": "1", "totalPrice": "200"}],
           "toppingItems": [{"taxValue": "10", "name": "Garlic sauce", "translate": "", "quantity": "2",
                             "price": "150", "totalPrice": "300", "toppingItems": []}]},
          {"name": "Iced green tea", "translate": "", "price": "420", "quantity": "3",
           "totalPrice": "1,260", "taxValue": "8", "toppings": [], "toppingItems": []},
          {"name": "Cheesecake", "translate": "", "price": "580", "quantity": "1",
           "totalPrice": "580", "taxValue": "8", "toppings": [], "toppingItems": []}
        ],
        "taxList": [{"name": "10", "value": "360"}, {"name": "8.5", "value": "136"}],
        "total": "5,643", "totalConvert": "37.62",
        "voucherList": [{"name": "Gift voucher", "value": "1,000"}],
        "paymentList": [{"name": "Credit", "value": "3,000"}, {"name": "Cash", "value": "2,000"}],
        "cashTipValue": null, "creditTipValue": "300", "changeValue": "357",
        "guest": "3", "tableName": "A-12", "orderSequence": "[00042]",
        "originCurrency": "JPY", "destinationCurrency": "USD", "exchangeRate": "150",
        "origin": "JPY", "destination": "USD", "qrString": "https://receipt.example/r/000042-02"
    })");
}

} // namespace

TEST(DefaultTemplates, EveryDefaultTemplateRendersAGoodLookingReceipt)
{
    test::ScopedSettings settings;
    test::TempAppEnv env;
    // The file has to be in place before init is called below. With IS_SHOW_CURRENCY on, the
    // templates are rendered with currencies shown.
    env.writeFile(QStringLiteral("appdata/brv/receipt_config.json"),
                  R"({"IS_SHOW_CURRENCY": true})");
    // Settings left by an earlier test are dropped first, and the wait makes sure that loading has
    // finished before the templates are read.
    ReceiptConfig::reset();
    test::awaitTask(ReceiptConfig::init());
    // Unset, this is empty and no images are written, so an ordinary run leaves nothing behind.
    const QString preview = qEnvironmentVariable("BREVANE_PRINT_PREVIEW_DIR");
    // The name goes into the failure messages and becomes the name of the saved image, so it has
    // to differ for each template.
    const std::pair<const char *, QList<Json>> templates[] = {
        {"receipt", ReceiptConfig::settings()->receiptTemplate},
        {"print_check", ReceiptConfig::settings()->printCheckTemplate},
        {"check_bill", ReceiptConfig::settings()->checkBillTemplate},
        {"reprint", ReceiptConfig::settings()->reprintTemplate},
        {"delete_receipt", ReceiptConfig::settings()->deleteReceiptTemplate},
        {"delete_order", ReceiptConfig::settings()->deleteOrderTemplate},
    };
    for (const auto &[name, elements] : templates) {
        // An empty template would still build a document, and the checks below would then fail for
        // a less obvious reason.
        ASSERT_FALSE(elements.isEmpty()) << name;
        std::unique_ptr<QWidget> document = buildTemplateDocument(elements, sampleParams());
        // The texts are collected now because the document is moved into the renderer further down
        // and the pointer is empty after that.
        QStringList texts;
        for (const TextElement *t : document->findChildren<TextElement *>())
            texts << t->text();
        // Store name and item name come from the sample values, so they show that values reach the
        // template, from the top level and from within the list of items. TOTAL is not among the
        // sample values and has to come from the template itself.
        EXPECT_TRUE(texts.contains(QStringLiteral("Brevane Bistro"))) << name;
        EXPECT_TRUE(texts.contains(QStringLiteral("Grilled salmon with lemon butter"))) << name;
        EXPECT_TRUE(texts.contains(QStringLiteral("TOTAL"))) << name;
        // No wrapped dash line, no element wider than the paper.
        DocumentRenderer renderer(std::move(document));
        EXPECT_EQ(renderer.size().width(), 550) << name;
        // A lower limit only: a template that lost its item rows or totals would come out much
        // shorter, while changes in spacing do not disturb the test.
        EXPECT_GT(renderer.size().height(), 600) << name;
        if (!preview.isEmpty()) {
            // Saving an image does not create folders, so the path is made first. It does no harm
            // if it exists.
            QDir().mkpath(preview);
            renderer.image().save(
                QDir(preview).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        }
    }
    // The settings are shared by the process, so those loaded here are cleared for the tests that
    // follow.
    ReceiptConfig::reset();
}
