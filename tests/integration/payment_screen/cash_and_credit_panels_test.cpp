// The cash panel and the card and e-money panels in the running payment screen.

#include "tests/integration/payment_screen/payment_screen_fixture.h"

#include "app/view_desktop/screens/payment/action_button_bottom_widget.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/payment/credit_item_widget.h"
#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/view_desktop/screens/payment/payment_by_cash_widget.h"
#include "app/view_desktop/screens/payment/payment_center_credit.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/buttons/money_button_widget.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/keypad/keyboard_action_widget.h"
#include "app/widgets/promotion/category_promotion_widget.h"
#include "app/widgets/promotion/promotion_widget.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace brevane;
using namespace brevane::test;

namespace {

class PanelsTest : public PaymentScreenTest
{
protected:
    // Presses keypad keys of the centre panel in order, then lets everything follow.
    void press(PaymentScreen *screen, std::initializer_list<const char *> keys)
    {
        for (const char *key : keys) {
            auto *button = screen->centerPanel()->findChild<QAbstractButton *>(key);
            ASSERT_NE(button, nullptr) << key;
            click(button);
            settle(screen);
        }
    }
    void settle(PaymentScreen *screen)
    {
        ASSERT_TRUE(waitUntil([&] { return screen->paymentBloc()->runningHandlers() == 0; }));
        pumpEvents(5);
        screen->rebuildNow();
    }
    QString keypadText(PaymentScreen *screen)
    {
        auto *keypad = screen->centerPanel()->findChild<KeyboardActionWidget *>();
        return keypad ? keypad->displayedValue() : QString();
    }
    MoneyButtonWidget *note(PaymentScreen *screen, const QString &code)
    {
        return screen->centerPanel()->findChild<MoneyButtonWidget *>("moneyButton_" + code);
    }
    // The payment screen of order 1 with its cash panel counting notes.
    void countingNotes(PaymentScreen *&screen)
    {
        screen = openPayment(1);
        ASSERT_NE(screen, nullptr);
        openCategory(screen, QStringLiteral("Cash"));
        click(qobject_cast<PaymentByCashWidget *>(screen->centerPanel())->useCashTypeButton());
        settle(screen);
        ASSERT_TRUE(screen->paymentBloc()->useCashType());
    }
    // Taps the label part (left) or the quantity box of a note.
    void tapNote(PaymentScreen *screen, const QString &code, bool badge)
    {
        MoneyButtonWidget *button = note(screen, code);
        ASSERT_NE(button, nullptr) << code.toStdString();
        const QRect box = button->badgeRect();
        const QPoint at =
            badge ? box.center()
                  : QPoint(box.left() > 10 ? 5 : button->width() - 5, button->height() / 2);
        click(button, at);
        settle(screen);
    }
};

TEST_F(PanelsTest, CashQuickFillPutsTheTotalAndApplySetsTheCashCard)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    openCategory(screen, QStringLiteral("Cash"));
    auto *cash = qobject_cast<PaymentByCashWidget *>(screen->centerPanel());
    ASSERT_NE(cash, nullptr);
    qsizetype notes = 0;
    for (const auto &page : screen->paymentBloc()->promotionPages())
        notes += page.size();
    EXPECT_EQ(cash->moneyButtons().size(), notes);
    EXPECT_GT(notes, 0);
    PaymentBloc &bloc = *screen->paymentBloc();
    press(screen, {"quickfill_btn"});
    EXPECT_EQ(keypadText(screen), Pipe::currencyFormat(bloc.total(), 0));
    press(screen, {"number_apply_button"});
    EXPECT_EQ(bloc.cashReceived(), bloc.total());
    auto *received = screen->centerPanel()->findChild<TextElement *>("cashReceived");
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->text(), bloc.displayCash());

    // Plain mode: the notes are drawn but count nothing.
    tapNote(screen, "CASH10000", false);
    EXPECT_EQ(note(screen, "CASH10000")->quantity(), 0);
    // The card's cross clears the cash.
    click(screen->centerPanel()->findChild<QToolButton *>("cash_clear"));
    settle(screen);
    EXPECT_EQ(bloc.cashReceived(), 0);
}

// Cash picked and a note tapped on the way (it counts nothing in plain mode), as a cashier taps
// them: the keyboard stays with the keypad, so the amount typed next and Enter set the cash.
TEST_F(PanelsTest, TypedDigitsAfterANoteTapStillReachTheKeypad)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    CategoryPromotionWidget *cashTile = nullptr;
    for (CategoryPromotionWidget *tile : screen->left()->tiles()) {
        if (tile->title() == QLatin1String("Cash"))
            cashTile = tile;
    }
    ASSERT_NE(cashTile, nullptr);
    click(cashTile);
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Cash")); }, 10000));
    settle(screen);
    PaymentBloc &bloc = *screen->paymentBloc();
    ASSERT_FALSE(bloc.useCashType());
    tapNote(screen, "CASH100K", false);
    pumpEvents(5);
    QWidget *focused = screen->window()->focusWidget();
    ASSERT_NE(focused, nullptr);
    keyClicks(focused, QStringLiteral("123"));
    settle(screen);
    EXPECT_EQ(keypadText(screen), "123");
    keyClick(screen->window()->focusWidget(), Qt::Key_Return);
    settle(screen);
    EXPECT_EQ(bloc.cashReceived(), 123);
}

TEST_F(PanelsTest, EachBillOfASplitStartsWithAClearKeypadAndShowsItsOwnChange)
{
    navigator->pushNamed(Routes::table);
    auto *screen = qobject_cast<PaymentScreen *>(navigator->pushNamed(
        Routes::payment, PaymentScreen::routeArgument(std::nullopt, {demoOrder(1), demoOrder(1)})));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return isSettledOn(screen, QStringLiteral("Detail")); }));
    PaymentBloc &bloc = *screen->paymentBloc();
    const double total = bloc.total();
    ASSERT_LT(total, 1000000);
    // Both bills are paid with the same 1,000,000 keyed on the cash keypad.
    for (int bill = 0; bill < 2; ++bill) {
        openCategory(screen, QStringLiteral("Cash"));
        settle(screen);
        EXPECT_EQ(keypadText(screen), "0") << "bill " << bill;
        press(screen,
              {"caculatorButton_1", "thousand_mul_btn", "thousand_mul_btn", "number_apply_button"});
        EXPECT_EQ(bloc.cashReceived(), 1000000) << "bill " << bill;
        if (bill == 1)
            break;
        screen->findChild<ActionButtonBottomWidget *>()->payButton()->tap();
        ASSERT_TRUE(waitUntil([&] { return bloc.currentIndex() == 1; }));
        // The first bill's change is shown before the second is paid.
        ASSERT_TRUE(waitUntil([] { return topDialog() != nullptr; }));
        EXPECT_TRUE(dialogShows(topDialog(), Pipe::currencyFormat(1000000 - total, 0)));
        click(topDialog()->findChild<QWidget *>("changeOk"));
        ASSERT_TRUE(waitUntil([] { return topDialog() == nullptr; }));
        settle(screen);
    }
    EXPECT_EQ(posts("/api/pos/splitbill-payment/"), 0u);
}

TEST_F(PanelsTest, CashByDenominationCountsTheKeyedNumberAndActsOnTheSelectedNote)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    openCategory(screen, QStringLiteral("Cash"));
    PaymentBloc &bloc = *screen->paymentBloc();
    pumpEvents(20);
    const int cardY = qobject_cast<PaymentByCashWidget *>(screen->centerPanel())
                          ->cashCard()
                          ->mapTo(screen, QPoint(0, 0))
                          .y();
    click(qobject_cast<PaymentByCashWidget *>(screen->centerPanel())->useCashTypeButton());
    settle(screen);
    ASSERT_TRUE(bloc.useCashType());
    shoot(QStringLiteral("payment_cash_by_denomination"));
    auto *cash = qobject_cast<PaymentByCashWidget *>(screen->centerPanel());
    pumpEvents(20);
    EXPECT_EQ(cash->cashCard()->mapTo(screen, QPoint(0, 0)).y(), cardY);

    // Keyed 3, then the label of 100,000: three notes.
    press(screen, {"caculatorButton_3"});
    tapNote(screen, "CASH100K", false);
    EXPECT_EQ(note(screen, "CASH100K")->quantity(), 3);
    EXPECT_EQ(bloc.cashReceived(), 300000);
    // Without a keyed number one more.
    tapNote(screen, "CASH100K", false);
    EXPECT_EQ(note(screen, "CASH100K")->quantity(), 4);

    // The badge selects; plus and minus act on the selected note, cancel clears it.
    tapNote(screen, "CASH100K", true);
    EXPECT_TRUE(note(screen, "CASH100K")->isSelected());
    press(screen, {"cash_plus"});
    EXPECT_EQ(note(screen, "CASH100K")->quantity(), 5);
    press(screen, {"cash_minus", "cash_minus"});
    EXPECT_EQ(note(screen, "CASH100K")->quantity(), 3);
    // A keyed count applied sets the selected note's count.
    press(screen, {"caculatorButton_7", "number_apply_button"});
    EXPECT_EQ(note(screen, "CASH100K")->quantity(), 7);
    EXPECT_EQ(bloc.cashReceived(), 700000);
    tapNote(screen, "CASH100K", true);
    press(screen, {"cash_delete"});
    EXPECT_EQ(note(screen, "CASH100K")->quantity(), 0);
    EXPECT_EQ(bloc.cashReceived(), 0);
}

// Every note of every page can be tapped where it is drawn: one tap on each counts one of each.
TEST_F(PanelsTest, EveryNoteOfTheCashPanelIsInViewAndCountsWhenTapped)
{
    PaymentScreen *screen = nullptr;
    ASSERT_NO_FATAL_FAILURE(countingNotes(screen));
    PaymentBloc &bloc = *screen->paymentBloc();
    pumpEvents(20);
    shoot(QStringLiteral("payment_cash_all_notes"));
    QStringList codes;
    for (const auto &page : bloc.promotionPages())
        for (const PromotionPtr &note : page)
            codes << note->code;
    ASSERT_EQ(codes.size(), 23) << "the demo store's notes and coins";
    for (const QString &code : std::as_const(codes)) {
        SCOPED_TRACE(code.toStdString());
        MoneyButtonWidget *button = note(screen, code);
        ASSERT_NE(button, nullptr);
        // Wholly inside the part of the window it is drawn in.
        EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect());
        tapNote(screen, code, false);
        EXPECT_EQ(note(screen, code)->quantity(), 1);
    }
    for (const QString &code : std::as_const(codes))
        EXPECT_EQ(onPages(screen, code)->quantity, 1) << code.toStdString();
}

TEST_F(PanelsTest, TheCashPanelLeftAndPickedAgainUnchangedIsShownAgainAndActsOnTheNotesOfNow)
{
    PaymentScreen *screen = nullptr;
    ASSERT_NO_FATAL_FAILURE(countingNotes(screen));
    PaymentBloc &bloc = *screen->paymentBloc();
    tapNote(screen, "CASH100K", false);
    ASSERT_EQ(bloc.cashReceived(), 100000);
    QPointer<QWidget> cash = screen->centerPanel();

    // While the detail shows, the cash panel kept out of sight does not hear the keypad.
    send(screen, SplitBillScreenRequest{});
    ASSERT_NE(screen->centerPanel(), cash.data());
    ASSERT_FALSE(cash.isNull());
    EXPECT_FALSE(cash->isVisible());
    screen->keyboardBloc()->add(PressNumber{true, qint64(2)});
    screen->keyboardBloc()->add(ApplyValue{});
    settle(screen);
    EXPECT_EQ(bloc.cashReceived(), 100000);

    // Picked again, the notes read again show the same: the same panel, shown.
    openCategory(screen, QStringLiteral("Cash"));
    settle(screen);
    ASSERT_EQ(screen->centerPanel(), cash.data());
    EXPECT_TRUE(cash->isVisible());
    EXPECT_EQ(note(screen, "CASH100K")->quantity(), 1);
    // Its notes act on the notes the holder holds now, and its keypad is heard again.
    const PromotionPtr now = onPages(screen, "CASH100K");
    tapNote(screen, "CASH100K", false);
    EXPECT_EQ(now->quantity, 2);
    EXPECT_EQ(bloc.cashReceived(), 200000);
    press(screen, {"caculatorButton_3"});
    tapNote(screen, "CASH100K", false);
    EXPECT_EQ(bloc.cashReceived(), 500000);
    EXPECT_EQ(note(screen, "CASH100K")->quantity(), 5);

    // Something it shows changed while away: a new panel.
    cash = screen->centerPanel();
    send(screen, SplitBillScreenRequest{});
    send(screen, DeleteCashRequest{});
    openCategory(screen, QStringLiteral("Cash"));
    settle(screen);
    EXPECT_NE(screen->centerPanel(), cash.data());
    EXPECT_EQ(note(screen, "CASH100K")->quantity(), 0);
}

// The notes, the keys and the category tiles draw their faces from pictures kept for what
// they show: a face that shows something else is drawn anew, one that shows the same again is
// the same picture.
TEST(KeptFaces, AWidgetShowingSomethingElseIsDrawnAnewAndTheSameAgainAsBefore)
{
    const auto picture = [](QWidget &widget) { return widget.grab().toImage(); };
    {
        SCOPED_TRACE("notes");
        const auto note = [&](const char *label, qint64 quantity, bool selected) {
            MoneyButtonWidget button(QString::fromLatin1(label), quantity, selected);
            button.resize(205, 68);
            return picture(button);
        };
        const QImage one = note("100,000", 1, false);
        EXPECT_NE(note("100,000", 2, false), one);
        EXPECT_NE(note("100,000", 1, true), one);
        EXPECT_NE(note("50,000", 1, false), one);
        EXPECT_EQ(note("100,000", 1, false), one);
    }
    {
        SCOPED_TRACE("keys");
        KeyButton key(QStringLiteral("7"), QString(), QSize(64, 64));
        const QImage seven = picture(key);
        key.setEnabled(false);
        const QImage disabled = picture(key);
        EXPECT_NE(disabled, seven);
        key.setEnabled(true);
        EXPECT_EQ(picture(key), seven);
        key.setText(QStringLiteral("8"));
        EXPECT_NE(picture(key), seven);
        key.setText(QStringLiteral("7"));
        KeyButton::Look look = key.look();
        look.background = Qt::yellow;
        key.setLook(look);
        EXPECT_NE(picture(key), seven);
    }
    {
        SCOPED_TRACE("category tiles");
        CategoryPromotionWidget tile(QStringLiteral("Cash"), {}, false, QStringLiteral("cash.png"));
        const QImage plain = picture(tile);
        tile.setSelected(true);
        EXPECT_NE(picture(tile), plain);
        tile.setSelected(false);
        EXPECT_EQ(picture(tile), plain);
        CategoryPromotionWidget other(QStringLiteral("Credit"), {}, false,
                                      QStringLiteral("cash.png"));
        EXPECT_NE(picture(other), plain);
    }
}

TEST_F(PanelsTest, CreditEntryPutsItsAmountOnTheKeypadAndApplyKeysIt)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    openCategory(screen, QStringLiteral("Credit"));
    auto *panel = qobject_cast<PaymentCenterCredit *>(screen->centerPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->items().isEmpty());
    EXPECT_EQ(panel->totalText(), "0");
    auto *quickFill = panel->findChild<QAbstractButton *>("quickfill_btn");
    ASSERT_NE(quickFill, nullptr);
    EXPECT_FALSE(quickFill->isEnabled());

    PaymentBloc &bloc = *screen->paymentBloc();
    PromotionWidget *visa = panel->findChild<PromotionWidget *>("promotion_widget_Credit_VISA");
    ASSERT_NE(visa, nullptr);
    visa->wrapper()->tap();
    settle(screen);
    panel = qobject_cast<PaymentCenterCredit *>(screen->centerPanel());
    ASSERT_EQ(panel->items().size(), 1);
    const double present = bloc.currentOrder().creditPromotions().first()->applyValueInclude;
    EXPECT_EQ(panel->totalText(), Pipe::currencyFormat(present, 0));
    EXPECT_EQ(panel->findChild<PromotionWidget *>("promotion_widget_Credit_VISA")->background(),
              QColor(CommonColor::salomie));

    // The entry puts its present amount on the keypad; a keyed amount is applied to it.
    click(panel->items()[0]->card());
    settle(screen);
    EXPECT_EQ(keypadText(screen), Pipe::currencyFormat(present, 0));
    press(screen, {"clear_btn", "caculatorButton_5", "caculatorButton_0", "thousand_mul_btn",
                   "number_apply_button"});
    EXPECT_EQ(bloc.currentOrder().creditPromotions().first()->customizeValue, 50000);
    EXPECT_EQ(keypadText(screen), "0");
    panel = qobject_cast<PaymentCenterCredit *>(screen->centerPanel());
    EXPECT_EQ(panel->totalText(), Pipe::currencyFormat(50000, 0));

    // Applying 0 gives the payment its computed amount again.
    click(panel->items()[0]->card());
    settle(screen);
    press(screen, {"clear_btn", "number_apply_button"});
    EXPECT_EQ(bloc.currentOrder().creditPromotions().first()->customizeValue, 0);
    panel = qobject_cast<PaymentCenterCredit *>(screen->centerPanel());
    EXPECT_EQ(panel->totalText(),
              Pipe::currencyFormat(bloc.currentOrder().totalCreditPromotion(), 0));

    // Apply with nothing selected only clears the keypad.
    press(screen, {"caculatorButton_9", "number_apply_button"});
    EXPECT_EQ(keypadText(screen), "0");
    EXPECT_EQ(bloc.currentOrder().creditPromotions().first()->customizeValue, 0);

    // The cross takes the payment off (the panel shown now: each state rebuilds it).
    panel = qobject_cast<PaymentCenterCredit *>(screen->centerPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->items().isEmpty());
    click(panel->items()[0]->removeButton());
    settle(screen);
    EXPECT_TRUE(bloc.currentOrder().creditPromotions().isEmpty());
}

TEST_F(PanelsTest, AnEMoneyTileWithNothingDueSaysSoInOneAlert)
{
    PaymentScreen *screen = openPayment(1);
    ASSERT_NE(screen, nullptr);
    PaymentBloc &bloc = *screen->paymentBloc();
    send(screen, CashInRequest{qint64(bloc.total())});
    ASSERT_EQ(bloc.due(), 0);
    openCategory(screen, QStringLiteral("EMoney"));
    auto *panel = qobject_cast<PaymentCenterCredit *>(screen->centerPanel());
    ASSERT_NE(panel, nullptr);
    panel->findChild<PromotionWidget *>("promotion_widget_EMoney_MOMO")->wrapper()->tap();
    settle(screen);
    ASSERT_EQ(DialogService::contexts().size(), 1);
    EXPECT_TRUE(dialogShows(topDialog(), brevane::tr("clientError.enoughAmount")));
    EXPECT_TRUE(bloc.currentOrder().emoneyPromotions().isEmpty());
}

} // namespace
