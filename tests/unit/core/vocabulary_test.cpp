/*
 * Pins down shared constants and small helpers: enum names as they appear in JSON, colours, the
 * parsing of hex colours, option lists and box decorations. The enum tests go through toWire and
 * fromWire in both directions, and a parameterised test runs once for each hex text. The
 * decoration is painted into a small image whose pixels are then read.
 */
#include "app/core/box_decoration.h"
#include "app/core/common_color.h"
#include "app/core/constants.h"
#include "app/core/hex_color.h"
#include "app/core/shared_enums.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

TEST(WireEnum, NamesTravelExactlyAndReadBack)
{
    EXPECT_EQ(toWire(OrderStatus::tto_check), QStringLiteral("tto_check"));
    EXPECT_EQ(toWire(TableStatus::PrintError), QStringLiteral("PrintError"));
    // enumText puts the type name in front of the value, while toWire gives the value alone.
    EXPECT_EQ(enumText(StatusCooking::Serve), QStringLiteral("StatusCooking.Serve"));
    EXPECT_EQ(toWire(StatusCooking::Serve), QStringLiteral("Serve"));
    EXPECT_EQ(enumText(OrderStatus::Keep), QStringLiteral("OrderStatus.Keep"));
    EXPECT_EQ(fromWire<OrderStatus>(u"CheckBill"), OrderStatus::CheckBill);
    EXPECT_EQ(fromWire<TableStatus>(u"busy"), TableStatus::busy);
    EXPECT_FALSE(fromWire<OrderStatus>(u"busy").has_value()) << "not an order status";
    EXPECT_FALSE(fromWire<PrintStatus>(u"error").has_value()) << "case matters";
    // Null is an enumerator like the others, so the result is a filled optional and not an empty
    // one.
    EXPECT_EQ(fromWire<PrintStatus>(u"Null"), PrintStatus::Null);
}

TEST(WireEnum, ValueListsAreInTheirJsonOrder)
{
    // Joined into one string, the names fail the check when a value is added, missing or moved.
    // The two lists differ only in places 11 and 12: Paid and Deleted for orders, busy and
    // PrintError for tables.
    QStringList names;
    for (OrderStatus s : enumValues<OrderStatus>())
        names << toWire(s);
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("Ready,reserved,Order,Check,clearing,Keep,momo,tto_check,Escort,"
                             "merge,Paid,Deleted,PrintCheck,CheckBill"));
    names.clear();
    for (TableStatus s : enumValues<TableStatus>())
        names << toWire(s);
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("Ready,reserved,Order,Check,clearing,Keep,momo,tto_check,Escort,"
                             "merge,busy,PrintError,PrintCheck,CheckBill"));
    EXPECT_EQ(enumValues<ReceiptStatus>().size(), 2);
    EXPECT_EQ(toWire(ActionStatusCooking::unserve), QStringLiteral("unserve"));
}

TEST(Colours, SharedNamesAreOneColour)
{
    EXPECT_EQ(OrderStatusColor::ready, CommonColor::tableReserved);
    EXPECT_EQ(CommonColor::ttcheck, CommonColor::salomie);
    // A QRgb reads 0xAARRGGBB, so the leading FF means fully opaque.
    EXPECT_EQ(QColor(CommonColor::textColor).rgba(), 0xFF212121u);
    EXPECT_EQ(RevervationStatusColor::deleted, 0xFF000000u);
    EXPECT_EQ(getColorByPrint(), 0xFFB71C1Cu);
}

struct HexCase
{
    const char *text;
    // Empty when the text must be refused. Six-digit texts are expected with FF as their alpha.
    std::optional<QRgb> expected;
};

class HexColorTable : public ::testing::TestWithParam<HexCase>
{
};

TEST_P(HexColorTable, Parses)
{
    const HexCase c = GetParam();
    EXPECT_EQ(HexColor::getColorFromHex(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Eight digits carry the alpha first: "8039ac49" has alpha 80. A leading # may be missing or
// doubled. Texts of 5, 7 and 9 digits are refused, and so is "+12345", which has six characters
// but a sign that is no hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexColorTable,
    ::testing::Values(HexCase{"#39ac49", 0xFF39AC49}, HexCase{"39AC49", 0xFF39AC49},
                      HexCase{"8039ac49", 0x8039AC49}, HexCase{"#8039AC49", 0x8039AC49},
                      HexCase{"##39ac49", 0xFF39AC49}, HexCase{"", std::nullopt},
                      HexCase{"#", std::nullopt}, HexCase{"12345", std::nullopt},
                      HexCase{"#zzzzzz", std::nullopt}, HexCase{"1234567", std::nullopt},
                      HexCase{"+12345", std::nullopt}, HexCase{"123456789", std::nullopt},
                      HexCase{"red", std::nullopt}));

TEST(HexColor, BadTextsFallBackInsteadOfFailing)
{
    EXPECT_EQ(HexColor::button(QStringLiteral("")), QColor(Qt::white));
    EXPECT_EQ(HexColor::button(QStringLiteral("not a colour")), QColor(Qt::white));
    // Each helper has its own fallback: button gives white, label the common text colour.
    EXPECT_EQ(HexColor::label(QStringLiteral("#12")).rgba(), CommonColor::textColor);
    EXPECT_EQ(HexColor::label(QStringLiteral("#FF7272")).rgba(), CommonColor::bittersweet);
    // The alpha from the text is kept, and the black passed by the caller is used only when
    // parsing fails.
    EXPECT_EQ(hexColor(QStringLiteral("8039ac49"), Qt::black).alpha(), 0x80);
}

TEST(Constants, Lists)
{
    const QStringList &statuses = defaultStatusTable();
    // Stops the test on a wrong size, since the next check reads index 11.
    ASSERT_EQ(statuses.size(), 14);
    // The word "null" as ordinary text, not a null string.
    EXPECT_EQ(statuses[11], QStringLiteral("null"));
    EXPECT_EQ(statuses.first(), QStringLiteral("Order"));
    EXPECT_EQ(statuses.last(), QStringLiteral("CheckBill"));

    QStringList handheld;
    // An option that does not say whether it works on mobile counts as unsupported.
    for (const ValueOption &o : printerConnectOptions()) {
        if (o.isMobileSupported.value_or(false))
            handheld << o.value;
    }
    EXPECT_EQ(handheld, (QStringList{QStringLiteral("0"), QStringLiteral("3")}));
    EXPECT_EQ(fallbackLanguage().languageCode, QStringLiteral("en"));
    EXPECT_EQ(fallbackLanguage().flagImageName, QStringLiteral("en.jpg"));
}

TEST(BoxDecoration, PaintsFillBorderAndShadow)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    // A new QImage has undefined content, so the alpha checks need this known background.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        commonDecoration().paint(painter, QRectF(5, 5, 20, 20));
    }
    // The box runs from 5 to 25 both ways: (15, 15) is its middle, (5, 15) lies on the left
    // border, (26, 26) is just past the lower right corner and (1, 1) is outside on the side
    // without shadow.
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 15).rgb(), QColor(CommonColor::greyBorder).rgb());
    EXPECT_GT(image.pixelColor(26, 26).alpha(), 0) << "the shadow falls below and to the right";
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(borderCommon(Qt::red).borderWidth, 0.5);
    EXPECT_FALSE(borderCommon(Qt::red).shadow.has_value());
}

} // namespace
