// The handheld receipt detail, opened from the opener page by a receipt's key, against the
// stand-in store server's receipts: the request, the title, the header, the lines with their
// toppings and discounts, and the totals.

#include "tests/integration/handheld_emoney_receipt/emoney_receipt_fixture.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/screens/order_detail/top.h"

#include <QLabel>
#include <QToolButton>

namespace brevane::test {
namespace {

using mobile::ReceiptDetailScreen;
using mobile::receipt_detail::Bottom;

// Receipts of POS 01 on the demo day beside the demo's own (1 to 4): paid by card alone, paid in
// cash with exactly the change back, and one with a line taken back and a bill discount that no
// "Discount" promotion names.
Json receiptOf(std::int64_t checkNumber, std::int64_t receiptNumber)
{
    // The line is a single coffee of 30,000 with empty topping and promotion arrays, so the
    // receipt built around it needs no discount or topping rows until a caller adds them.
    Json line = {{"menu_code", "D102"},
                 {"menu_name", "Black coffee"},
                 {"quantity", 1},
                 {"price", 30000},
                 {"total_price", 30000},
                 {"translate", ""},
                 {"tax_code", "8"},
                 {"tax_value", 8},
                 {"service_flag", false},
                 {"has_promotion", false},
                 {"is_half", false},
                 {"toppings", Json::array()},
                 {"promotions", Json::array()}};
    // The subtotal, the bill total, the total amount and the net sales all start at the line's
    // 30,000, while every payment, tip, discount and added-tax field starts at 0. A caller
    // therefore sets just the fields its case is about, and each of them can be traced to one row
    // of the totals. Order sequence 9 matches the default that openReceipt puts in the key.
    return Json{{"store_code", "ST01"},
                {"posno", "01"},
                {"open_date", "20260115"},
                {"receipt_number", receiptNumber},
                {"check_number", checkNumber},
                {"customer", nullptr},
                {"bill_discount", 0},
                {"tax_on_not_taxed_items", 0},
                {"coupon", 0},
                {"credit", 0},
                {"other", 0},
                {"cash", 0},
                {"cash_received", 0},
                {"cash_change", 0},
                {"cashtip", 0},
                {"credittip", 0},
                {"tip", 0},
                {"tax", nullptr},
                {"is_deleted", false},
                {"service_charge", 0},
                {"qr_string", nullptr},
                {"status", "Normal"},
                {"staff_name", "Linh"},
                {"open_at", "1130"},
                {"table_name", "Hall 2"},
                {"table_code", "H02"},
                {"guest", 3},
                {"time_payment", "2026-01-15T12:05:00"},
                {"order_sequence", 9},
                {"subtotal", 30000},
                {"tax_list", Json::array()},
                {"bill_total_price_exclude_promotions_and_include_tax", 30000},
                {"total_amount", 30000},
                {"net_sales", 30000},
                {"items", Json::array({line})},
                {"promotions", Json::array()}};
}

// Builds four receipts from receiptOf, changes each for its case and appends them to the server's
// own. It appends without looking for earlier copies, so a second call on the same server would
// leave two receipts for each check number.
void addReceipts(StoreServer &server)
{
    server.data().updateAll([](Json &documents) {
        Json credit = receiptOf(101, 21);
        // The card payment stands in two places: as the `credit` sum and as a promotion of type
        // "Credit" naming the card. The totals test expects a single card row from the two.
        credit["credit"] = 30000;
        credit["promotions"] = Json::array({Json{{"payment_type", "Credit"},
                                                 {"payment_name", "Visa"},
                                                 {"value_type", "money"},
                                                 {"quantity", 1},
                                                 {"payment_value", 30000},
                                                 {"monetary_value", 30000}}});
        Json even = receiptOf(102, 22);
        // Received and change are both 30,000, so the cash kept is 30,000 - 30,000 = 0. Neither
        // amount is zero by itself, which makes this the case that tells a row based on the
        // difference from one based on the cash received.
        even["cash_received"] = 30000;
        even["cash_change"] = 30000;
        even["coupon"] = 30000;
        // The voucher that makes up the coupon sum. Its name is expected as the one entry under
        // the coupon row.
        even["promotions"] = Json::array({Json{{"payment_type", "Voucher"},
                                               {"payment_name", "Gift card"},
                                               {"value_type", "money"},
                                               {"quantity", 1},
                                               {"payment_value", 30000},
                                               {"monetary_value", 30000}}});
        Json taken = receiptOf(103, 23);
        // Copied from the first line before anything is changed, so the original keeps quantity 1
        // and its name, and the receipt ends with one ordinary and one negative line.
        Json back = taken["items"][0];
        back["quantity"] = -1;
        back["total_price"] = -30000;
        // An empty name makes the screen fall back to its "no name" text, which the test of this
        // receipt looks for.
        back["menu_name"] = "";
        taken["items"].push_back(back);
        taken["subtotal"] = 0;
        // The discount is kept as a negative amount. The figures below follow one another: 27,000
        // taxed plus 240 tax gives the bill total of 27,240, and 30,000 received less 27,240 gives
        // the change of 2,760.
        taken["bill_discount"] = -3000;
        taken["tax_on_not_taxed_items"] = 240;
        taken["tax_list"] =
            Json::array({Json{{"tax_name", "8%"}, {"tax_value", 240}, {"total_price", 27000}}});
        taken["bill_total_price_exclude_promotions_and_include_tax"] = 27240;
        taken["cash_received"] = 30000;
        taken["cash_change"] = 2760;
        // No promotion explains these 500, so they stay under the "other" row, which is the last
        // one shown.
        taken["other"] = 500;
        // Paid by a wallet: the server files e-money among the other payments too, as it did
        // 500 of something else here.
        Json wallet = receiptOf(104, 24);
        // The sum holds the wallet's 30,000 and 500 of something else. The screen has to take the
        // wallet's part out: 30,500 - 30,000 leaves 500 for the "other" row. Showing the field as
        // it stands would count the wallet twice.
        wallet["other"] = 30500;
        wallet["cash_received"] = 0;
        wallet["promotions"] = Json::array({Json{{"payment_type", "EMoney"},
                                                 {"payment_name", "MoMo wallet"},
                                                 {"value_type", "money"},
                                                 {"quantity", 1},
                                                 {"payment_value", 30000},
                                                 {"monetary_value", 30000}}});
        documents["receipts"].push_back(wallet);
        documents["receipts"].push_back(credit);
        documents["receipts"].push_back(even);
        documents["receipts"].push_back(taken);
        return 0;
    });
}

// Opens receipts the way staff do, by a tap on the opener page, and leaves the screen opened last
// in `screen` for the checks. The extra receipts are put on the server at the first opening,
// before any receipt is requested.
class ReceiptDetailTest : public HandheldEmoneyReceipt
{
protected:
    // Fills the opener's key, taps it and returns once the fetch has ended, well or badly, so a
    // caller that needs the lines must check for success or for list(). The opener must be the
    // page in front when this is called. The sequence is the first number of the title and the
    // check number the second.
    ReceiptDetailScreen *openReceipt(qint64 checkNumber, qint64 sequence = 9)
    {
        // A test may open several receipts in a row, and the receipts must be appended just once.
        // The flag belongs to the fixture object, which GoogleTest makes anew for each test
        // together with its server.
        if (!m_added)
            addReceipts(server);
        m_added = true;
        opener->key.storeCode = QStringLiteral("ST01");
        opener->key.posId = QStringLiteral("01");
        opener->key.openDate = QStringLiteral("20260115");
        opener->key.orderCode = sequence;
        opener->key.checkNumber = checkNumber;
        click(opener->receipt);
        EXPECT_TRUE(
            waitUntil([&] { return qobject_cast<ReceiptDetailScreen *>(page()) != nullptr; }));
        // Read again at each opening, since every tap brings up a new page and the pointer of the
        // one before must not be used any more.
        screen = qobject_cast<ReceiptDetailScreen *>(page());
        // Either outcome ends the wait. Waiting for success alone would run the failure test into
        // the time limit.
        EXPECT_TRUE(waitUntil([&] {
            const ReceiptState &state = screen->receiptBloc().state();
            return holds_alternative<FetchReceiptDetailSuccess>(state) ||
                   holds_alternative<FetchReceiptDetailFailed>(state);
        }));
        // Lets the event loop run a little longer after the bloc's state has changed, so that the
        // widgets built from that state are there when the test reads them.
        pumpEvents(10);
        return screen;
    }
    // The labels of the totals from top to bottom, in the order shown. It needs a receipt that
    // loaded, because list() is null after a failed fetch.
    QStringList labels()
    {
        QStringList result;
        for (const Bottom::Row &row : screen->list()->bottom()->shownRows())
            result << row.label;
        return result;
    }
    // WindowText is the palette role a QLabel paints its plain text with, so this is the colour
    // the reader sees.
    static QColor ink(QLabel *label) { return label->palette().color(QPalette::WindowText); }

    // Null until openReceipt has run; afterwards the receipt page opened last.
    ReceiptDetailScreen *screen = nullptr;

private:
    bool m_added = false;
};

// Opens the demo's receipt 1, so the expected dishes, toppings and amounts come from the demo data
// and not from receiptOf.
TEST_F(ReceiptDetailTest, LoadsByCheckNumberAndShowsLinesToppingsAndDiscounts)
{
    openReceipt(1, 3);
    // The latest matching request is copied out of the server's record. The receipt is looked up
    // by store, POS, day and check number; the sequence 3 given to openReceipt is seen in the
    // title below.
    const RecordedRequest request = *server.requests().last("GET", "/pos/receipts/");
    EXPECT_EQ(request.queryItem("pos_code"), "01");
    EXPECT_EQ(request.queryItem("store_code"), "ST01");
    EXPECT_EQ(request.queryItem("open_date"), "20260115");
    EXPECT_EQ(request.queryItem("check_number"), "1");
    EXPECT_EQ(screen->title(),
              tr(QStringLiteral("title.receiptDetailScreen")) + QStringLiteral(" (3 - 1)"));
    // A fatal check, because everything after it goes through the list.
    ASSERT_TRUE(screen->list());
    // The order header of the receipt, without a change action.
    ASSERT_TRUE(qobject_cast<mobile::Top *>(screen->header()));
    const QList<mobile::receipt_detail::MenuRow *> &rows = screen->list()->rows();
    ASSERT_EQ(rows.size(), 2);
    QStringList toppings;
    // The toppings come depth first: Chili and Lime, one level deeper and marked ">>", stand right
    // under the Extra noodles they belong to and before the next topping, Beef balls.
    for (QLabel *label : rows[0]->toppings())
        toppings << label->text();
    EXPECT_EQ(
        toppings,
        (QStringList{QStringLiteral("  >Extra noodles (x1)"), QStringLiteral("    >>Chili (x1)"),
                     QStringLiteral("    >>Lime (x1)"), QStringLiteral("  >Beef balls (x1)")}));
    // The line with its toppings, and the unit amount with them.
    EXPECT_EQ(rows[0]->lineAmount()->text(), QStringLiteral("75,000"));
    EXPECT_EQ(rows[0]->unitAmount()->text(), QStringLiteral("75,000"));
    // The first line has no discount of its own, and then the two labels are not made at all; they
    // are null, not empty.
    EXPECT_FALSE(rows[0]->discounts());
    EXPECT_FALSE(rows[0]->discountAmount());
    ASSERT_TRUE(rows[1]->discounts());
    // Each discount reads as count, name and value, joined by commas. A percentage has one decimal
    // and a money value has thousands separators. The second discount has no name, which leaves
    // just the space before its bracket.
    EXPECT_EQ(rows[1]->discounts()->text(),
              QStringLiteral("x1 (Happy hour [10.0%]),x1 ( [2,000])"));
    ASSERT_TRUE(rows[1]->discountAmount());
    // The lines come to 105,000 and the first is 75,000, so this one is 30,000. Its 10% is 3,000,
    // and with the 2,000 in money the discount is 5,000.
    EXPECT_EQ(rows[1]->discountAmount()->text(), QStringLiteral("-5,000"));
    EXPECT_EQ(ink(rows[1]->discountAmount()), QColor(CommonColor::red500));
    // Only the discount amount is red; the name of a discounted line with a positive quantity
    // stays black.
    EXPECT_EQ(ink(rows[1]->name()), QColor(CommonColor::black));
    // The subtotal is that of the lines after their own discounts (105,000 less 5,000).
    const QList<Bottom::Row> totals = screen->list()->bottom()->shownRows();
    ASSERT_FALSE(totals.isEmpty());
    EXPECT_EQ(totals.first().label, tr(QStringLiteral("payment.subTotal")));
    EXPECT_EQ(totals.first().amount, 100000);
    saveEmoneyShot(*frame, QStringLiteral("10_receipt_toppings_and_discounts"));
    // Read only: the back arrow is the page's only control.
    EXPECT_EQ(screen->findChildren<QAbstractButton *>().size(),
              screen->header()->findChildren<QAbstractButton *>().size() + 1);
}

// Compares the whole list of labels in order, so a row too many or in the wrong place fails just
// as a missing one does.
TEST_F(ReceiptDetailTest, TotalsShowOnlyRowsWhoseAmountIsNotZero)
{
    struct Case
    {
        const char *name;
        qint64 checkNumber;
        QStringList labels;
    };
    // Translates while the table of cases is being built, so the expected labels are in the
    // language in force at that moment, the same one the screens are opened in.
    const auto t = [](const char *key) { return tr(QString::fromLatin1(key)); };
    const std::vector<Case> cases = {
        // The demo's first receipt: a coffee with its 8% added on top and dishes holding their
        // 10%, so a VAT row for each rate the receipt keeps.
        {"cash, card, tip and added tax",
         1,
         {t("payment.subTotal"), "VAT 8%", "VAT 10%", t("payment.total"), t("payment.cash"),
          t("payment.credit"), t("payment.tip")}},
        {"card only", 101, {t("payment.subTotal"), t("payment.total"), t("payment.credit")}},
        {"cash equal to the change, a voucher under the coupon row",
         102,
         {t("payment.subTotal"), t("payment.total"), t("payment.coupon")}},
        {"a wallet under the e-money row, the rest as other",
         104,
         {t("payment.subTotal"), t("payment.total"), t("payment.eMoney"), t("payment.other")}},
    };
    // Each round must end on the opener page again, because openReceipt taps a button of that
    // page.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openReceipt(c.checkNumber);
        EXPECT_EQ(labels(), c.labels);
        if (c.checkNumber == 102) {
            // Copied, so that the row does not depend on the list shownRows returns. The coupon
            // row is the last one of this receipt, as its labels above say.
            const Bottom::Row coupon = screen->list()->bottom()->shownRows().last();
            ASSERT_EQ(coupon.entries.size(), 1);
            EXPECT_EQ(coupon.entries[0].paymentName, "Gift card");
        }
        if (c.checkNumber == 104) {
            const QList<Bottom::Row> rows = screen->list()->bottom()->shownRows();
            // E-money comes just before "other": of the four rows expected here, index 4 - 2 = 2
            // is the wallet and the last is the rest.
            const Bottom::Row &wallet = rows[rows.size() - 2];
            EXPECT_EQ(wallet.amount, 30000);
            ASSERT_EQ(wallet.entries.size(), 1);
            EXPECT_EQ(wallet.entries[0].paymentName, "MoMo wallet");
            EXPECT_EQ(rows.last().amount, 500);
        }
        saveEmoneyShot(*frame, QStringLiteral("11_receipt_%1").arg(c.checkNumber));
        screen->back();
        // Going back is finished only when the opener is in front; the next round's tap would
        // otherwise come too early.
        ASSERT_TRUE(waitUntil([&] { return page() == opener; }));
    }
}

// Uses receipt 103 twice: first as stored, when the discount row has to take the translated label,
// then with a "Discount" promotion added, when it takes the type's own name. The second reading
// needs a new opening, since the data changes on the server alone.
TEST_F(ReceiptDetailTest, ANegativeLineIsRedAndABillDiscountWithoutItsPromotionIsNamed)
{
    // In Japanese the translated label and the promotion's type name differ.
    Translator::instance().setLanguage(QStringLiteral("ja"));
    openReceipt(103);
    const QList<mobile::receipt_detail::MenuRow *> &rows = screen->list()->rows();
    ASSERT_EQ(rows.size(), 2);
    const QColor red(CommonColor::red500);
    // The sign is kept in the quantity, so a line taken back reads -1 and not 1.
    EXPECT_EQ(rows[1]->quantity()->text(), "-1");
    EXPECT_EQ(rows[1]->name()->text(), tr(QStringLiteral("noData.noName")));
    // The whole negative line is red, not just its amounts. The object name in the message tells
    // which of the four labels failed.
    for (QLabel *label :
         {rows[1]->quantity(), rows[1]->name(), rows[1]->lineAmount(), rows[1]->unitAmount()})
        EXPECT_EQ(ink(label), red) << label->objectName().toStdString();
    // The colour is decided for each line: the ordinary line of the same receipt stays black.
    EXPECT_EQ(ink(rows[0]->quantity()), QColor(CommonColor::black));
    const QStringList shown = labels();
    // Stops the test here if rows are missing, because the lines below index into the list
    // directly.
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown[1], tr(QStringLiteral("payment.discount")));
    // The row's name is put together from the trimmed VAT label and the tax's own name, "8%", with
    // one space between them.
    EXPECT_EQ(shown[2], tr(QStringLiteral("payment.VAT")).trimmed() + QStringLiteral(" 8%"));
    EXPECT_EQ(shown.last(), tr(QStringLiteral("payment.other")));
    saveEmoneyShot(*frame, QStringLiteral("12_receipt_negative_line"));

    // With a "Discount" promotion the row takes its type's name.
    screen->back();
    // Only the promotions change; `bill_discount` stays at -3,000. The second opening can
    // therefore differ just in where the row's name comes from.
    server.data().updateAll([](Json &documents) {
        for (Json &receipt : documents["receipts"]) {
            if (receipt["check_number"] == 103)
                receipt["promotions"].push_back(Json{{"payment_type", "Discount"},
                                                     {"payment_name", "Staff"},
                                                     {"value_type", "money"},
                                                     {"quantity", 1},
                                                     {"payment_value", 3000},
                                                     {"monetary_value", 3000}});
        }
        return 0;
    });
    // The tap below needs the opener in front, and the new data must be stored before it, as the
    // tap starts the fetch.
    ASSERT_TRUE(waitUntil([&] { return page() == opener; }));
    // The opener's key still holds check number 103 from openReceipt, so a plain tap opens the
    // same receipt again.
    click(opener->receipt);
    ASSERT_TRUE(waitUntil([&] {
        // The page is looked up on every pass, because the opener may still be in front at first;
        // the cast then gives null and the wait goes on.
        auto *s = qobject_cast<ReceiptDetailScreen *>(page());
        return s && holds_alternative<FetchReceiptDetailSuccess>(s->receiptBloc().state());
    }));
    screen = qobject_cast<ReceiptDetailScreen *>(page());
    // The promotion's type is shown, not its payment name "Staff", and it stays in English under
    // Japanese. value(1) gives an empty string for a list that is too short, so the check fails
    // instead of reading past the end.
    EXPECT_EQ(labels().value(1), "Discount");
    // The translator is one instance shared by the whole process, so Japanese would carry over
    // into the tests that run after this one.
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// Two failures look alike at first and part at the second reading: a number the server has no
// receipt for fails again, while a fault that strikes once lets the receipt through.
TEST_F(ReceiptDetailTest, AFailedFetchShowsItsTextAndThePlainTitleAndATapOnItReadsAgain)
{
    struct Case
    {
        const char *name;
        qint64 checkNumber;
        bool serverFails;
    };
    for (const Case &c :
         {Case{"no receipt of that number", 999, false}, Case{"the server fails", 1, true}}) {
        SCOPED_TRACE(c.name);
        // Set before the receipt is opened, since opening it sends the request. times(1) uses the
        // fault up on that first request, so the tap later on gets a real answer.
        if (c.serverFails)
            server.setFault("GET", "/pos/receipts/",
                            RouteFault::error(500, "serverError").times(1));
        openReceipt(c.checkNumber);
        EXPECT_TRUE(holds_alternative<FetchReceiptDetailFailed>(screen->receiptBloc().state()));
        ASSERT_TRUE(screen->failure());
        EXPECT_EQ(screen->failure()->text(),
                  tr(QStringLiteral("clientError.fetchReceiptDetailFailed")));
        // Without a receipt the title has no pair of numbers behind it.
        EXPECT_EQ(screen->title(), tr(QStringLiteral("title.receiptDetailScreen")));
        EXPECT_FALSE(screen->list());
        saveEmoneyShot(*frame, QStringLiteral("13_receipt_failed"));
        // Closes whatever alerts the failed fetch raised, so that the tap below meets the text on
        // the page and not a dialog above it.
        for (QDialog *dialog : openDialogs())
            dialog->reject();
        pumpEvents(20);

        // The text says what to tap, and a tap reads the receipt again: shown once the server
        // has it, the same text again while it has none.
        const size_t reads = server.requests().count("GET", "/api/pos/receipts/");
        // The text itself is the control: the page has no separate button for reading again.
        click(screen->failure());
        // Both conditions are needed. Right after the tap the state may still be the old failure,
        // which is not "fetching" either, and a counted request alone does not mean its answer has
        // come. Asking for exactly one more request also catches a tap that reads twice.
        ASSERT_TRUE(waitUntil([&] {
            return server.requests().count("GET", "/api/pos/receipts/") == reads + 1 &&
                   !holds_alternative<FetchingReceiptDetail>(screen->receiptBloc().state());
        }));
        // The list and the failure text exclude each other, so each branch waits for one and
        // checks that the other is gone.
        if (c.serverFails) {
            ASSERT_TRUE(waitUntil([&] { return screen->list() != nullptr; }));
            EXPECT_FALSE(screen->failure());
        } else {
            ASSERT_TRUE(waitUntil([&] { return screen->failure() != nullptr; }));
            EXPECT_FALSE(screen->list());
        }
        // A second failure can raise an alert again, and it must not stay over the opener for the
        // next case.
        for (QDialog *dialog : openDialogs())
            dialog->reject();
        screen->back();
        ASSERT_TRUE(waitUntil([&] { return page() == opener; }));
    }
}

} // namespace
} // namespace brevane::test
