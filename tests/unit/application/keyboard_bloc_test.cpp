/*
 * Feeds key events to a keypad bloc and checks the value it holds and how often it announces a
 * change. A small fixture builds the bloc, turns digits or characters into one event each and
 * counts the stateChanged signals. Values are read straight after add() with no event loop in
 * between, so the tests depend on an event being handled before add() returns.
 */
#include "app/application/keyboard/keyboard_bloc.h"

#include <gtest/gtest.h>

#include <variant>

using namespace brevane;

namespace {

// A keypad with a spy on its emissions.
struct Pad
{
    Pad(KeyboardValue initial, int maxLength) : bloc(makeBloc<KeyboardBloc>(initial, maxLength))
    {
        // Connected once the bloc exists, so the count starts at 0 whatever the initial state was.
        // The lambda keeps this, so a Pad must stay where it was built.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { ++emitted; });
    }
    KeyboardValue shown() const
    {
        // The fixed return type lets the alternatives hold their value in different types and
        // still come out as one KeyboardValue.
        return visit(
            [](const auto &s) -> KeyboardValue {
                using T = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<T, KeyboardApply>)
                    return s.value;
                else
                    return s.value;
            },
            bloc->state());
    }
    void digits(std::initializer_list<int> keys)
    {
        for (int key : keys)
            bloc->add(PressNumber{true, qint64(key)});
    }
    void chars(const QString &text)
    {
        for (QChar c : text)
            bloc->add(PressNumber{false, QString(c)});
    }

    BlocPtr<KeyboardBloc> bloc;
    int emitted = 0;
};

KeyboardValue num(qint64 n)
{
    return n;
}
KeyboardValue text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(KeyboardBloc, NumericDigitLimitRefusesSilently)
{
    Pad pad(num(0), 2);
    pad.digits({9, 9});
    EXPECT_EQ(pad.bloc->value(), num(99));
    const int before = pad.emitted;
    pad.digits({9});
    EXPECT_EQ(pad.bloc->value(), num(99));
    EXPECT_EQ(pad.emitted, before) << "a refused digit emits nothing";

    // Ten of the eleven nines fit, and the result is beyond 32 bits.
    Pad money(num(0), 10);
    money.digits({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    EXPECT_EQ(money.bloc->value(), num(9999999999LL));
}

TEST(KeyboardBloc, LeadingZeroAndBackspaceOnNumbers)
{
    Pad pad(num(0), 9);
    pad.digits({0, 0});
    EXPECT_EQ(pad.bloc->value(), num(0));
    EXPECT_EQ(pad.emitted, 1) << "the second 0 gives an equal state, which is not emitted";
    pad.digits({7});
    // Dropping the last digit of 7 leaves 0, and a further backspace stays there.
    pad.bloc->add(BackSpace{true});
    EXPECT_EQ(pad.bloc->value(), num(0));
    pad.bloc->add(BackSpace{true});
    EXPECT_EQ(pad.bloc->value(), num(0));
}

TEST(KeyboardBloc, TimesThousand)
{
    struct Case
    {
        qint64 start;
        int maxLength;
        qint64 expected;
    };
    // The product counts against the limit: 5000 has four digits, so a limit of 3 keeps 5, and
    // 10000000 would grow to eleven digits, so a limit of 10 keeps it.
    for (const Case &c : {Case{0, 10, 0}, Case{5, 3, 5}, Case{5, 10, 5000},
                          Case{10000000, 10, 10000000}, Case{999999, 10, 999999000}}) {
        Pad pad(num(0), c.maxLength);
        pad.bloc->add(SetValue{true, c.start});
        pad.bloc->add(PowTripleRequest{true});
        EXPECT_EQ(pad.bloc->value(), num(c.expected)) << c.start << " x 1000 with " << c.maxLength;
        EXPECT_TRUE(holds_alternative<KeyboardPressSuccess>(pad.bloc->state()));
    }
}

TEST(KeyboardBloc, SetValueIgnoresTheLimitUntilTheNextKey)
{
    Pad pad(num(0), 2);
    pad.bloc->add(SetValue{true, qint64(250)});
    EXPECT_EQ(pad.bloc->value(), num(250));
    // 2501 would be longer still, so the key is refused, while backspace still works and cuts 250
    // to 25.
    pad.digits({1});
    EXPECT_EQ(pad.bloc->value(), num(250));
    pad.bloc->add(BackSpace{true});
    EXPECT_EQ(pad.bloc->value(), num(25));

    // A preset near the top of the range refuses further digits instead of overflowing.
    Pad big(num(0), 30);
    // About 1.8e18, which has 19 digits: the limit of 30 would let another in, but ten times the
    // value no longer fits a qint64.
    big.bloc->add(SetValue{true, std::numeric_limits<qint64>::max() / 5});
    big.digits({9});
    EXPECT_EQ(big.bloc->value(), num(std::numeric_limits<qint64>::max() / 5));
}

TEST(KeyboardBloc, TextUse)
{
    Pad pad(text(""), 10);
    pad.chars(QStringLiteral("0123456789"));
    EXPECT_EQ(pad.bloc->value(), text("0123456789"));
    const int before = pad.emitted;
    pad.chars(QStringLiteral("X"));
    EXPECT_EQ(pad.bloc->value(), text("0123456789"));
    EXPECT_EQ(pad.emitted, before) << "the unchanged value is an equal state";

    Pad zero(text(""), 10);
    zero.chars(QStringLiteral("05"));
    EXPECT_EQ(zero.bloc->value(), text("05")) << "leading zeros stay in text use";

    Pad empty(text(""), 10);
    empty.bloc->add(BackSpace{false});
    EXPECT_EQ(empty.bloc->value(), text(""));
    EXPECT_TRUE(holds_alternative<KeyboardPressSuccess>(empty.bloc->state()));
}

TEST(KeyboardBloc, ClearValueFollowsTheKindOfTheValue)
{
    Pad price(text("0"), 10);
    // The flag says number but the value is text, so it clears to empty text; below, the flag says
    // text and the number clears to 0.
    price.bloc->add(ClearValue{true});
    EXPECT_EQ(price.bloc->value(), text(""));

    Pad count(num(0), 9);
    count.digits({4, 2});
    count.bloc->add(ClearValue{false});
    EXPECT_EQ(count.bloc->value(), num(0));
}

TEST(KeyboardBloc, ApplyHandsBackAWholeNumberAndTypingContinues)
{
    Pad pad(num(0), 10);
    pad.digits({1, 2, 3});
    pad.bloc->add(ApplyValue{true});
    // An ASSERT, because get() on the next line throws if the state is another alternative.
    ASSERT_TRUE(holds_alternative<KeyboardApply>(pad.bloc->state()));
    EXPECT_EQ(get<KeyboardApply>(pad.bloc->state()), (KeyboardApply{123, 123}));
    EXPECT_EQ(pad.bloc->appliedValue(), num(123));
    // The 4 is appended to the applied 123; applying does not start a new number.
    pad.digits({4});
    EXPECT_EQ(pad.bloc->value(), num(1234));
    EXPECT_EQ(pad.shown(), num(1234));
}
