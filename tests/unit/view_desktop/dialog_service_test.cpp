/*
 * Drives the desktop dialogs through a real main window and navigator, and checks how they stack,
 * close, take keys and report back. DialogService keeps a list of closable dialogs, contexts(),
 * which closeLatestDialog() works through from the newest; the price, reason and busy dialogs stay
 * out of it and are closed in their own ways. Tests hold dialogs in QPointer, which turns null on
 * destruction, so they can tell a destroyed dialog from a hidden one. Events are pumped after an
 * action because closing and deletion may finish in the event loop.
 */
#include "app/view_desktop/dialogs/desktop_notifier.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/dialogs/price_change_panel.h"
#include "app/view_desktop/dialogs/reason_message_button.h"
#include "app/widgets/authorization/authorization_dialogs.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/busy_overlay.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/reason_grid.h"
#include "app/widgets/snack_bar.h"
#include "frame_fixture.h"
#include "tests/support/input_events.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane {
namespace {

using DialogServiceTest = test::FrameFixture;

// Opens three dialogs, two plain ones around an alert, and closes them one by one. The list holds
// them in opening order, so the third goes first while the other two stay visible.
TEST_F(DialogServiceTest, CloseLatestDialogClosesInReverseOrder)
{
    QPointer<QDialog> first = DialogService::showDialogWithoutButtons(new QLabel("one"), nullptr);
    QPointer<QDialog> second = DialogService::showAlertDialog(QStringLiteral("two"), nullptr);
    QPointer<QDialog> third = DialogService::showDialogWithoutButtons(new QLabel("three"), nullptr);
    EXPECT_EQ(DialogService::contexts(), (QList<QDialog *>{first, second, third}));
    // The navigator counts the same three dialogs on its own account.
    EXPECT_EQ(navigator->openDialogs().size(), 3);

    DialogService::closeLatestDialog();
    test::pumpEvents();
    EXPECT_TRUE(third.isNull());
    EXPECT_TRUE(first && first->isVisible() && second && second->isVisible());
    DialogService::closeLatestDialog();
    test::pumpEvents();
    EXPECT_TRUE(second.isNull());
    DialogService::closeLatestDialog();
    test::pumpEvents();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(DialogService::contexts().isEmpty());
    DialogService::closeLatestDialog(); // nothing open: nothing happens
}

// A dialog made without the service can join the closable list. Tracking does not show it, and
// tracking it twice adds one entry, so a single closeLatestDialog() empties the list.
TEST_F(DialogServiceTest, TrackCountsADialogOfAnyKindAndLeavesShowingItToItsMaker)
{
    QPointer<QDialog> plain = new QDialog(window.get());
    // With this attribute Qt deletes the dialog after it closes, which is what turns the QPointer
    // null below.
    plain->setAttribute(Qt::WA_DeleteOnClose);
    DialogService::track(plain);
    DialogService::track(plain); // once is enough
    EXPECT_EQ(DialogService::contexts(), QList<QDialog *>{plain.data()});
    EXPECT_FALSE(plain->isVisible());

    plain->show();
    EXPECT_TRUE(navigator->openDialogs().contains(plain.data()));
    DialogService::closeLatestDialog();
    test::pumpEvents();
    EXPECT_TRUE(plain.isNull());
    EXPECT_TRUE(DialogService::contexts().isEmpty());
}

// Every dialog, the staff password dialogs included, is a layer inside the main window: it
// covers the window, dims what is under it, keeps its card in the middle and follows the window.
TEST_F(DialogServiceTest, DialogsAreLayersInsideTheMainWindow)
{
    // The staff dialogs are built outside DialogService and reach its closable list through this
    // hook, which the fixture does not install. Their `counted` value of true depends on it.
    AuthorizationDialogs::setDialogTracker(&DialogService::track);
    DesktopNotifier busyNotifier; // its texts go with it
    struct Case
    {
        const char *name;
        std::function<QDialog *()> open;
        bool counted; // among the closable dialogs
    };
    const QList<Case> cases = {
        {"alert", [] { return DialogService::showAlertDialog(QStringLiteral("No!"), nullptr); },
         true},
        {"confirmation",
         [] { return DialogService::showConfirmDialog(QStringLiteral("Sure?"), nullptr, {}); },
         true},
        {"price change", [] { return DialogService::dialogPriceChange(nullptr, {}); }, false},
        {"switch staff",
         [this] { return AuthorizationDialogs::showSwitchStaffDialog(nullptr, window.get()); },
         true},
        {"manager authorisation",
         [this] {
             return AuthorizationDialogs::showRequestManagerAuthorizeDialog(
                 nullptr, navigator->currentPage(), false, {}, {}, {}, {}, 80);
         },
         true},
        {"busy overlay",
         [&busyNotifier] {
             busyNotifier.showBusy(QStringLiteral("Processing..."));
             return BusyOverlay::instance().dialog();
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the window at 1000 by 600, so the size is set again before the
        // page is captured.
        window->resize(1280, 720);
        test::pumpEvents();
        // The picture is taken before the dialog opens, as the reference for the dimming check.
        const QImage page = window->grab().toImage();
        QPointer<QDialog> dialog = c.open();
        ASSERT_FALSE(dialog.isNull());
        test::pumpEvents();
        EXPECT_FALSE(dialog->isWindow());
        EXPECT_EQ(dialog->parentWidget(), window.get());
        EXPECT_TRUE(dialog->isVisible());
        // The dialog is a child widget, so its geometry is in the window's own coordinates and can
        // be compared with rect() directly.
        EXPECT_EQ(dialog->geometry(), window->rect());
        EXPECT_EQ(DialogService::contexts().contains(dialog.data()), c.counted);
        auto *card = dialog->findChild<QFrame *>(QStringLiteral("dialogCard"));
        ASSERT_NE(card, nullptr);
        // Two pixels of tolerance leave room for rounding when the card and the window differ by
        // an odd number of pixels.
        EXPECT_LE((card->geometry().center() - window->rect().center()).manhattanLength(), 2);

        // The page shows through, darker; nothing is painted black.
        const QImage shown = window->grab().toImage();
        // The point (5, 5) lies near the corner, away from the centred card. If the page has grey
        // 240 there, the dimmed value must be below 180 and above 60.
        const int before = qGray(page.pixel(5, 5));
        const int after = qGray(shown.pixel(5, 5));
        EXPECT_LT(after, before * 3 / 4);
        EXPECT_GT(after, before / 4);

        window->resize(1000, 600);
        test::pumpEvents();
        EXPECT_EQ(dialog->geometry(), window->rect());

        // Each kind is closed by its own route: a counted dialog through the service, the busy
        // overlay by withdrawing its text, and the price dialog by rejecting it.
        if (c.counted)
            DialogService::closeLatestDialog();
        else if (dialog == BusyOverlay::instance().dialog())
            busyNotifier.hideBusy(QStringLiteral("Processing..."));
        else
            dialog->reject();
        test::pumpEvents();
        EXPECT_TRUE(dialog.isNull());
    }
    // The hook is static and outlives this test, so it is emptied again for the tests that follow.
    AuthorizationDialogs::setDialogTracker({});
}

// A dialog whose content scrolls gives the keyboard to the first field inside it, so typing
// reaches the field at once rather than the scrolling area around it.
TEST_F(DialogServiceTest, TypingReachesTheFirstFieldInsideAScrollingDialog)
{
    // The scroll area takes over the content widget, and the dialog is then given the scroll area
    // as its body.
    auto *scroll = new QScrollArea;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->addWidget(new QLabel(QStringLiteral("Customer")));
    auto *field = new QLineEdit(content);
    column->addWidget(field);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    QPointer<QDialog> dialog = DialogService::showDialogWithoutButtons(scroll, nullptr);
    test::pumpEvents();
    // The test never sets the focus itself; the dialog has to pass it to the field when it opens.
    ASSERT_EQ(window->focusWidget(), field);
    test::keyClicks(window->focusWidget(), QStringLiteral("25"));
    EXPECT_EQ(field->text(), QStringLiteral("25"));
    DialogService::closeLatestDialog();
    test::pumpEvents();
    EXPECT_TRUE(dialog.isNull());
}

// The alert is closed with Return and the notification with the keypad's Enter, which Qt reports
// as two different keys. The counter shows that the alert's callback runs exactly once.
TEST_F(DialogServiceTest, EnterClosesAnAlertOrANotificationAsItsButtonDoes)
{
    int closed = 0;
    QPointer<QDialog> alert =
        DialogService::showAlertDialog(QStringLiteral("No!"), nullptr, [&closed] { ++closed; });
    test::pumpEvents();
    ASSERT_NE(window->focusWidget(), nullptr);
    // The key goes to whichever widget holds the focus in the window, so the check covers the
    // focus given on opening as well as the key handling.
    test::keyClick(window->focusWidget(), Qt::Key_Return);
    test::pumpEvents();
    EXPECT_TRUE(alert.isNull());
    EXPECT_EQ(closed, 1);

    QPointer<QDialog> note = DialogService::showNotificationDialog(QStringLiteral("Done"), nullptr);
    test::pumpEvents();
    test::keyClick(window->focusWidget(), Qt::Key_Enter);
    test::pumpEvents();
    EXPECT_TRUE(note.isNull());
}

// A label wider than its button (Japanese "Cancel" on the guest dialog's 120-unit button) gets
// smaller type before it is cut; a short one keeps the full size.
TEST_F(DialogServiceTest, ADialogButtonLabelShrinksBeforeItIsCut)
{
    const QString cancel = QString::fromUtf8("\u30ad\u30e3\u30f3\u30bb\u30eb");
    // Both buttons are on the stack although the window is their parent. They are destroyed when
    // the test body ends, before TearDown destroys the window, so Qt does not delete them a second
    // time.
    DialogButton wide(cancel, DialogButton::Kind::Secondary, window.get());
    wide.setFixedSize(WindowHelper::adaptiveSize(120), WindowHelper::adaptiveSize(40));
    DialogButton ok(QStringLiteral("OK"), DialogButton::Kind::Primary, window.get());
    ok.setFixedSize(WindowHelper::adaptiveSize(120), WindowHelper::adaptiveSize(40));
    wide.show();
    ok.show();
    test::pumpEvents();
    EXPECT_EQ(ok.labelPixelSize(), WindowHelper::adaptiveSize(18));
    EXPECT_LT(wide.labelPixelSize(), WindowHelper::adaptiveSize(18));
    // The room for text is the width less 20 units of padding on each side and 4 pixels more.
    // Where one unit is one pixel, that is 120 - 40 - 4 = 76.
    const qreal room = wide.width() - 2 * WindowHelper::adaptiveSize(20) - 4;
    EXPECT_LE(QFontMetricsF(wide.font()).horizontalAdvance(cancel), room);
}

// A callback may open another dialog or close the latest one, so its own dialog must already be
// out of the closable list when it runs. Both buttons are checked for this, and each must run its
// own callback once and the other not at all.
TEST_F(DialogServiceTest, ButtonsCloseFirstThenCallBack)
{
    struct Case
    {
        const char *button;
        int ok;
        int declined;
    };
    for (const Case c : {Case{"okButton", 1, 0}, Case{"cancelButton", 0, 1}}) {
        int ok = 0;
        int declined = 0;
        // Starts as true, so the check below fails too if no callback ever runs.
        bool openDuringCallback = true;
        // The callbacks capture this variable by reference because they are created before the
        // dialog exists; it has its value by the time a button is clicked.
        QDialog *dialog = nullptr;
        DialogService::ConfirmOptions options;
        options.title = QStringLiteral("Delete?");
        options.onDeclineCallback = [&] {
            ++declined;
            openDuringCallback = DialogService::contexts().contains(dialog);
        };
        dialog = DialogService::showConfirmDialog(
            QStringLiteral("Sure?"), nullptr,
            [&] {
                ++ok;
                openDuringCallback = DialogService::contexts().contains(dialog);
            },
            options);
        click(dialog, QString::fromLatin1(c.button));
        EXPECT_EQ(ok, c.ok) << c.button;
        EXPECT_EQ(declined, c.declined) << c.button;
        EXPECT_FALSE(openDuringCallback) << c.button;
        EXPECT_TRUE(DialogService::contexts().isEmpty());
    }
}

// A press on the dimmed area dismisses a confirmation without an answer, while an alert ignores it
// and has to be closed with its button.
TEST_F(DialogServiceTest, PressOutsideClosesOnlyTheConfirmation)
{
    int called = 0;
    // The confirm and decline callbacks raise the same counter, so a value of 0 proves that
    // neither ran.
    QPointer<QDialog> confirm =
        DialogService::showConfirmDialog(QStringLiteral("Sure?"), nullptr, [&] { ++called; },
                                         {std::nullopt, [&] { ++called; }, QString(), QString(),
                                          QString()});
    pressOutside(confirm);
    EXPECT_TRUE(confirm.isNull());
    EXPECT_EQ(called, 0);

    int confirmed = 0;
    QPointer<QDialog> alert =
        DialogService::showAlertDialog(QStringLiteral("No!"), nullptr, [&] { ++confirmed; });
    pressOutside(alert);
    ASSERT_FALSE(alert.isNull());
    EXPECT_TRUE(alert->isVisible());
    click(alert, QStringLiteral("closeButton"));
    EXPECT_TRUE(alert.isNull());
    EXPECT_EQ(confirmed, 1);
}

// An open dialog lies above the pages for the navigator, so one pop() removes the dialog and
// leaves the page stack alone.
TEST_F(DialogServiceTest, NavigatorPopClosesTheDialogOnTop)
{
    // This makes the depth 2: the first page from the fixture and this one.
    navigator->pushNamed(QStringLiteral("/table"));
    QPointer<QDialog> notification =
        DialogService::showNotificationDialog(QStringLiteral("Saved"), nullptr);
    navigator->pop();
    test::pumpEvents();
    EXPECT_TRUE(notification.isNull());
    EXPECT_TRUE(DialogService::contexts().isEmpty());
    EXPECT_EQ(navigator->depth(), 2); // the page below stays
}

// Clicks keys on the price pad and then OK. A price closes the dialog and reaches the callback;
// with no price, OK does nothing and the dialog stays until it is cancelled.
TEST_F(DialogServiceTest, PriceChangeHandsTheTypedPriceOver)
{
    struct Case
    {
        QStringList keys;
        std::optional<qint64> price; // none: OK does nothing
    };
    // An untouched pad gives 0, but one cleared with C gives no price at all. The blank key
    // removes the last digit, so 9, 8, blank gives 9.
    const QList<Case> cases = {
        {{}, 0},
        {{"inputKeyboard_1", "inputKeyboard_2", "inputKeyboard_0", "inputKeyboard_0"}, 1200},
        {{"inputKeyboard_5", "inputKeyboard_C"}, std::nullopt},
        {{"inputKeyboard_9", "inputKeyboard_8", "inputKeyboard_blank"}, 9},
    };
    for (const Case &c : cases) {
        // Starts empty, so that a callback that never ran differs from one that received the price
        // 0.
        std::optional<qint64> received;
        QPointer<QDialog> dialog = DialogService::dialogPriceChange(
            nullptr, [&received](qint64 price) { received = price; });
        for (const QString &key : c.keys)
            click(dialog, key);
        click(dialog, QStringLiteral("okButton"));
        EXPECT_EQ(received, c.price) << c.keys.join(',').toStdString();
        // The dialog must be gone exactly when a price was handed over.
        EXPECT_EQ(dialog.isNull(), c.price.has_value());
        if (dialog) {
            pressOutside(dialog); // not closed by a press outside either
            ASSERT_FALSE(dialog.isNull());
            click(dialog, QStringLiteral("cancelButton"));
            EXPECT_TRUE(dialog.isNull());
        }
    }
}

// The keyboard does what the keys on screen do: digits, Backspace and Delete (as "C") on the
// price pad, Enter on OK; on a confirmation Enter is OK and Escape closes it unanswered.
TEST_F(DialogServiceTest, TypedKeysActAsTheDialogsOwnKeys)
{
    struct Case
    {
        QString typed;
        QList<int> keys;             // pressed after the typed digits
        std::optional<qint64> price; // none: Enter leaves the dialog open
    };
    // In the last row 98 is typed, Backspace leaves 9 and Return hands over 9. In the second,
    // Delete clears the 5, so Enter finds no price and the dialog stays open.
    const QList<Case> cases = {
        {QStringLiteral("1200"), {Qt::Key_Return}, 1200},
        {QStringLiteral("5"), {Qt::Key_Delete, Qt::Key_Enter}, std::nullopt},
        {QStringLiteral("98"), {Qt::Key_Backspace, Qt::Key_Return}, 9},
    };
    for (const Case &c : cases) {
        std::optional<qint64> received;
        QPointer<QDialog> dialog = DialogService::dialogPriceChange(
            nullptr, [&received](qint64 price) { received = price; });
        test::pumpEvents();
        // Focus must already be inside the dialog, or the typed keys would go to the page beneath
        // it.
        ASSERT_NE(window->focusWidget(), nullptr);
        EXPECT_TRUE(dialog->isAncestorOf(window->focusWidget()));
        test::keyClicks(window->focusWidget(), c.typed);
        for (int key : c.keys)
            test::keyClick(window->focusWidget(), key);
        test::pumpEvents();
        EXPECT_EQ(received, c.price) << c.typed.toStdString();
        EXPECT_EQ(dialog.isNull(), c.price.has_value()) << c.typed.toStdString();
        // Only the cleared case still has its dialog here; it is cancelled so that the next case
        // starts with none open.
        if (dialog)
            click(dialog, QStringLiteral("cancelButton"));
    }

    // Return must give one OK and Escape none. The decline counter stays 0 for both, because
    // Escape closes the confirmation without calling the decline callback.
    for (const auto &[key, answered] :
         {std::pair{Qt::Key_Return, 1}, std::pair{Qt::Key_Escape, 0}}) {
        int ok = 0;
        int declined = 0;
        QPointer<QDialog> confirm = DialogService::showConfirmDialog(
            QStringLiteral("Delete?"), nullptr, [&ok] { ++ok; },
            {std::nullopt, [&declined] { ++declined; }, QString(), QString(), QString()});
        test::pumpEvents();
        ASSERT_NE(window->focusWidget(), nullptr);
        test::keyClick(window->focusWidget(), key);
        test::pumpEvents();
        EXPECT_TRUE(confirm.isNull()) << key;
        EXPECT_EQ(ok, answered) << key;
        EXPECT_EQ(declined, 0) << key;
    }
}

// The leading 0 counts towards the limit of ten characters. Of twelve presses of 9 only nine fit,
// giving 0999999999, which is displayed as 999,999,999.
TEST_F(DialogServiceTest, PriceChangeShowsTheAmountAsMoneyAndStopsAtTenDigits)
{
    QPointer<QDialog> dialog = DialogService::dialogPriceChange(nullptr, {});
    auto *panel = dialog->findChild<PriceChangePanel *>();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 12; ++i)
        click(dialog, QStringLiteral("inputKeyboard_9"));
    EXPECT_EQ(panel->valueText(), QStringLiteral("0999999999"));
    EXPECT_EQ(panel->displayedAmount(), QStringLiteral("999,999,999"));
    dialog->reject();
}

// A catalog holder stand-in: its state carries the reason list once fetched.
struct ReasonsState
{
    // Tells a list that has not arrived yet from one that arrived empty.
    bool loaded = false;
    QList<ReasonMessage> reasons;
    bool operator==(const ReasonsState &) const = default;
};
// The event is the reason list itself: adding a list to the holder replaces the state with that
// list, marked as loaded. A test can thus decide when the reasons arrive.
class ReasonHolder : public Bloc<QList<ReasonMessage>, ReasonsState>
{
public:
    ReasonHolder() : Bloc(ReasonsState{})
    {
        on<QList<ReasonMessage>>([](const QList<ReasonMessage> &r, Emitter &emit) -> QCoro::Task<> {
            emit(ReasonsState{true, r});
            co_return;
        });
    }
};

// The dialog opens before the reasons exist and fills its grid once the holder's state changes.
// Cancel and OK only run the callbacks given here: the cancel one rejects the dialog, while the OK
// one merely records it, so the dialog stays open after OK.
TEST_F(DialogServiceTest, ReasonDialogFollowsItsHolderAndLeavesClosingToTheCallbacks)
{
    auto holder = makeBloc<ReasonHolder>();
    // The tile callbacks write to this string by reference, so it has to outlive the dialog.
    QString selected;
    QDialog *okDialog = nullptr;
    QPointer<QDialog> dialog = DialogService::openDialogReasonMessage(
        holder.get(),
        [&holder] {
            // Read again from the holder when the dialog asks, and empty until the state is marked
            // as loaded.
            return holder->state().loaded ? holder->state().reasons : QList<ReasonMessage>{};
        },
        [&selected](const ReasonMessage &reason) {
            // The reason is captured by value, since the reference passed to the builder need not
            // last until the tile is clicked.
            auto *button =
                new ReasonMessageButton(reason, reason.reasonCode == selected,
                                        [&selected, reason] { selected = reason.reasonCode; });
            // The code in the object name lets the test find one particular tile, such as the one
            // for R2.
            button->setObjectName(QStringLiteral("reason_message_button_") + reason.reasonCode);
            return button;
        },
        nullptr, [](QDialog *d) { d->reject(); }, [&okDialog](QDialog *d) { okDialog = d; });
    auto *grid = dialog->findChild<ReasonGrid *>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->tileCount(), 0); // still loading: empty body

    // OK works on an empty body too, and leaves the dialog open.
    click(dialog, QStringLiteral("submit_reason_code_dialog_button"));
    EXPECT_EQ(okDialog, dialog.data());
    EXPECT_FALSE(dialog.isNull());

    // The state changes when the event is handled, so events are pumped before the tiles are
    // counted.
    holder->add(QList<ReasonMessage>{{"R1", "Wrong order", "", ""}, {"R2", "Too late", "", ""}});
    test::pumpEvents();
    EXPECT_EQ(grid->tileCount(), 2);
    click(dialog, QStringLiteral("reason_message_button_R2"));
    EXPECT_EQ(selected, QStringLiteral("R2"));

    // A press outside does not dismiss this dialog; only its cancel callback closes it here.
    pressOutside(dialog);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(DialogService::contexts().isEmpty()); // not one of the closable dialogs
    click(dialog, QStringLiteral("cancelButton"));
    EXPECT_TRUE(dialog.isNull());
}

// Busy texts overlap: the newest is shown, and withdrawing it brings back the one before. The
// overlay disappears only when the last text has been withdrawn.
TEST_F(DialogServiceTest, BusyOverlayShowsTheLatestTextUntilAllAreDismissed)
{
    DesktopNotifier notifier;
    auto &overlay = BusyOverlay::instance();
    notifier.showBusy(QStringLiteral("Processing..."));
    notifier.showBusy(QStringLiteral("Checking printer..."));
    ASSERT_TRUE(overlay.isShown());
    EXPECT_TRUE(overlay.dialog()->isModal());
    EXPECT_EQ(overlay.currentText(), QStringLiteral("Checking printer..."));
    // The text says which entry to withdraw, so it must match the one passed to showBusy().
    notifier.hideBusy(QStringLiteral("Checking printer..."));
    EXPECT_EQ(overlay.currentText(), QStringLiteral("Processing..."));
    // The overlay is no route: popping closes neither it nor the page.
    EXPECT_TRUE(navigator->openDialogs().isEmpty());
    notifier.hideBusy(QStringLiteral("Processing..."));
    test::pumpEvents();
    EXPECT_FALSE(overlay.isShown());
}

// The bar is a child of the window, placed in its lower half, and removes itself after a while
// without any action from the test.
TEST_F(DialogServiceTest, SnackBarShowsAtTheFootForAMoment)
{
    QPointer<SnackBar> bar = SnackBarUtil::createSnackBar(QStringLiteral("Saved"));
    bar->showOn(window.get());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->parentWidget(), window.get());
    EXPECT_GT(bar->y(), window->height() / 2);
    // The QPointer turns null when the bar deletes itself; the larger limit gives its display time
    // room to run out.
    EXPECT_TRUE(test::waitUntil([&] { return bar.isNull(); }, 4000));
}

} // namespace
} // namespace brevane
