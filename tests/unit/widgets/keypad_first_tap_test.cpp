#include "app/application/keyboard/keyboard_bloc.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "tests/support/input_events.h"
#include "tests/support/test_env.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brevane {
namespace {

// A button beside the cash pad (the check-bill screen's back arrow) tapped by a finger: the press
// gives it the keyboard, the finger rests while the program runs on, then lifts. The button acts
// at this first tap, and the pad has the keyboard again afterwards, so typed digits still reach it.
TEST(CashPadBesideAButton, AFingerTapOnTheButtonActsAndThePadTakesTheKeyboardBackAfter)
{
    auto bloc = makeBloc<KeyboardBloc>(qint64(0), 10);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *pad = new KeyboardActionWidget(
        bloc.get(), nullptr, [] {}, 0);
    column->addWidget(pad);
    auto *back = new QPushButton(QStringLiteral("\u2190"), &window);
    column->addWidget(back);
    int taps = 0;
    QObject::connect(back, &QPushButton::clicked, [&taps] { ++taps; });
    window.show();
    test::pumpEvents(20);
    ASSERT_EQ(window.focusWidget(), pad);

    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        test::fingerTap(back, 80);
        EXPECT_EQ(taps, round) << "the tap was lost";
        test::pumpEvents(20);
        EXPECT_EQ(window.focusWidget(), pad) << "the pad takes the keyboard back after the tap";
    }
    test::keyClicks(pad, QStringLiteral("12"));
    EXPECT_EQ(keyboardWholeNumber(bloc->value()), 12);
}

} // namespace
} // namespace brevane
