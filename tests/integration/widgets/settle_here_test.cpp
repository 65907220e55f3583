// Settle here: only a manager of a recall's level opens the dialog; the dialog shows what was
// read and the bill each choice leads to, and one confirmation hands the choice on once, with the
// staff member who allowed it.
#include "app/application/payment/paid_before.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/overlay_dialog.h"
#include "app/widgets/payment/settle_here.h"
#include "tests/support/input_events.h"
#include "tests/support/owner_staff.h"
#include "tests/support/signin_test_support.h"
#include "tests/support/split_receipts.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

using namespace brevane;
using namespace brevane::test;

namespace {

// The pho's bill filed where this terminal does not read, paid by Visa; the coffee's bill voided,
// its 50,000 of cash still on the order.
PaidBefore untoldSplit()
{
    using namespace split_receipts;
    Order order = splitOrder();
    holdVisa(order);
    holdCoffeeCash(order);
    // Only the coffee's bill is passed in, so no bill read here accounts for the Visa payment. The
    // tests rely on the outcome being settleable with two payments.
    return PaidBefore::decide(order, {coffeeBill("01", true, 30)}, {}, 0);
}

// Puts the button on a window of a terminal where each test signs in a cashier. The button fetches
// `paid` through a callback and hands each confirmed choice to `confirmed`, a list so that a
// choice handed on twice would show.
class SettleHere : public ::testing::Test
{
protected:
    SettleHere()
    {
        // The manager's 80 is below a recall's level, so the tests need an owner on the server:
        // staff S09, who enters 9999.
        addOwner(terminal.server.data());
        window.resize(1280, 720);
        window.show();
        button = new SettleHereButton(
            QStringLiteral("settle"), [this] { return paid; }, [] { return 0; },
            [this](PaidBefore::SettledHere choice) { confirmed.append(choice); }, &window);
        button->resize(200, 60);
        button->show();
    }
    // Null when no dialog is open or the open one has no password pad, so it also serves as a wait
    // condition.
    static InputPassword *pad()
    {
        QDialog *dialog = SignInTerminal::openDialog();
        return dialog ? dialog->findChild<InputPassword *>() : nullptr;
    }
    // The pad must already be open, since its result is used unchecked; callers wait for pad()
    // first.
    static void password(const QString &digits)
    {
        for (QChar digit : digits)
            click(pad()->findChild<QWidget *>(QStringLiteral("inputKeyboard_") + digit));
        click(pad()->findChild<QWidget *>("input_password_ok"));
    }
    template <typename T> T *inDialog(const QString &name)
    {
        return button->dialog() ? button->dialog()->findChild<T *>(name) : nullptr;
    }

    SignInTerminal terminal;
    QWidget window;
    SettleHereButton *button = nullptr;
    PaidBefore paid = untoldSplit();
    QList<PaidBefore::SettledHere> confirmed;
};

TEST_F(SettleHere, BelowTheLevelOfARecallNothingOpens)
{
    // Without this, nothing opening could also mean that there was nothing to settle, not that the
    // level was too low.
    ASSERT_TRUE(paid.settleable());
    terminal.signIn(QStringLiteral("3333")); // cashier, 50
    click(button);
    ASSERT_TRUE(waitUntil([] { return pad() != nullptr; }));
    password(QStringLiteral("1111")); // manager, 80: below a recall's level
    // A refused password leaves the pad open with an error, so the test has to cancel it.
    ASSERT_TRUE(waitUntil([] { return pad() && !pad()->errorMessage().isEmpty(); }));
    click(pad()->findChild<QWidget *>("input_password_cancel"));
    ASSERT_TRUE(waitUntil([] { return SignInTerminal::openDialog() == nullptr; }));
    // Lets a dialog that would open late appear before its absence is checked.
    pumpEvents(20);
    EXPECT_EQ(button->dialog(), nullptr);
    EXPECT_TRUE(confirmed.isEmpty());
}

TEST_F(SettleHere, TheOwnerSeesTheFactsAndConfirmsOnce)
{
    terminal.signIn(QStringLiteral("3333"));
    click(button);
    ASSERT_TRUE(waitUntil([] { return pad() != nullptr; }));
    // The owner only allows this one action; the cashier remains the one who signed in.
    password(QStringLiteral("9999"));
    ASSERT_TRUE(waitUntil([&] { return button->dialog() != nullptr; }));
    // A second tap while it is open asks nothing more.
    click(button);
    pumpEvents(20);
    // openDialog() does not report the settle dialog, so null here means that no second password
    // pad came up.
    EXPECT_EQ(SignInTerminal::openDialog(), nullptr);

    auto *receipts = inDialog<QLabel>(QStringLiteral("settle_here_receipts"));
    ASSERT_NE(receipts, nullptr);
    EXPECT_TRUE(receipts->text().contains(QStringLiteral("POS 01")));
    EXPECT_TRUE(receipts->text().contains(QStringLiteral("COFFEE")));
    auto *bill = inDialog<QLabel>(QStringLiteral("settle_here_bill"));
    ASSERT_NE(bill, nullptr);
    // Neither payment is marked yet, and the 0 matches what the button's second callback returns.
    EXPECT_EQ(bill->text(), settleHereBillText(paid, {false, false}, 0));
    EXPECT_TRUE(bill->text().contains(QStringLiteral("PHO")));
    ASSERT_EQ(paid.facts.payments.size(), 2);
    // The order of the two payments is not assumed: `card` is the index of the credit one, 1 -
    // card the other, and the tick boxes are named by the same index.
    const int card = paid.facts.payments[0].kind == QLatin1String("Credit") ? 0 : 1;
    auto *box = inDialog<QCheckBox>(QStringLiteral("settle_here_paid_elsewhere_%1").arg(card));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked()) << "a payment goes unless marked";
    // Half the height in from the left edge, such as (10, 10) for a box 20 high. A checkbox reacts
    // only over its indicator and label, so the middle of a wide one could miss.
    click(box, QPoint(box->height() / 2, box->height() / 2)); // on its tick box
    ASSERT_TRUE(box->isChecked());
    // Marking the Visa payment as paid on another bill takes the pho off the bill to be made here.
    EXPECT_FALSE(bill->text().contains(QStringLiteral("PHO"))) << bill->text().toStdString();
    EXPECT_TRUE(bill->text().contains(QStringLiteral("33")));

    const QString dir = QCoreApplication::applicationDirPath() + "/captures/elements";
    QDir().mkpath(dir);
    EXPECT_TRUE(window.grab().toImage().save(dir + "/settle_here_dialog.png"));

    QWidget *confirm = inDialog<QWidget>(QStringLiteral("settle_here_confirm"));
    ASSERT_NE(confirm, nullptr);
    // Two clicks with no wait between them, as from an impatient double tap; the size check below
    // proves that only one choice was handed on.
    click(confirm);
    click(confirm);
    ASSERT_TRUE(waitUntil([&] { return button->dialog() == nullptr; }));
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed[0].key, paid.facts.key);
    EXPECT_TRUE(confirmed[0].paidOnAnotherBill.value(card));
    EXPECT_FALSE(confirmed[0].paidOnAnotherBill.value(1 - card));
    EXPECT_EQ(confirmed[0].staffCode, QStringLiteral("S09")) << "the owner allowed it";
}

TEST_F(SettleHere, CancelChangesNothing)
{
    terminal.signIn(QStringLiteral("3333"));
    click(button);
    ASSERT_TRUE(waitUntil([] { return pad() != nullptr; }));
    password(QStringLiteral("9999"));
    ASSERT_TRUE(waitUntil([&] { return button->dialog() != nullptr; }));
    click(inDialog<QWidget>(QStringLiteral("settle_here_cancel")));
    ASSERT_TRUE(waitUntil([&] { return button->dialog() == nullptr; }));
    // The owner's password was accepted, but that alone hands nothing on; it takes the
    // confirmation.
    EXPECT_TRUE(confirmed.isEmpty());
}

} // namespace

namespace {

// On the handheld's window the dialog fits its width and its confirmation stays in view.
TEST_F(SettleHere, FitsTheHandheldsWindow)
{
    // Resized before the dialog opens, so the card is laid out for the narrow window from the
    // start.
    window.resize(390, 844);
    terminal.signIn(QStringLiteral("3333"));
    click(button);
    ASSERT_TRUE(waitUntil([] { return pad() != nullptr; }));
    password(QStringLiteral("9999"));
    ASSERT_TRUE(waitUntil([&] { return button->dialog() != nullptr; }));
    pumpEvents(30);
    const QRect card = button->dialog()->card()->geometry();
    // QRect::right() is left + width - 1, so a card across the full 390 pixels ends at 389.
    EXPECT_LE(card.right(), 390);
    EXPECT_GE(card.left(), 0);
    QWidget *confirm = inDialog<QWidget>(QStringLiteral("settle_here_confirm"));
    ASSERT_NE(confirm, nullptr);
    // The button's own geometry is relative to its parent, so it is mapped to the window first;
    // contains() then asks for the whole button, not just a part.
    const QRect shown(confirm->mapTo(&window, QPoint(0, 0)), confirm->size());
    EXPECT_TRUE(window.rect().contains(shown)) << "the confirmation is in view";
    const QString dir = QCoreApplication::applicationDirPath() + "/captures/elements";
    QDir().mkpath(dir);
    EXPECT_TRUE(window.grab().toImage().save(dir + "/settle_here_dialog_handheld.png"));
    click(inDialog<QWidget>(QStringLiteral("settle_here_cancel")));
    ASSERT_TRUE(waitUntil([&] { return button->dialog() == nullptr; }));
}

} // namespace
