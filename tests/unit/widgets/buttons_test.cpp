/*
 * Drives the shared buttons without a user: each test builds a widget, gives it a fixed size,
 * sends it synthetic presses and compares callback counts, colours, shown labels and gradient
 * stops with expected values. The size comes before the tap because taps land at coordinates
 * inside the widget. Handlers count into locals declared ahead of the button, so the counters
 * outlive the connections. The last test leaves buttons aside and checks the picture cache by
 * counting how often its paint callback runs.
 */
#include "app/core/common_color.h"
#include "app/core/platform.h"
#include "app/ui_kit/face_picture.h"
#include "app/widgets/buttons/common_button_widget.h"
#include "app/widgets/buttons/gradient_button.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/buttons/select_one_toggle_button.h"
#include "tests/support/test_env.h"

#include "tests/unit/widgets/element_test_support.h"
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace brevane;

namespace {

// The two lists run in step: the label at an index is drawn for the value at the same index, so
// "Japan" goes with "JP". An entry added to one needs its partner in the other, and the count of 3
// passed to the toggles has to follow.
const QStringList kLabels{"Vietnam", "Japan", "Other"};
const QStringList kValues{"VN", "JP", "OT"};

// One starting choice and the buttons it should draw as chosen. An absent value and a value
// outside kValues are separate cases, because they draw differently.
struct ToggleCase
{
    const char *name;
    std::optional<QString> selected;
    // One flag per button, in the order of kLabels.
    QList<bool> drawn;
};

TEST(SelectOneToggleButton, DrawsTheGivenChoiceOrTheFirstWithoutReportingIt)
{
    const ToggleCase cases[] = {
        {"no value: the first", std::nullopt, {true, false, false}},
        {"a known value", QString("JP"), {false, true, false}},
        {"an unknown value: none", QString("XX"), {false, false, false}},
    };
    for (const ToggleCase &c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // A new toggle per case, with its counter at 0 beforehand, so a report made during
        // construction would be counted too.
        SelectOneToggleButton toggle(
            3, kLabels, [&](const QString &) { ++calls; }, kValues, c.selected);
        EXPECT_EQ(toggle.isSelected(), c.drawn);
        for (int i = 0; i < 3; ++i) {
            // Object names come from the value, not the label: the first button is
            // "toggleItem_VN".
            EXPECT_EQ(toggle.button(i)->objectName(), "toggleItem_" + kValues[i]);
            EXPECT_EQ(toggle.button(i)->property("chosen").toBool(), c.drawn[i]);
        }
        EXPECT_EQ(calls, 0);
        // What is drawn and what is selected can differ: with no value the first button is drawn
        // chosen while selected() stays empty, and "XX" is kept although no button shows it.
        EXPECT_EQ(toggle.selected(), c.selected);
    }
}

TEST(SelectOneToggleButton, EveryPressReportsItsValueAlsoForTheChosenOne)
{
    QStringList reported;
    SelectOneToggleButton toggle(
        3, kLabels, [&](const QString &v) { reported.append(v); }, kValues);
    // click() emits its signal before it returns, so the list is complete without running the
    // event loop.
    toggle.button(0)->click(); // already drawn chosen
    toggle.button(0)->click();
    toggle.button(2)->click();
    // Two presses on the first button give "VN" twice, and the press on the third gives "OT"; a
    // toggle that reported only changes would lose at least one "VN".
    EXPECT_EQ(reported, QStringList({"VN", "VN", "OT"}));
    EXPECT_EQ(toggle.isSelected(), QList<bool>({false, false, true}));
    EXPECT_EQ(toggle.selected(), QString("OT"));
}

TEST(MoneyButtonWidget, ColoursFollowTheQuantityAndEachAreaHasItsOwnTap)
{
    MoneyButtonWidget empty("1,000", 0);
    EXPECT_EQ(empty.boxColor(), QColor(0xFFE0E0E0));
    EXPECT_EQ(empty.badgeColor(), QColor(0xFF9E9E9E));

    int labelTaps = 0;
    int badgeTaps = 0;
    // The third argument marks the button as selected.
    MoneyButtonWidget one("1,000", 1, true);
    QObject::connect(&one, &MoneyButtonWidget::tapped, [&] { ++labelTaps; });
    QObject::connect(&one, &MoneyButtonWidget::quantityTapped, [&] { ++badgeTaps; });
    EXPECT_EQ(one.boxColor(), QColor(CommonColor::salomie));
    EXPECT_EQ(one.badgeColor(), QColor(CommonColor::pictonBlue));
    // The tap points below depend on this width: at 300 wide, x = 20 falls on the quantity badge,
    // while 200 and 250 fall on the label area.
    one.resize(300, 60);
    brevane::test::tap(&one, QPoint(20, 30));
    brevane::test::tap(&one, QPoint(200, 30));
    brevane::test::tap(&one, QPoint(250, 30));
    // One tap on the badge and two on the label, with neither area raising the other's signal.
    EXPECT_EQ(badgeTaps, 1);
    EXPECT_EQ(labelTaps, 2);

    // Without a receiver a tap does nothing (and does not crash).
    MoneyButtonWidget bare("500", 2);
    bare.resize(300, 60);
    brevane::test::tap(&bare, QPoint(20, 30));
}

// A receiver gone before the tap is not called: the connection went with it. The grids connect
// their cells to the screen that owns the holder, which may close while a cell is still shown.
TEST(ReusableControls, AReceiverDestroyedBeforeTheTapIsNotCalled)
{
    int calls = 0;
    MoneyButtonWidget money("1,000", 1);
    money.resize(300, 60);
    {
        // The receiver is the context object of both connections. Qt drops them when it is
        // destroyed at the end of this block, before either tap is sent.
        auto receiver = std::make_unique<QObject>();
        QObject::connect(&money, &MoneyButtonWidget::tapped, receiver.get(), [&] { ++calls; });
        QObject::connect(&money, &MoneyButtonWidget::quantityTapped, receiver.get(),
                         [&] { ++calls; });
    }
    // One tap on the badge and one on the label, so both dropped connections are exercised.
    brevane::test::tap(&money, QPoint(20, 30));
    brevane::test::tap(&money, QPoint(200, 30));

    CommonButtonWidget common("Send", "send.png");
    GradientButton gradient(QColor("#42A5F5"), new QPushButton("Pho"));
    // Both kinds are handled through their common base, whose clicked signal is the one they
    // report with; (100, 32) is the middle of the 200x64 size.
    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(&common), static_cast<QAbstractButton *>(&gradient)}) {
        button->resize(200, 64);
        {
            auto receiver = std::make_unique<QObject>();
            QObject::connect(button, &QAbstractButton::clicked, receiver.get(), [&] { ++calls; });
        }
        brevane::test::tap(button, QPoint(100, 32));
    }
    EXPECT_EQ(calls, 0);
}

TEST(MoneyButtonWidget, ALongCountStaysWithinItsBadge)
{
    // From one digit to seven, in a button whose size stays the same, so only the font can make
    // room for the longer counts.
    for (const qint64 quantity : {qint64(1), qint64(999), qint64(99999), qint64(9999999)}) {
        MoneyButtonWidget button("100,000", quantity);
        button.resize(240, 56);
        // Read after the resize, so the badge and the font belong to the same 240x56 layout.
        const qreal room = button.badgeRect().width();
        EXPECT_LE(QFontMetricsF(button.quantityFont()).horizontalAdvance(QString::number(quantity)),
                  room)
            << quantity;
    }
}

TEST(CommonButtonWidget, ADisabledButtonTakesNoTapsAndTheLabelIsForTheDesktopOnly)
{
    int taps = 0;
    CommonButtonWidget enabled("Send", "send.png");
    QObject::connect(&enabled, &QAbstractButton::clicked, [&] { ++taps; });
    enabled.resize(200, 64);
    // Without a point the tap goes to the centre of the widget, which is why the button is resized
    // first.
    brevane::test::tap(&enabled);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(enabled.showsLabel());

    CommonButtonWidget disabled("Pay", "payment.png", true);
    QObject::connect(&disabled, &QAbstractButton::clicked, [&] { ++taps; });
    disabled.resize(200, 64);
    brevane::test::tap(&disabled);
    // The counter is shared with the enabled button, so it stays at 1 only if the disabled one
    // added nothing.
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(disabled.disabled());

    // The override reaches beyond this widget, so it has to be reset before the test ends or later
    // tests would run as Android. The expectation in between does not return on failure, so the
    // reset is still reached.
    Platform::setOverride(PlatformKind::Android);
    CommonButtonWidget handheld("Send", "send.png");
    EXPECT_FALSE(handheld.showsLabel());
    Platform::resetOverride();
}

// Labels of the cash reasons and the action buttons read whole at the widths the screens give
// them: a cash reason too wide for a line takes two in the tiles' type, the type gets smaller
// only after that, and only a label too long even then is cut.
TEST(ButtonLabels, ShrinkBeforeTheyAreCut)
{
    {
        MoneyButtonWidget supplier(QStringLiteral("Supplier payment"), 1);
        MoneyButtonWidget petty(QStringLiteral("Petty cash"), 1);
        for (MoneyButtonWidget *button : {&supplier, &petty})
            button->resize(220, 76);
        // The line break is part of the returned text. At the same width "Petty cash" fits on one
        // line and gets no break.
        EXPECT_EQ(supplier.shownLabel(), QStringLiteral("Supplier\npayment"));
        EXPECT_EQ(petty.shownLabel(), QStringLiteral("Petty cash"));
    }
    struct Case
    {
        const char *label;
        int width;
        // Whether the full text is expected to survive, on one line or on two.
        bool whole;
    };
    const Case moneyCases[] = {
        {"Supplier payment", 220, true},
        {"Petty cash", 220, true},
        {"500,000", 230, true},
        {"A reason far too long for any cash button at all", 220, false},
    };
    for (const Case &c : moneyCases) {
        SCOPED_TRACE(c.label);
        MoneyButtonWidget button(QString::fromUtf8(c.label), 1);
        button.resize(c.width, 76);
        // The break is turned back into a space before comparing, so "Supplier\npayment" counts as
        // whole while a shortened text does not.
        EXPECT_EQ(button.shownLabel().replace(QLatin1Char('\n'), QLatin1Char(' ')) ==
                      QString::fromUtf8(c.label),
                  c.whole)
            << button.shownLabel().toStdString();
        // Even a label that has to be cut must leave something to read.
        EXPECT_FALSE(button.shownLabel().isEmpty());
    }
    const Case actionCases[] = {
        {"Reprint", 148, true},
        {"Payment", 138, true},
        {"Tomorrow's cash", 300, true},
        {"A caption far too long for any action button", 148, false},
    };
    for (const Case &c : actionCases) {
        SCOPED_TRACE(c.label);
        CommonButtonWidget button(QString::fromUtf8(c.label), "payment.png");
        button.resize(c.width, 64);
        // Compared without replacing line breaks, so an action label counts as whole only when it
        // is uncut and on a single line.
        EXPECT_EQ(button.shownLabel() == QString::fromUtf8(c.label), c.whole)
            << button.shownLabel().toStdString();
    }
}

TEST(GradientButton, LightensByAFifthOfLightnessUpToWhite)
{
    // The step is an absolute 0.2 and not a fifth of the current value: 0.5 becomes 0.7 and black
    // rises from 0.0 to 0.2. The result is capped at 1.0, so 0.9 ends there instead of at 1.1.
    struct Case
    {
        double lightness;
        double lightened;
    } cases[] = {{0.5, 0.7}, {0.9, 1.0}, {1.0, 1.0}, {0.0, 0.2}};
    for (const Case &c : cases) {
        const QColor color = QColor::fromHslF(0.55, 0.6, c.lightness);
        const QGradientStops stops = GradientButton::buttonGradient(color);
        // Stops the test here on a wrong count, since both stops are indexed next.
        ASSERT_EQ(stops.size(), 2);
        // The first stop is the lightened colour and the second the colour as given. The tolerance
        // absorbs rounding in the colour conversion.
        EXPECT_NEAR(stops[0].second.lightnessF(), c.lightened, 0.01) << c.lightness;
        EXPECT_EQ(stops[1].second, color);
    }
}

TEST(GradientButton, ShrinksContentThatDoesNotFitAndRunsItsAction)
{
    int taps = 0;
    auto *label = new QPushButton("A very long product name indeed");
    GradientButton button(QColor("#42A5F5"), label);
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++taps; });
    button.resize(80, 40);
    button.show();
    // Lets the pending layout and resize events run before the label is measured.
    brevane::test::pumpEvents(10);
    EXPECT_LE(label->width(), 80);
    EXPECT_LE(label->height(), 40);
    // Sent straight to the outer button, so the label inside it, itself a push button, does not
    // receive the press.
    brevane::test::tap(&button, QPoint(40, 20));
    EXPECT_EQ(taps, 1);
}

} // namespace

namespace {

// Widgets of one look share one kept face; faces are given up, least recently drawn first, once
// the kept ones pass their bound, so faces that changed (a counted note) do not pile up.
TEST(FacePictures, OneLookIsPaintedOnceAndTheKeptFacesStayBounded)
{
    // Two widgets of equal size, so a face painted for one can serve the other when the look is
    // the same.
    QWidget first;
    QWidget second;
    first.resize(200, 100);
    second.resize(200, 100);
    int painted = 0;
    // Each run of this callback is one real painting; a face served from the cache leaves the
    // counter alone.
    const auto paint = [&painted](QPainter &p) {
        ++painted;
        p.fillRect(QRect(0, 0, 10, 10), Qt::red);
    };
    const QString look = QStringLiteral("facePicturesTest/first");
    const QPixmap face = cachedFacePicture(first, look, paint);
    // A null picture has no pixels to read, so the test stops before sampling one.
    ASSERT_FALSE(face.isNull());
    EXPECT_EQ(face.toImage().pixelColor(5, 5), QColor(Qt::red));
    cachedFacePicture(second, look, paint);
    EXPECT_EQ(painted, 1);

    // A face of 200x100 is about 78 KiB: 200 other looks are far more than the bound keeps.
    for (int i = 0; i < 200; ++i)
        cachedFacePicture(first, QStringLiteral("facePicturesTest/%1").arg(i), paint);
    // Counting starts again, so the two checks below see only their own requests.
    painted = 0;
    cachedFacePicture(first, QStringLiteral("facePicturesTest/199"), paint);
    EXPECT_EQ(painted, 0); // the latest is still kept
    cachedFacePicture(first, look, paint);
    EXPECT_EQ(painted, 1); // the oldest was given up and is painted again
}

} // namespace
