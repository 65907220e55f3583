#include "app/network/api_client.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/widgets/noto_sans_text.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"

#include <QLabel>

namespace brevane::test {
namespace {

// Keeps the order of the list, so comparing the result for buttonsOf() also checks the order from
// left to right.
QStringList texts(const QList<QPushButton *> &buttons)
{
    QStringList out;
    for (QPushButton *button : buttons)
        out << button->text();
    return out;
}

// The texts a dialog shows (its title among them).
QStringList shownTexts(QWidget *dialog)
{
    // findChildren searches the whole tree below the dialog, so a text counts however deeply its
    // layout nests it.
    QStringList out;
    for (TextElement *text : dialog->findChildren<TextElement *>())
        out << text->text();
    return out;
}

// A started handheld with its connection, signed out, nothing failing.
class HandheldDialogs : public HandheldShell
{
protected:
    void SetUp() override
    {
        // Stored before the frame exists, so its start-up already finds the connection.
        storeConnection();
        start();
        // The start-up's fetch and the one after the POS answer.
        ASSERT_TRUE(waitUntil([&] { return count("GET", "/pos/features/") == 2; }));
        // A dialog left from the start-up would end the first wait for an open dialog at once and
        // be taken for the one under test.
        ASSERT_TRUE(openDialogs().isEmpty());
    }

    // Makes a new element on each call, because a widget has one parent and cannot be shared
    // between two dialogs.
    TextElement *text(const QString &value) const
    {
        return NotoSansText::createNormalText(value, 15, {.maxLines = 0});
    }
};

TEST_F(HandheldDialogs, EveryHttpErrorIsOneMessageDialogWhoseOkRepeatsNothing)
{
    struct Case
    {
        const char *name;
        // Run once, inside the loop, after the requests so far have been counted.
        std::function<void()> fail;
        QString title;
        size_t requests; // the feature requests the failure took
    };
    const std::vector<Case> cases = {
        {"a 500 with a detail",
         [&] {
             // Armed for one request, so a repeat would succeed quietly and open no dialog. Only
             // the request count can reveal it.
             server.setFault("GET", "/pos/features/",
                             RouteFault::error(500, "storeNotFound").times(1));
             mobile::App::instance().appFeatureBloc().add(FetchAppFeature{});
         },
         brevane::tr(QStringLiteral("apiError.internalServerError")), 1},
        {"a refusal with its key and argument",
         [&] {
             // The argument in the answer, "store_code", is also put into the expected title, so
             // the case passes only if it gets from the response into the message.
             server.setFault(
                 "GET", "/pos/features/",
                 RouteFault::error(400, "invalidParameter", Json::array({"store_code"})).times(1));
             mobile::App::instance().appFeatureBloc().add(FetchAppFeature{});
         },
         brevane::tr(QStringLiteral("apiError.invalidParameter"), {QStringLiteral("store_code")}),
         1},
        {"an error without a key",
         [&] {
             // Put straight on the stream, with no request behind it: the count must stay as it
             // was, and the missing key gives the common text.
             ApiClient::errorStream().add(HttpError{QString(), {}, std::nullopt});
         },
         brevane::tr(QStringLiteral("apiError.common")), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, as the count keeps growing: SetUp leaves 2, so the first case
        // starts from 2 and must end at 3, the second must end at 4, and the third must stay at 4.
        const size_t before = count("GET", "/pos/features/");
        c.fail();
        ASSERT_TRUE(waitUntil([] { return !openDialogs().isEmpty(); }));
        // Gives a second dialog for the same error time to open before the dialogs are counted.
        pumpEvents(20);
        const QList<QDialog *> dialogs = openDialogs();
        ASSERT_EQ(dialogs.size(), 1);
        QDialog *dialog = dialogs.first();
        EXPECT_EQ(dialog->objectName(), QStringLiteral("mobileConfirmDialog"));
        EXPECT_TRUE(shownTexts(dialog).contains(c.title))
            << shownTexts(dialog).join(QLatin1Char('|')).toStdString();
        const QList<QPushButton *> buttons = buttonsOf(dialog);
        ASSERT_EQ(texts(buttons), QStringList({brevane::tr(QStringLiteral("action.ok"))}));
        if (std::string(c.name) == "a 500 with a detail")
            saveShot(*frame, QStringLiteral("http_error_dialog"));
        click(buttons.first());
        ASSERT_TRUE(waitUntil([] { return openDialogs().isEmpty(); }));
        // Something else is asked for and answered; the failed request was not sent again.
        const size_t variables = count("GET", "/pos/system-variable/");
        mobile::App::instance().systemVariableBloc().add(FetchSystemVariable{});
        ASSERT_TRUE(waitUntil([&] { return count("GET", "/pos/system-variable/") > variables; }));
        // Time for a late repeat or another dialog to turn up before the last two checks.
        pumpEvents(20);
        EXPECT_EQ(count("GET", "/pos/features/"), before + c.requests);
        EXPECT_TRUE(openDialogs().isEmpty());
    }
}

TEST_F(HandheldDialogs, ConfirmDialogsCloseFirstAndConfirmOnlyByTheirOk)
{
    struct Case
    {
        const char *name;
        bool onlyShowMessage;
        bool enableIcon;
        const char *press; // "ok", "cancel", "outside", or the keys "enter" and "back"
        // The expected captions from left to right, cancel before OK.
        QStringList buttons;
        int confirmations;
    };
    const QString ok = brevane::tr(QStringLiteral("action.ok"));
    const QString cancel = brevane::tr(QStringLiteral("action.cancel"));
    // The first case presses OK and still expects no confirmation: with onlyShowMessage the button
    // merely closes the dialog.
    const std::vector<Case> cases = {
        {"message only", true, true, "ok", {ok}, 0},
        {"confirm, ok", false, true, "ok", {cancel, ok}, 1},
        {"confirm, cancel", false, true, "cancel", {cancel, ok}, 0},
        {"confirm, tap outside", false, false, "outside", {cancel, ok}, 0},
        // OK, the default, holds the keyboard: Enter gives it; the back key closes the dialog.
        {"confirm, Enter", false, true, "enter", {cancel, ok}, 1},
        {"confirm, the back key", false, true, "back", {cancel, ok}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int confirmations = 0;
        bool closedFirst = false;
        // Declared before the call because the callback captures it by reference. It turns null if
        // the dialog is deleted, so the checks below accept both a hidden and a deleted dialog as
        // closed.
        QPointer<QDialog> dialog;
        dialog = mobile::DialogService::showConfirmDialog(
            frame.get(),
            [&] {
                ++confirmations;
                // Read at the moment of the callback; a dialog still on screen then leaves this
                // false.
                closedFirst = !dialog || !dialog->isVisible();
            },
            {.content = text(QStringLiteral("Delete this line?")),
             .enableIcon = c.enableIcon,
             .onlyShowMessage = c.onlyShowMessage,
             .title = c.enableIcon ? text(QStringLiteral("Confirm")) : nullptr});
        ASSERT_TRUE(dialog);
        pumpEvents(10);
        // The icon is found by its object name. The case without it has no title either, as both
        // follow enableIcon.
        EXPECT_EQ(dialog->findChildren<QLabel *>(QStringLiteral("dialogWarningIcon")).size(),
                  c.enableIcon ? 1 : 0);
        const QList<QPushButton *> buttons = buttonsOf(dialog);
        EXPECT_EQ(texts(buttons), c.buttons);
        if (std::string(c.name) == "confirm, ok")
            saveShot(*frame, QStringLiteral("confirm_dialog"));
        if (std::string(c.name) == "confirm, tap outside")
            saveShot(*frame, QStringLiteral("confirm_dialog_without_icon_or_title"));
        const std::string press = c.press;
        QWidget *keyboard = QApplication::focusWidget();
        if (press == "enter" || press == "back") {
            // The key goes to the widget that has the focus, so the two keyboard cases say
            // something about the dialog only if that widget is inside it.
            ASSERT_TRUE(keyboard && dialog->isAncestorOf(keyboard));
        }
        // The dialog's window covers the frame, so its corner at (4, 4) lies outside the message
        // box. Among the buttons OK is the last and cancel the first: indexes 1 and 0 of two,
        // while a lone OK has index 0.
        if (press == "outside")
            click(dialog, QPoint(4, 4));
        else if (press == "enter")
            keyClick(keyboard, Qt::Key_Return);
        else if (press == "back")
            keyClick(keyboard, Qt::Key_Back);
        else
            click(buttons.at(std::string(c.press) == "ok" ? buttons.size() - 1 : 0));
        EXPECT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        EXPECT_EQ(confirmations, c.confirmations);
        // Where no callback is expected, closedFirst keeps its initial false and says nothing.
        if (c.confirmations) {
            EXPECT_TRUE(closedFirst);
        }
    }
}

TEST_F(HandheldDialogs, AnAlertClosesOnlyByItsButtonAndConfirmOkClosesThenCallsBack)
{
    // Alert without a callback: a tap outside does nothing, "action.close" only closes.
    QPointer<QDialog> alert = mobile::DialogService::showAlertDialog(
        text(QStringLiteral("The printer is not available.")), frame.get());
    pumpEvents(10);
    saveShot(*frame, QStringLiteral("alert_dialog"));
    click(alert, QPoint(4, 4));
    // Gives the tap time to close the alert, if it were going to, before the alert is checked as
    // still open.
    pumpEvents(10);
    ASSERT_TRUE(alert && alert->isVisible());
    ASSERT_EQ(texts(buttonsOf(alert)), QStringList({brevane::tr(QStringLiteral("action.close"))}));
    click(buttonsOf(alert).first());
    EXPECT_TRUE(waitUntil([&] { return !alert || !alert->isVisible(); }));

    // Alert with a callback: called once the alert has gone.
    bool calledAfterClose = false;
    // The callback dereferences alert, so the dialog must be hidden but not yet deleted when it
    // runs.
    alert = mobile::DialogService::showAlertDialog(text(QStringLiteral("Saved.")), frame.get(),
                                                   [&] { calledAfterClose = !alert->isVisible(); });
    pumpEvents(10);
    click(buttonsOf(alert).first());
    // Checked without a wait: the callback has to have run by the time click() returns.
    EXPECT_TRUE(calledAfterClose);

    // Confirm-OK: the title with the triangle, one OK that closes and then calls back.
    bool okAfterClose = false;
    // Declared apart from the call, since the callback captures it by reference and reads it
    // later. It does not own the dialog, so it can be pointed at the next one below.
    QPointer<QDialog> confirmOk;
    confirmOk = mobile::DialogService::showConfirmOkDialog(
        text(QStringLiteral("The customer was registered.")),
        [&] { okAfterClose = !confirmOk->isVisible(); }, frame.get(), text(QStringLiteral("Done")));
    pumpEvents(10);
    saveShot(*frame, QStringLiteral("confirm_ok_dialog"));
    EXPECT_EQ(confirmOk->findChildren<QLabel *>(QStringLiteral("dialogWarningIcon")).size(), 1);
    ASSERT_EQ(texts(buttonsOf(confirmOk)), QStringList({brevane::tr(QStringLiteral("action.ok"))}));
    click(buttonsOf(confirmOk).first());
    EXPECT_TRUE(okAfterClose);

    // A tap outside closes it without the callback.
    int calls = 0;
    confirmOk = mobile::DialogService::showConfirmOkDialog(
        text(QStringLiteral("Again")), [&] { ++calls; }, frame.get(), nullptr);
    pumpEvents(10);
    click(confirmOk, QPoint(4, 4));
    // Waits for the close before the count is read, so a callback made while closing would be
    // noticed.
    EXPECT_TRUE(waitUntil([&] { return !confirmOk || !confirmOk->isVisible(); }));
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace brevane::test
