/*
 * Drives the key pads with clicks and key presses and checks what they show and what they hand on.
 * The plain number pad reports each key to a callback; the other pads sit on a KeyboardBloc, and
 * the tests read the typed value back from that bloc or from the pad's display. Keys are looked up
 * by label or object name, so renaming one breaks its test. Where focus matters, the window is
 * shown and events are pumped before the result is read.
 */
#include "app/application/keyboard/keyboard_bloc.h"
#include "app/widgets/keypad/calculator_button_widget.h"
#include "app/widgets/keypad/custom_calculator_size_of_guest.h"
#include "app/widgets/keypad/input_keyboard_widget.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/keypad/numpad_button_widget.h"
#include "app/widgets/keypad/numpad_widget.h"
#include "tests/support/input_events.h"
#include "tests/support/test_env.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// A missing key ends only this helper, since ASSERT_NE returns from the function it stands in: the
// test is marked failed but runs on. The return also keeps click() from getting a null pointer.
void tap(QWidget *root, const QString &name)
{
    auto *key = root->findChild<QAbstractButton *>(name);
    ASSERT_NE(key, nullptr) << name.toStdString();
    click(key);
    pumpEvents(0);
}

// One row of the size table: the width offered, the key side expected from it, and the area all
// keys should cover together.
struct PadWidth
{
    int width;
    double key;
    QSize pad;
};

class NumpadSizes : public ::testing::TestWithParam<PadWidth>
{
};

TEST_P(NumpadSizes, KeysFollowTheWidthTheyGet)
{
    const PadWidth c = GetParam();
    NumpadWidget pad([](NumpadInput) {});
    pad.resize(c.width, pad.heightForWidth(c.width));
    pad.show();
    EXPECT_DOUBLE_EQ(pad.currentKeySize(), c.key);
    EXPECT_EQ(pad.heightForWidth(c.width), c.pad.height());
    // Four keys across, three keys down, with 7 8 9 on top and 1 2 3 at the bottom.
    QRect keys;
    // The empty label is the back key. A null QRect adds nothing to a union, so the result is
    // exactly the box around the twelve keys.
    for (const char *label : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "GO", ""})
        keys |= pad.key(label)->geometry();
    EXPECT_EQ(keys.size(), c.pad);
    EXPECT_EQ(pad.key("7")->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(pad.key("1")->y(), int(2 * c.key));
    // With 75 pixel keys the fourth column starts at x = 225 with the back key, GO begins one row
    // down at y = 75, and 0 shares the bottom row with 1 at y = 150.
    EXPECT_EQ(pad.key("")->geometry().topLeft(), QPoint(int(3 * c.key), 0));
    EXPECT_EQ(pad.key("GO")->y(), int(c.key));
    EXPECT_EQ(pad.key("0")->y(), int(2 * c.key));
}

// Four keys share the width, up to 100 pixels each: 300 / 4 = 75 and 400 / 4 = 100, while 800 / 4
// = 200 is held at 100, so the keys still cover only 400 by 300.
INSTANTIATE_TEST_SUITE_P(Widths, NumpadSizes,
                         ::testing::Values(PadWidth{300, 75, QSize(300, 225)},
                                           PadWidth{400, 100, QSize(400, 300)},
                                           PadWidth{800, 100, QSize(400, 300)}));

// NumpadInput holds either a number or a command, so one vector records both kinds in the order
// they were pressed.
TEST(Numpad, KeysReportDigitsAsNumbersAndTheTwoCommands)
{
    std::vector<NumpadInput> seen;
    NumpadWidget pad([&](NumpadInput input) { seen.push_back(input); });
    pad.resize(400, 300);
    for (const char *label : {"1", "5", "9", "0", "", "GO"})
        click(pad.key(label));
    const std::vector<NumpadInput> expected{1, 5, 9, 0, NumpadCommand::Back, NumpadCommand::Enter};
    EXPECT_EQ(seen, expected);

    // The physical keyboard reaches the same callback.
    seen.clear();
    keyClick(&pad, Qt::Key_7, "7");
    keyClick(&pad, Qt::Key_Backspace);
    // Qt tells the main Return key from the keypad's Enter key, so both are pressed and the same
    // command is expected twice.
    keyClick(&pad, Qt::Key_Return);
    keyClick(&pad, Qt::Key_Enter);
    keyClick(&pad, Qt::Key_A); // no key of the pad
    const std::vector<NumpadInput> typed{7, NumpadCommand::Back, NumpadCommand::Enter,
                                         NumpadCommand::Enter};
    EXPECT_EQ(seen, typed);
}

TEST(Numpad, KeysAreWhiteEvenWhenDisabled)
{
    NumpadButtonWidget key("5", 100);
    key.setEnabled(false);
    EXPECT_EQ(key.currentBackground(), QColor(Qt::white));
    EXPECT_EQ(key.size(), QSize(100, 100));
    // The third argument counts key heights: 80 pixels times 2 gives a key 160 high and still 80
    // wide.
    NumpadButtonWidget tall("0", 80, 2);
    EXPECT_EQ(tall.size(), QSize(80, 160));
}

TEST(CalculatorKey, TurnsTheHoverColourUnderThePointer)
{
    CalculatorButtonWidget key("7", 64, 64, [] {});
    EXPECT_EQ(key.currentBackground(), QColor(Qt::white));
    // The events are sent straight to the key, so no real pointer is needed, and sendEvent returns
    // only after they are handled, so the colour can be read at once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&key, &enter);
    EXPECT_EQ(key.currentBackground(), QColor(0x80, 0xD6, 0xFF));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&key, &leave);
    EXPECT_EQ(key.currentBackground(), QColor(Qt::white));
}

// A fresh fixture is built for each test, so each starts from a bloc at zero. The pads hold a raw
// pointer to it and are locals of the test body, so they are gone before the bloc is.
class ActionKeypad : public ::testing::Test
{
protected:
    BlocPtr<KeyboardBloc> bloc = makeBloc<KeyboardBloc>(qint64(0), 10);
};

TEST_F(ActionKeypad, DigitsShowAsAnAmountWithTheOwnersDecimals)
{
    int applied = 0;
    KeyboardActionWidget pad(
        bloc.get(), nullptr, [&] { ++applied; }, 2);
    for (const char *digit : {"1", "2", "3", "4"})
        tap(&pad, QStringLiteral("caculatorButton_") + digit);
    // The two decimals exist only in the display: the bloc holds 1234 while the pad shows
    // 1,234.00.
    EXPECT_EQ(keyboardWholeNumber(bloc->value()), 1234);
    EXPECT_EQ(pad.displayedValue(), "1,234.00");

    // The blank key drops the last digit, 1234 to 123. The thousands key turns that into 123000,
    // and a 0 typed after it is appended as usual, giving 1230000.
    tap(&pad, "caculatorButton_blank");
    EXPECT_EQ(pad.displayedValue(), "123.00");
    tap(&pad, "thousand_mul_btn");
    EXPECT_EQ(keyboardWholeNumber(bloc->value()), 123000);
    tap(&pad, "caculatorButton_0");
    EXPECT_EQ(keyboardWholeNumber(bloc->value()), 1230000);

    // The apply button belongs to the owner: it does not apply the value itself.
    tap(&pad, "number_apply_button");
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(holds_alternative<KeyboardPressSuccess>(bloc->state()));

    tap(&pad, "clear_btn");
    EXPECT_EQ(keyboardWholeNumber(bloc->value()), 0);
    // A cleared pad shows a bare 0, without the two decimals other amounts get here.
    EXPECT_EQ(pad.displayedValue(), "0");
}

TEST_F(ActionKeypad, ThousandsLeaveZeroAloneAndQuickFillNeedsAnAction)
{
    KeyboardActionWidget pad(bloc.get(), nullptr, [] {});
    tap(&pad, "thousand_mul_btn");
    EXPECT_EQ(pad.displayedValue(), "0");
    // A null quick fill callback leaves the key in place but disabled; the second pad, given a
    // callback, runs it on a tap.
    auto *quickFill = pad.findChild<QAbstractButton *>("quickfill_btn");
    EXPECT_FALSE(quickFill->isEnabled());

    int filled = 0;
    KeyboardActionWidget withFill(
        bloc.get(), [&] { ++filled; }, [] {});
    tap(&withFill, "quickfill_btn");
    EXPECT_EQ(filled, 1);
}

// At the cash desk amounts are typed as often as tapped: the pad that appears has the keyboard,
// unless a text field has it or a dialog lies over the page.
TEST(ActionKeypadKeyboard, TakesTheKeyboardWhenFreeAndTypesAsItsKeys)
{
    // Declared before the window so that it outlives the pads, which the window owns once they are
    // in its layout.
    auto bloc = makeBloc<KeyboardBloc>(qint64(0), 10);
    int applied = 0;
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    column->addWidget(field);
    window.show();
    field->setFocus();
    auto *busy = new KeyboardActionWidget(
        bloc.get(), nullptr, [] {}, 0);
    column->addWidget(busy);
    busy->show();
    test::pumpEvents(20);
    EXPECT_EQ(window.focusWidget(), field) << "a field being typed in keeps the keyboard";

    // Deleting the field frees the keyboard. The first pad goes too, so that only the new one can
    // take it.
    delete field;
    delete busy;
    auto *pad = new KeyboardActionWidget(
        bloc.get(), nullptr, [&] { ++applied; }, 0);
    column->addWidget(pad);
    pad->show();
    test::pumpEvents(20);
    ASSERT_EQ(window.focusWidget(), pad);
    test::keyClicks(pad, QStringLiteral("7050"));
    EXPECT_EQ(keyboardWholeNumber(bloc->value()), 7050);
    // Backspace turns 7050 into 705, Return runs the owner's callback once, and Delete clears the
    // value to 0.
    test::keyClick(pad, Qt::Key_Backspace);
    EXPECT_EQ(pad->displayedValue(), "705");
    test::keyClick(pad, Qt::Key_Return);
    EXPECT_EQ(applied, 1);
    test::keyClick(pad, Qt::Key_Delete);
    EXPECT_EQ(keyboardWholeNumber(bloc->value()), 0);

    // A tile tapped beside the pad takes the focus as Qt gives it; typing still reaches the pad.
    auto *tile = new QPushButton(QStringLiteral("Change fund"), &window);
    column->addWidget(tile);
    tile->show();
    tile->setFocus(Qt::MouseFocusReason);
    test::pumpEvents(20);
    EXPECT_EQ(window.focusWidget(), pad);

    // Under an open dialog a new pad leaves the keyboard where it is.
    auto *dialog = new QDialog(&window);
    auto *inDialog = new QLineEdit(dialog);
    dialog->show();
    inDialog->setFocus();
    auto *under = new KeyboardActionWidget(
        bloc.get(), nullptr, [] {}, 0);
    column->addWidget(under);
    under->show();
    test::pumpEvents(20);
    EXPECT_FALSE(under->hasFocus());
}

TEST(GuestKeypad, TypesWithinTheLimitAndKeepsTheShownCount)
{
    // The limit of 2 lets 99 in and drops the third digit without disturbing the count.
    auto bloc = makeBloc<KeyboardBloc>(qint64(0), 2);
    CustomCalculatorSizeOfGuest pad(bloc.get());
    tap(&pad, "caculatorButtonGuess_9");
    tap(&pad, "caculatorButtonGuess_9");
    EXPECT_EQ(pad.displayedValue(), "99");
    tap(&pad, "caculatorButtonGuess_3");
    EXPECT_EQ(pad.displayedValue(), "99");
    tap(&pad, "caculatorButtonGuess_blank");
    EXPECT_EQ(pad.displayedValue(), "9");
    EXPECT_EQ(pad.numberOfGuest(), 9);
    tap(&pad, "caculatorButtonGuess_0");
    EXPECT_EQ(pad.numberOfGuest(), 90);
}

TEST(GuestKeypad, TakesDigitsAndBackspaceFromTheKeyboard)
{
    auto bloc = makeBloc<KeyboardBloc>(qint64(0), 2);
    CustomCalculatorSizeOfGuest pad(bloc.get());
    EXPECT_TRUE(pad.focusPolicy() & Qt::TabFocus) << "Tab reaches the pad";
    // The x is skipped and does not end the entry, so 4x7 gives 47.
    test::keyClicks(&pad, QStringLiteral("4x7"));
    EXPECT_EQ(pad.numberOfGuest(), 47);
    test::keyClick(&pad, Qt::Key_Backspace);
    EXPECT_EQ(pad.displayedValue(), "4");
}

// A bloc started with text keeps text, so 007 stays three characters where a number would shrink
// to 7. The mask shows one star per character, and C leaves an empty string, not a 0.
TEST(InputKeypad, MasksAPasswordAndKeepsItsLeadingZeros)
{
    auto bloc = makeBloc<KeyboardBloc>(QString(), 10);
    InputKeyboardWidget pad(bloc.get(), false);
    for (const char *key : {"0", "0", "7"})
        tap(&pad, QStringLiteral("inputKeyboard_") + key);
    EXPECT_EQ(bloc->value(), KeyboardValue(QStringLiteral("007")));
    EXPECT_EQ(pad.displayedValue(), "***");
    tap(&pad, "inputKeyboard_blank");
    EXPECT_EQ(pad.displayedValue(), "**");
    tap(&pad, "inputKeyboard_C");
    EXPECT_EQ(bloc->value(), KeyboardValue(QString()));
    EXPECT_EQ(pad.displayedValue(), "");
}

TEST(InputKeypad, ShowsAnAmountInMoneyDisplay)
{
    // The starting 0 gives way to the first digit: typing 1500 shows 1,500 with no zero in front.
    auto bloc = makeBloc<KeyboardBloc>(QStringLiteral("0"), 10);
    InputKeyboardWidget pad(bloc.get(), true);
    EXPECT_EQ(pad.displayedValue(), "0");
    for (const char *key : {"1", "5", "0", "0"})
        tap(&pad, QStringLiteral("inputKeyboard_") + key);
    EXPECT_EQ(pad.displayedValue(), "1,500");
}

} // namespace
