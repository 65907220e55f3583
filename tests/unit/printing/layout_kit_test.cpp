/*
 * Checks the building blocks of printouts: number texts, banners, dash lines, item rows,
 * discounts, tables and headers. Most tests turn the rows a PrinterUtil function returns into
 * plain strings with rowTexts and compare those, which covers wording, order and the cells of each
 * row. Where the place on the paper matters, the block goes through DocumentRenderer and its size
 * or the ink in its image is measured. The receipt settings are reset before each test, since they
 * decide how amounts are written.
 */
#include "app/core/file_reader.h"
#include "app/printing/document_renderer.h"
#include "app/printing/printer_util.h"
#include "app/printing/receipt_config.h"
#include "app/ui_kit/text_element.h"
#include "tests/support/scoped_settings.h"

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// The texts of a block, row by row, cells joined by "|".
QStringList rowTexts(const PrintRows &rows)
{
    // Cells come in the order in which Qt lists the children of the row, not by their place on the
    // paper. A row without text gives an empty string, so blank rows count in the comparisons too.
    QStringList out;
    for (const auto &row : rows) {
        QStringList cells;
        for (const TextElement *t : row->findChildren<TextElement *>())
            cells << t->text();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Leftmost and rightmost columns with ink.
std::pair<int, int> inkSpan(const QImage &image)
{
    // The starting values lie outside the image on the opposite sides. A blank image keeps them,
    // with left beyond right, and so fails the checks on both edges.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                // Only pixels darker than middle grey count, so the pale edges of smoothed letters
                // do not widen the span.
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// No decimals: 1800 is expected as "1,800" in the rows below.
Currency yen()
{
    return Currency{QStringLiteral("JPY"), 0, QStringLiteral("¥")};
}

class LayoutKitTest : public ::testing::Test
{
protected:
    // It runs before each test, so a test that changes the receipt settings, as ItemRowsOfALine
    // does, does not decide the result of the next.
    void SetUp() override { ReceiptConfig::reset(); }

    test::ScopedSettings settings;
};

} // namespace

TEST_F(LayoutKitTest, NumberFormats)
{
    // Zero and negative numbers give no text at all instead of a row of zeros.
    EXPECT_EQ(PrinterUtil::getCheckNoNumber(0), QString());
    EXPECT_EQ(PrinterUtil::getCheckNoNumber(-4), QString());
    EXPECT_EQ(PrinterUtil::getCheckNoNumber(7), QStringLiteral("000007"));
    // Six digits are the least, not the most: a longer number is kept whole and never cut.
    EXPECT_EQ(PrinterUtil::getCheckNoNumber(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(PrinterUtil::getNoNumber(42, QStringLiteral("02")), QStringLiteral("000042:02"));
    EXPECT_EQ(PrinterUtil::getNoNumber(12345678, QStringLiteral("02")),
              QStringLiteral("12345678:02"));
    // The order sequence is padded to five digits, while check and receipt numbers have six.
    EXPECT_EQ(PrinterUtil::getOrderSequence(7), QStringLiteral("00007"));
    EXPECT_EQ(PrinterUtil::formatSequence(QStringLiteral("7")), QStringLiteral("000007"));
    EXPECT_EQ(PrinterUtil::formatSequence(QString()), QStringLiteral("000000"));
    EXPECT_EQ(PrinterUtil::taxRateText(10.0), QStringLiteral("10%"));
    // The decimals of a rate appear only when it has some: 10.0 gives "10%" and 8.5 keeps its
    // half.
    EXPECT_EQ(PrinterUtil::taxRateText(8.5), QStringLiteral("8.5%"));
    EXPECT_EQ(PrinterUtil::taxRateText(0), QStringLiteral("0%"));
}

TEST_F(LayoutKitTest, BannerAndDashLineSpanThePaper)
{
    // The paper has 40 columns. " OPEN " takes 6 of them, and the other 34 are shared as 17
    // asterisks on each side.
    EXPECT_EQ(PrinterUtil::bannerText(QStringLiteral(" OPEN ")), QString(17, QLatin1Char('*')) +
                                                                     QStringLiteral(" OPEN ") +
                                                                     QString(17, QLatin1Char('*')));
    // " CLOSE " takes 7 columns and leaves 33. Both sides get 16, so the banner is one column
    // short: 16 + 7 + 16 = 39.
    EXPECT_EQ(PrinterUtil::bannerText(QStringLiteral(" CLOSE ")).size(), 39);
    const QString long40(40, QLatin1Char('x'));
    // A text that fills the 40 columns leaves no room for asterisks and comes back unchanged.
    EXPECT_EQ(PrinterUtil::bannerText(long40), long40);

    DocumentRenderer dashes(PrinterUtil::createDashLine());
    EXPECT_EQ(dashes.size().width(), 550);
    const auto [left, right] = inkSpan(dashes.image());
    // 550 pixels over 40 columns make 13.75 for each. Ink left of 14 belongs to the first column,
    // and ink right of 536 to the last, which begins at 536.25.
    EXPECT_LT(left, 14);   // the first column's dash
    EXPECT_GT(right, 536); // the fortieth

    DocumentRenderer empty(PrinterUtil::addCenterText(QString()));
    // A line without text takes no height, so an optional text can be handed over without leaving
    // a gap.
    EXPECT_EQ(empty.size().height(), 0);

    // The words of a banner are set as words, between one asterisk per column.
    PrintRows banner;
    banner.push_back(PrinterUtil::posPrinterStatus(QStringLiteral(" Reprint ")));
    // " Reprint " has 9 characters and leaves 31 columns, so 15 asterisks on each side. Each is a
    // text of its own, hence the separators between them.
    const QString stars = QStringList(15, QStringLiteral("*")).join(QLatin1Char('|'));
    EXPECT_EQ(rowTexts(banner), QStringList{stars + QStringLiteral("| Reprint |") + stars});
    DocumentRenderer drawn(PrinterUtil::posPrinterStatus(QStringLiteral(" Reprint ")));
    EXPECT_EQ(drawn.size().width(), 550);
}

TEST_F(LayoutKitTest, ItemRowsOfALine)
{
    // A plain line gives two rows: the tax rate with the name, then price, quantity and total. The
    // empty translation adds no row.
    const auto plain = rowTexts(PrinterUtil::addItemWidget(QStringLiteral("Salmon"), 1800, 2, 3600,
                                                           false, false, yen(), QString(), 10.0));
    EXPECT_EQ(plain, (QStringList{QStringLiteral("10%|Salmon"), QStringLiteral("1,800|2|3,600")}));

    // With both flags set the name is indented and marked ">>". The translation gets a row of its
    // own, indented by 6: the 4 blanks and the 2 characters of the mark, so that it starts under
    // the name.
    const auto option = rowTexts(PrinterUtil::addItemWidget(
        QStringLiteral("Rice"), 150, 2, 300, true, true, yen(), QStringLiteral("ご飯"), 8.5));
    EXPECT_EQ(option, (QStringList{QStringLiteral("8.5%|    >>Rice"),
                                   QStringLiteral("      (ご飯)"), QStringLiteral("150|2|300")}));

    // Clearing the first flag while the second stays set changes the mark to "t  >". That is 4
    // characters long, so the translation moves in to 8.
    const auto topping = rowTexts(PrinterUtil::addItemWidget(
        QStringLiteral("Sauce"), 50, 1, 50, false, true, yen(), QStringLiteral("ソース"), 8));
    EXPECT_EQ(topping.front(), QStringLiteral("8%|    t  >Sauce"));
    EXPECT_EQ(topping[1], QStringLiteral("        (ソース)"));

    // Changed only now, since the rows above are expected without a currency sign.
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.isShowCurrency = true;
        s.currencyPosition = QStringLiteral("end");
    });
    const auto symbol = rowTexts(PrinterUtil::addItemWidget(QStringLiteral("Tea"), 420, 1, 420,
                                                            false, false, yen(), QString(), 10));
    // The sign follows price and total after a blank. The quantity between them gets none.
    EXPECT_EQ(symbol.back(), QStringLiteral("420 ¥|1|420 ¥"));
}

TEST_F(LayoutKitTest, ItemDiscountRows)
{
    // With a value text given, that text stands in the price column. An amount passed as negative
    // stays -180 and does not get a second minus.
    EXPECT_EQ(rowTexts(PrinterUtil::addItemDiscountRows(QStringLiteral("Staff"),
                                                        QStringLiteral("10%"), 1, -180, yen())),
              (QStringList{QStringLiteral("- Staff"), QStringLiteral("10%|1|-180")}));
    // Without a value text the first cell is the discount of one piece, 200 / 2 = 100, and the
    // positive total is printed with a minus. A name that already contains a hyphen gets no "- "
    // in front.
    EXPECT_EQ(rowTexts(PrinterUtil::addItemDiscountRows(QStringLiteral("Lunch-set"), std::nullopt,
                                                        2, 200, yen())),
              (QStringList{QStringLiteral("Lunch-set"), QStringLiteral("100|2|-200")}));
    // No division by a quantity of 0.
    EXPECT_EQ(rowTexts(PrinterUtil::addItemDiscountRows(QStringLiteral("Promo"), std::nullopt, 0,
                                                        200, yen())),
              (QStringList{QStringLiteral("- Promo"), QStringLiteral("200|0|-200")}));
}

TEST_F(LayoutKitTest, ConvertedAmountsNeedAUsableRate)
{
    CurrencyRate rate;
    rate.origin = yen();
    rate.originCurrencyValue = 150;
    rate.destination = Currency{QStringLiteral("USD"), 2, QStringLiteral("$")};
    rate.destinationCurrencyValue = 1;
    // 150 yen make 1 dollar, so 300000 / 150 = 2000, written with the two decimals of the target
    // currency.
    EXPECT_EQ(PrinterUtil::convertedAmount(300000, &rate), QStringLiteral("2,000.00"));
    // A till without a rate passes a null pointer and gets no amount, not a 0 that would be
    // printed.
    EXPECT_EQ(PrinterUtil::convertedAmount(3000, nullptr), std::nullopt);
    // The origin value is the divisor, so 0 can give no amount. A negative one is refused in the
    // same way.
    rate.originCurrencyValue = 0;
    EXPECT_EQ(PrinterUtil::convertedAmount(3000, &rate), std::nullopt);
    rate.originCurrencyValue = -5;
    EXPECT_FALSE(PrinterUtil::hasDestinationCurrency(&rate));
    // The rate is made usable again, so that the missing destination is the only reason left for
    // the refusal.
    rate.originCurrencyValue = 150;
    rate.destination.reset();
    EXPECT_EQ(PrinterUtil::convertedAmount(3000, &rate), std::nullopt);
}

TEST_F(LayoutKitTest, TablesRowsAndHalves)
{
    // Four cells do not fit the three column sizes, and this is reported by an exception. A row
    // with fewer cells is accepted, as "Short" shows in the next table.
    EXPECT_THROW(
        PrinterUtil::addTablePrinting(
            {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
            PrinterUtil::threeColumnAlignDefault, PrinterUtil::threeColumnSizeDefault()),
        std::invalid_argument);
    const QString longName =
        QStringLiteral("A payment name long enough to need more than two lines in its cell");
    auto table = PrinterUtil::addTablePrinting(
        {{longName, QStringLiteral("3"), QStringLiteral("300")}, {QStringLiteral("Short")}},
        PrinterUtil::cashInOutAlignment, PrinterUtil::threeColumnSizeDefault());
    // The pointer is looked up before the table moves into the renderer. The cell belongs to the
    // table, so it can be used as long as the renderer lives.
    TextElement *cell = nullptr;
    for (TextElement *t : table->findChildren<TextElement *>())
        if (t->text() == longName)
            cell = t;
    ASSERT_NE(cell, nullptr);
    DocumentRenderer renderer(std::move(table));
    // Read after the renderer is made, when the table has its width: the first column gets 220 of
    // the 550 pixels, or 40 percent.
    EXPECT_EQ(cell->width(), 220);
    // The long name is cut after two lines, so one long payment name cannot stretch its row
    // without limit.
    EXPECT_EQ(cell->visibleLines().size(), 2);
    EXPECT_TRUE(cell->isTruncated(cell->width()));

    DocumentRenderer spaced(
        PrinterUtil::rowSpacing(QStringLiteral("Store: Bistro"), QStringLiteral("R-02")));
    const auto [left, right] = inkSpan(spaced.image());
    // The two texts have to reach the opposite edges of the 550 pixels, with only a few left free
    // on either side.
    EXPECT_LT(left, 4);
    EXPECT_GT(right, 540);
}

TEST_F(LayoutKitTest, StoreHeaderAndShiftHeader)
{
    Pos pos;
    pos.id = QStringLiteral("02");
    pos.storeName = QStringLiteral("Brevane Bistro");
    pos.storeShortName = QStringLiteral("Bistro");
    pos.storePhone = QString();
    pos.firstLineStoreAddress = QStringLiteral("1-2-3 Harbour Street");
    pos.currentOpenDate = QStringLiteral("20261214");
    const auto header = rowTexts(PrinterUtil::createPosHeader(pos));
    // An empty phone number still prints its label, and two blank rows follow the address.
    // Printouts built on this header count on these five rows.
    EXPECT_EQ(header, (QStringList{QStringLiteral("Brevane Bistro"), QStringLiteral("TEL "),
                                   QStringLiteral("1-2-3 Harbour Street"), QString(), QString()}));

    // Set only here, because the first header prints no date. The stored 20261214 then comes out
    // as 2026/12/14.
    settings.config([&](FileReader::Settings &s) { s.dateFormat = QStringLiteral("yyyy/MM/dd"); });
    User user;
    user.displayName = QStringLiteral("Aiko");
    const auto shift = rowTexts(PrinterUtil::posHeader(pos, user, true, QStringLiteral("12")));
    // The size is asserted because reading a row beyond the end of the list would crash the test.
    ASSERT_EQ(shift.size(), 6);
    EXPECT_EQ(shift[0], QStringLiteral("Brevane Bistro"));
    // Labels are expected as their translation keys. Here the store row has the short name, as the
    // full one already stands in the first row.
    EXPECT_EQ(shift[3], QStringLiteral("printTemplate.settleReport.store: Bistro|R-02"));
    // The settle number is handed over as text and padded to five digits: "12" becomes 00012.
    EXPECT_EQ(shift[4], QStringLiteral("printTemplate.settleReport.acDate: 2026/12/14|"
                                       "printTemplate.settleReport.settleNumber. 00012"));
    EXPECT_EQ(shift[5], QStringLiteral("printTemplate.settleReport.staff: Aiko"));

    // Without the store block two rows fall away, and the store row now has to carry the full
    // name.
    const auto noStore = rowTexts(PrinterUtil::posHeader(pos, user, false, QStringLiteral("0")));
    ASSERT_EQ(noStore.size(), 4);
    EXPECT_EQ(noStore[1], QStringLiteral("printTemplate.settleReport.store: Brevane Bistro|R-02"));
    // A settle number of "0" prints no number. The right cell stays but is empty, so the row ends
    // with the separator.
    EXPECT_TRUE(noStore[2].endsWith(QLatin1Char('|')));
}

TEST_F(LayoutKitTest, ItemBlockOfAnOrder)
{
    Pos pos;
    // Only the origin currency is set, so the amounts are printed once, without a converted value.
    auto rate = std::make_shared<CurrencyRate>();
    rate->origin = yen();
    pos.currency = rate;

    EXPECT_EQ(PrinterUtil::createItemList({}, pos).size(), 3u); // heading and two dash lines

    OrderItem item;
    item.product = std::make_shared<Product>();
    item.product->name = QStringLiteral("Ramen");
    item.menuName = QStringLiteral("Ramen");
    item.price = 900;
    item.quantity = 2;
    item.totalPrice = 1800;
    item.taxValue = 10;
    // The spoon has no price, which makes it the counterpart of the egg: one is expected to be
    // left out and the other to be printed.
    OrderItem spoon;
    spoon.menuName = QStringLiteral("Free spoon");
    spoon.quantity = 1;
    OrderItem egg;
    egg.menuName = QStringLiteral("Egg");
    egg.price = 120;
    egg.quantity = 2;
    egg.totalPrice = 240;
    egg.taxValue = 8.5;
    item.toppingItems = {spoon, egg};
    ProductOption group;
    // In the same way, "Mild" costs nothing and is left out, while the noodles with a price of 150
    // are printed.
    ProductOptionItem mild;
    mild.name = QStringLiteral("Mild");
    ProductOptionItem noodles;
    noodles.name = QStringLiteral("Extra noodles");
    noodles.price = 150;
    noodles.quantity = 2;
    noodles.taxValue = 10;
    group.items = {mild, noodles};
    item.toppings = {group};
    auto staffMeal = std::make_shared<Promotion>();
    staffMeal->type = QStringLiteral("ItemDiscount");
    staffMeal->name = QStringLiteral("Staff meal");
    staffMeal->valueType = QStringLiteral("money");
    staffMeal->quantity = 2;
    staffMeal->applyValueInclude = 200;
    // A copy of the first discount under another name. The expected list has only "Staff meal", so
    // of two item discounts just the first is printed.
    auto second = std::make_shared<Promotion>(*staffMeal);
    second->name = QStringLiteral("Second");
    item.promotions = {staffMeal, second};
    const QStringList texts = rowTexts(PrinterUtil::createItemList({item}, pos));
    // Splitting 40 dashes at an empty separator gives 42 parts with an empty one at each end.
    // Taking 40 from position 1 leaves one dash per cell. The topping items come before the
    // options, although the order above sets them the same way round, and the discount of 200 over
    // 2 pieces closes the item as 100|2|-200.
    const QStringList expected{
        QStringLiteral("printTemplate.settleReport.item|printTemplate.settleReport.price|"
                       "printTemplate.settleReport.quantity|printTemplate.settleReport.total"),
        QString(40, QLatin1Char('-')).split(QString()).mid(1, 40).join(QLatin1Char('|')),
        QStringLiteral("10%|Ramen"),
        QStringLiteral("900|2|1,800"),
        QStringLiteral("8.5%|    >>Egg"),
        QStringLiteral("120|2|240"),
        QStringLiteral("10%|    >>Extra noodles"),
        QStringLiteral("150|2|300"),
        QStringLiteral("- Staff meal"),
        QStringLiteral("100|2|-200"),
        QString(40, QLatin1Char('-')).split(QString()).mid(1, 40).join(QLatin1Char('|')),
    };
    EXPECT_EQ(texts, expected);

    // The versions that take an order have to agree with those checked in NumberFormats: number 42
    // at till 02 gives 000042:02, and its sequence has five digits.
    Order order;
    order.orderCode = 42;
    order.posId = QStringLiteral("02");
    EXPECT_EQ(PrinterUtil::getNoNumber(order), QStringLiteral("000042:02"));
    EXPECT_EQ(PrinterUtil::getOrderSequence(order), QStringLiteral("00042"));
}
