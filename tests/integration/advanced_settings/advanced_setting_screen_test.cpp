// The advanced settings screen: its footer, the server and second-display tests, apply with the
// POS information and the printer check that follow it, and the rows that depend on the working
// copies.
#include "tests/integration/advanced_settings/advanced_settings_fixture.h"

#include "app/application/pos/pos_bloc.h"
#include "app/application/test_server/test_server_bloc.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/advanced_setting/advanced_setting_screen.h"
#include "app/view_desktop/screens/advanced_setting/another_setting_group_widget.h"
#include "app/view_desktop/screens/advanced_setting/general_setting_group_widget.h"
#include "app/view_desktop/shell/app.h"
#include "app/widgets/buttons/two_segment_switch.h"
#include "tests/support/input_events.h"
#include "tests/support/navigator_window.h"
#include "tests/support/print_service_simulator.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/unconnectable_port.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTcpServer>

using namespace brevane;
using namespace brevane::test;

namespace {

// Shows a navigator in a real window over the simulated server and printer, and offers helpers
// that act as a person does: scroll to a widget, click it, type. Tests normally enter through
// open(), which returns once the screen has finished loading.
class AdvancedSettingScreens : public AdvancedSettingsTest
{
protected:
    // The environment variable has to be set before a screen is opened, because opening one starts
    // the printer discovery. The window comes last, when the session it depends on is signed in.
    AdvancedSettingScreens()
    {
        // The operating system's print service is asked for its printers: here one that lists
        // none, whatever the machine has installed.
        qputenv("CUPS_SERVER", QByteArray("127.0.0.1:1"));
        // Thrown because the ASSERT macros return from the function they stand in and cannot be
        // used in a constructor.
        if (!printer.start())
            throw std::runtime_error("the printer simulator cannot listen");
        terminal.signIn(QStringLiteral("1111"));
        // Drops whatever signing in has sent, so the request counts in the tests start from zero.
        terminal.server.requests().clear();
        navigator = showNavigatorWindow(window);
    }
    // Takes things down from the top: the dialogs lie over the window, the navigator holds the
    // screens, and the shared App is reset only after the screens are gone. The variable is
    // cleared last because it belongs to the process and would reach the tests that follow.
    ~AdvancedSettingScreens() override
    {
        while (!DialogService::contexts().isEmpty())
            DialogService::closeLatestDialog();
        closeNavigatorWindow(navigator);
        delete navigator;
        // Lets deferred deletions and queued events run while the objects they refer to still
        // exist.
        pumpEvents(20);
        App::instance().reset();
        qunsetenv("CUPS_SERVER");
    }

    // Pushes the screen and waits until both the currencies and the printers are in. The server
    // therefore has to deliver its lists; a test where they fail must push the route itself. The
    // argument is passed to the route, for example a map with `canBack` set to false.
    AdvancedSettingScreen *open(const QVariant &argument = {})
    {
        auto *screen = qobject_cast<AdvancedSettingScreen *>(
            navigator->pushNamed(Routes::advancedSetting, argument));
        EXPECT_NE(screen, nullptr);
        // The EXPECT above does not end the function, and the wait below would use the null
        // pointer.
        if (!screen)
            return nullptr;
        EXPECT_TRUE(waitUntil([&] {
            return !screen->advancedSettingBloc()->state().currencies.isEmpty() &&
                   screen->printersDiscovered();
        }));
        pumpEvents(20);
        return screen;
    }
    static QWidget *generalRow(AdvancedSettingScreen *screen, const char *key)
    {
        return screen->generalPanel()->row(QString::fromLatin1(key));
    }
    // Rows are found by the key of their title. Where two rows share a title, the second has a
    // suffix, as in "title.printerInfo#dropdown".
    static QWidget *paymentRow(AdvancedSettingScreen *screen, const char *key)
    {
        return screen->paymentPanel()->row(QString::fromLatin1(key));
    }
    static QLineEdit *field(QWidget *row) { return row->findChild<QLineEdit *>("textField"); }
    static QPushButton *button(AdvancedSettingScreen *screen, const char *name)
    {
        return screen->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Scrolls the panel holding `widget` until it shows, as a person would before tapping it.
    static void showInPanel(QWidget *widget)
    {
        // Climbs to the nearest scroll area and stops there. A widget outside any scroll area is
        // left where it is.
        for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
                scroll->ensureWidgetVisible(widget);
                break;
            }
        }
        // The scroll has to take effect before the click, which is aimed at the widget's position.
        pumpEvents(10);
    }
    static void tap(QWidget *widget)
    {
        showInPanel(widget);
        click(widget);
        pumpEvents(10);
    }
    // Replaces the text of a field by typing, as the keyboard does.
    static void retype(QLineEdit *edit, const QString &text)
    {
        // Real key events are sent because QLineEdit emits textEdited only for user input, not for
        // setText(). Selecting all first makes the one Backspace clear the field.
        edit->setFocus();
        edit->selectAll();
        keyClick(edit, Qt::Key_Backspace);
        keyClicks(edit, text);
    }
    // Taps segment 1 unless told otherwise. For the on/off rows 1 is on and 0 is off; for the
    // currency position 0 is "start".
    static void tapSwitch(QWidget *row, int segment = 1)
    {
        auto *toggle = row->findChild<TwoSegmentSwitch *>("switch");
        // Ends only this helper when the switch is not found; the calling test goes on.
        ASSERT_NE(toggle, nullptr);
        showInPanel(toggle);
        click(toggle->segment(segment));
        pumpEvents(10);
    }
    // The dialog opened last is at the back of the list. The text is read as a property, so the
    // widget's class does not matter. The result is empty when no dialog is open, which a
    // comparison with an expected message then reports.
    static QString topDialogText()
    {
        const QList<QDialog *> open = DialogService::contexts();
        auto *text = open.isEmpty() ? nullptr : open.back()->findChild<QWidget *>("dialogText");
        return text ? text->property("text").toString() : QString();
    }
    // Only the root route is left, which means that the settings screen has closed.
    bool onTop() { return navigator->routeStack() == QStringList{"/"}; }
    // Saves the window to build/dev/shots/advanced_settings; the dialogs are layers of the
    // window, so they are in the picture.
    void shoot(const QString &name)
    {
        pumpEvents(50);
        const QPixmap picture = window.grab();
        // A grab is measured in device pixels, so this holds at a pixel ratio of 1; at a ratio of
        // 2 the same window would give 2560 by 1440.
        EXPECT_EQ(picture.size(), QSize(1280, 720));
        const QString dir = QStringLiteral(BREVANE_SOURCE_DIR "/build/dev/shots/advanced_settings");
        QDir().mkpath(dir);
        EXPECT_TRUE(picture.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
    }

    PrinterSimulator printer;
    QMainWindow window;
    // Deleted by hand in the destructor's body, which runs before the window above is destroyed as
    // a member.
    Navigator *navigator = nullptr;
};

// Opens the screen twice, since whether Exit shows is decided by the argument the route is opened
// with.
TEST_F(AdvancedSettingScreens, ExitLeavesUnlessThereIsNoWayBackThenOnlyApplyShows)
{
    AdvancedSettingScreen *screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(button(screen, "exitButton")->isVisible());
    EXPECT_TRUE(button(screen, "applyButton")->isVisible());
    click(button(screen, "exitButton"));
    ASSERT_TRUE(waitUntil([&] { return onTop(); }));

    // The earlier pointer belongs to a screen that has been left, so it is replaced before its
    // buttons are looked up again.
    screen = open(QVariantMap{{QStringLiteral("canBack"), false}});
    EXPECT_FALSE(button(screen, "exitButton")->isVisible());
    EXPECT_TRUE(button(screen, "applyButton")->isVisible());
    shoot(QStringLiteral("general-and-payment"));
}

// Follows one address through its life: typed, tested, edited, edited back, and edited during a
// test. Apply is enabled by a successful result alone, and every edit takes that result away.
TEST_F(AdvancedSettingScreens, OnlyASuccessfulTestOfTheTypedServerAddressEnablesApply)
{
    StoreServer second{BREVANE_TEST_FIXTURES "/demo"};
    AdvancedSettingScreen *screen = open();
    QPushButton *apply = button(screen, "applyButton");
    QLineEdit *address = field(generalRow(screen, "title.apiURL"));
    const QString typed = second.baseUrl() + QStringLiteral("/api");
    retype(address, typed);
    EXPECT_FALSE(apply->isEnabled());
    // The working copy follows each keystroke, tested or not; the test result governs only the
    // button.
    EXPECT_EQ(screen->advancedSettingBloc()->workingConfig().apiBaseUrl, typed);
    EXPECT_EQ(FileReader::settings()->apiBaseUrl, terminal.server.baseUrl()) << "not applied";

    click(button(screen, "serverTestButton"));
    ASSERT_TRUE(waitUntil([&] { return apply->isEnabled(); }));
    const auto tests = second.requests().matching("GET", "/pos/check-connect/");
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_EQ(tests[0].path, "/api/pos/check-connect/");
    EXPECT_EQ(tests[0].header("authorization"), std::nullopt) << "an untried address gets no token";

    keyClicks(address, QStringLiteral("x"));
    EXPECT_FALSE(apply->isEnabled()) << "one more keystroke";
    // The text equals the tested address again, yet the earlier success does not return: the edit
    // itself discards it, and no comparison of texts brings it back.
    keyClick(address, Qt::Key_Backspace);
    EXPECT_FALSE(apply->isEnabled()) << "edited back, still untested";

    // Edited while its test runs: the late result counts for nothing.
    second.setFault("GET", "/pos/check-connect/", RouteFault::delay(400).times(1));
    click(button(screen, "serverTestButton"));
    // The reply is held for 400 ms, which leaves time to see the running state and to edit the
    // field before the result arrives.
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<STestServerLoading>(screen->testServerBloc()->state()); }));
    EXPECT_TRUE(screen->findChild<QProgressBar *>("serverTestProgress")->isVisible());
    shoot(QStringLiteral("server-test-running"));
    // One character typed and removed: the text is the same at the end, so only the fact of the
    // edit can make the result stale.
    keyClicks(address, QStringLiteral("x"));
    keyClick(address, Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil([&] {
        return second.requests().matching("GET", "/pos/check-connect/").back().status == 200;
    }));
    // Gives the reply time to reach the screen. Without it the next two checks could pass merely
    // because the result is still on its way.
    pumpEvents(50);
    EXPECT_TRUE(screen->serverTestPending());
    EXPECT_FALSE(apply->isEnabled());
}

// Two kinds of failure: an address rejected by its form, for which no request leaves, and a
// well-formed one where nobody listens, for which the attempt is made and reported.
TEST_F(AdvancedSettingScreens, AMalformedOrUnreachableServerAddressKeepsApplyDisabled)
{
    AdvancedSettingScreen *screen = open();
    QPushButton *apply = button(screen, "applyButton");
    QLineEdit *address = field(generalRow(screen, "title.apiURL"));
    const QString port = QString::number(terminal.server.port());
    // In turn: no scheme, a path that ends in /pos, and a fragment after the path.
    for (const QString &text : {QStringLiteral("127.0.0.1:") + port + QStringLiteral("/api"),
                                terminal.server.baseUrl() + QStringLiteral("/pos"),
                                terminal.server.baseUrl() + QStringLiteral("/api#top")}) {
        SCOPED_TRACE(text.toStdString());
        retype(address, text);
        click(button(screen, "serverTestButton"));
        pumpEvents(20);
        ASSERT_EQ(DialogService::contexts().size(), 1);
        EXPECT_EQ(topDialogText(), brevane::tr("clientError.hostFormatInvalid"));
        if (text.endsWith("/pos"))
            shoot(QStringLiteral("server-address-format-alert"));
        // Closed in each round, because the next one expects exactly one open dialog.
        DialogService::closeLatestDialog();
        pumpEvents(10);
    }
    EXPECT_EQ(terminal.server.requests().count("GET", "/pos/check-connect/"), 0u);

    int stoppedPort = 0;
    {
        // Started and stopped only to obtain a port that was free a moment ago and has no listener
        // now.
        StoreServer stopped;
        stoppedPort = stopped.port();
        stopped.stop();
    }
    retype(address, QStringLiteral("http://127.0.0.1:%1/api").arg(stoppedPort));
    // The wait below counts errors from here, so only the failed connection can satisfy it.
    terminal.errors.clear();
    click(button(screen, "serverTestButton"));
    ASSERT_EQ(terminal.errors.waitFor(1).size(), 1u);
    // The state has this type after a failure too: it says that the test has ended, not that the
    // server answered.
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<STestServerLoaded>(screen->testServerBloc()->state()); }));
    EXPECT_EQ(terminal.errors.settle().size(), 1u);
    EXPECT_TRUE(button(screen, "serverTestButton")->isVisible());
    EXPECT_FALSE(apply->isEnabled());
}

// The result of the display test and the display switch are separate: an untested address blocks
// apply only while the switch is on, and turning the switch off and on does not count as a test.
TEST_F(AdvancedSettingScreens, TheSecondDisplayTestBlocksApplyOnlyWhileTheDisplayIsOn)
{
    // It listens and sends nothing, so an accepted connection is all the display test needs to
    // succeed.
    QTcpServer display;
    ASSERT_TRUE(display.listen(QHostAddress::LocalHost));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The port is read before the socket closes, since a closed server reports 0.
    const quint16 closedPort = closed.serverPort();
    closed.close();

    AdvancedSettingScreen *screen = open();
    QPushButton *apply = button(screen, "applyButton");
    QWidget *addressRow = generalRow(screen, "title.secondDisplayUrl");
    EXPECT_FALSE(addressRow->isVisible()) << "the display is off (missing)";
    shoot(QStringLiteral("second-display-off"));
    tapSwitch(generalRow(screen, "title.secondDisplay"));
    ASSERT_TRUE(addressRow->isVisible());
    QLineEdit *address = field(addressRow);
    retype(address, QStringLiteral("127.0.0.1:%1").arg(closedPort));
    EXPECT_FALSE(apply->isEnabled());
    tapSwitch(generalRow(screen, "title.secondDisplay"), 0);
    EXPECT_FALSE(addressRow->isVisible());
    EXPECT_TRUE(apply->isEnabled()) << "an untested address of a display that is off";
    // The need for a test was only set aside while the display was off; turned on again, the same
    // address blocks apply as before.
    tapSwitch(generalRow(screen, "title.secondDisplay"));
    EXPECT_FALSE(apply->isEnabled());

    tap(button(screen, "secondDisplayTestButton"));
    ASSERT_TRUE(waitUntil([] { return !DialogService::contexts().isEmpty(); }));
    EXPECT_EQ(topDialogText(), brevane::tr("apiError.connectFailed"));
    DialogService::closeLatestDialog();
    EXPECT_FALSE(apply->isEnabled());

    // A display that does not answer, edited while its test runs: its late failure is not told.
    UnconnectablePort silent;
    retype(address, QStringLiteral("127.0.0.1:%1").arg(silent.port()));
    tap(button(screen, "secondDisplayTestButton"));
    // The digit lengthens the port in the field while the attempt to the earlier address is still
    // running, so its result no longer belongs to the text shown.
    keyClicks(address, QStringLiteral("0"));
    // This state marks the end of the attempt, whatever came of it. The longer limit leaves room
    // for a connection that has to time out.
    ASSERT_TRUE(waitUntil(
        [&] {
            return holds_alternative<STestSecondDeviceConnected>(screen->testServerBloc()->state());
        },
        4000));
    // A wrongly shown alert would need a moment to open; only after that does an empty list of
    // dialogs prove anything.
    pumpEvents(20);
    EXPECT_TRUE(DialogService::contexts().isEmpty());

    retype(address, QStringLiteral("127.0.0.1:%1").arg(display.serverPort()));
    tap(button(screen, "secondDisplayTestButton"));
    ASSERT_TRUE(waitUntil([&] { return apply->isEnabled(); }));
    EXPECT_TRUE(DialogService::contexts().isEmpty());
    shoot(QStringLiteral("second-display-on"));
}

// The whole path of apply: save, fetch the POS with the new number, try the printer, close. The
// working copies are edited through the widgets, so the test also covers the way from a field to
// the request and the file.
TEST_F(AdvancedSettingScreens, ApplyFetchesThePosAgainChecksThePrinterAndCloses)
{
    AdvancedSettingScreen *screen = open();
    // The working copies of the printer: a network printer, the simulator.
    QComboBox *type = paymentRow(screen, "title.printerType")->findChild<QComboBox *>("dropdown");
    type->setCurrentIndex(type->findData(QStringLiteral("0")));
    // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex(), so the
    // pick is completed by hand.
    Q_EMIT type->activated(type->currentIndex());
    retype(field(paymentRow(screen, "title.printerInfo")), printer.address());
    retype(field(generalRow(screen, "title.posNo")), QStringLiteral("02"));

    terminal.server.setFault("GET", "/pos/", RouteFault::delay(400).times(1));
    click(button(screen, "applyButton"));
    // The POS reply is held for 400 ms, otherwise the progress bars could come and go between two
    // looks.
    ASSERT_TRUE(
        waitUntil([&] { return screen->findChild<QProgressBar *>("applyProgress")->isVisible(); }));
    EXPECT_TRUE(screen->findChild<QProgressBar *>("exitProgress")->isVisible());
    // The progress takes the button's place, so apply cannot be pressed again while it runs.
    EXPECT_FALSE(button(screen, "applyButton")->isVisible());
    shoot(QStringLiteral("apply-waiting"));
    ASSERT_TRUE(waitUntil([&] { return onTop(); }));
    // A lower bound, because the test requires that the printer was tried, not how many
    // connections the check makes.
    EXPECT_GE(printer.connectionCount(), 1);
    EXPECT_EQ(terminal.server.requests().last("GET", "/pos/")->queryItem("pos_code"), "02");
    EXPECT_TRUE(notifier.alerts().isEmpty());
    EXPECT_EQ(fileJson(FileReader::configFilePath())["POS_NO"], "02");
}

// An unreachable printer does not hold the screen back: the settings are saved by then, so the
// user is told once and the screen closes.
TEST_F(AdvancedSettingScreens, AnUnreachablePrinterIsToldThenTheScreenCloses)
{
    // Changed before open(), because the screen takes its working copies from the settings in use
    // when it is created.
    settings.receipt([&](ReceiptConfig::Settings &s) {
        s.printerType = QStringLiteral("0");
        s.printerInfo = printer.address();
    });
    printer.setRefuseConnections(true);
    AdvancedSettingScreen *screen = open(QVariantMap{{QStringLiteral("canBack"), false}});
    ASSERT_NE(screen, nullptr);
    click(button(screen, "applyButton"));
    // The route is left even though `canBack` is false: that argument hides Exit but does not stop
    // apply from closing the screen. The limit is wider than usual to cover the printer check.
    ASSERT_TRUE(waitUntil([&] { return navigator->routeStack() == QStringList{"/"}; }, 10000));
    EXPECT_EQ(notifier.alerts(),
              QStringList{"alert:" + brevane::tr("clientError.printerNotAvailable")});
}

// Closing depends on the POS reply. After a failure the buttons have to come back, or the user
// would be left on a screen without a way on.
TEST_F(AdvancedSettingScreens, AFailedPosFetchLeavesTheScreenOpenWithItsButtons)
{
    AdvancedSettingScreen *screen = open();
    terminal.server.setFault("GET", "/pos/", RouteFault::error(500, "serverDown"));
    click(button(screen, "applyButton"));
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<PosFetchFailure>(App::instance().posBloc().state()); }));
    // Waits a little longer, so that a close that follows the failure by mistake would be caught
    // by the route check.
    pumpEvents(50);
    EXPECT_EQ(navigator->routeStack(), (QStringList{"/", "/advanced-setting"}));
    EXPECT_TRUE(button(screen, "applyButton")->isVisible());
    EXPECT_TRUE(button(screen, "exitButton")->isVisible());
    terminal.server.clearFault("GET", "/pos/");
}

// The steps after saving depend on it: when a file cannot be written, no POS is fetched and the
// screen stays, ready for another try.
TEST_F(AdvancedSettingScreens, AFileThatCannotBeWrittenKeepsTheScreenOpenAndAsksNoPos)
{
    const QString receiptFile = ReceiptConfig::configFilePath();
    ASSERT_TRUE(QFile::remove(receiptFile));
    // A folder that is not empty stands in the file's place, so the write fails whatever rights
    // the test runs with.
    ASSERT_TRUE(QDir().mkpath(receiptFile + QStringLiteral("/blocked")));
    AdvancedSettingScreen *screen = open();
    click(button(screen, "applyButton"));
    ASSERT_TRUE(waitUntil([&] { return !notifier.alerts().isEmpty(); }));
    pumpEvents(50);
    ASSERT_EQ(notifier.alerts().size(), 1);
    EXPECT_TRUE(notifier.alerts()[0].contains("receipt_config.json"));
    EXPECT_EQ(terminal.server.requests().count("GET", "/pos/"), 0u);
    EXPECT_EQ(navigator->routeStack(), (QStringList{"/", "/advanced-setting"}));
    EXPECT_TRUE(button(screen, "applyButton")->isEnabled());

    // With the obstacle gone, the same button works without any new edit.
    ASSERT_TRUE(QDir(receiptFile).removeRecursively());
    click(button(screen, "applyButton"));
    ASSERT_TRUE(waitUntil([&] { return onTop(); }, 10000));
    // One request over both presses: the failed one sent none.
    EXPECT_EQ(terminal.server.requests().count("GET", "/pos/"), 1u);
}

// Starts from a currency and a language that the server does not list, and shows that the two
// drop-downs treat this differently.
TEST_F(AdvancedSettingScreens, TheDropDownsFollowTheServerListsAndTheSwitches)
{
    settings.config([](FileReader::Settings &s) {
        s.mainCurrency = QStringLiteral("XXX");
        s.subLanguageApplied = QStringLiteral("fr");
    });
    AdvancedSettingScreen *screen = open();
    QComboBox *currency =
        generalRow(screen, "title.mainCurrencyNation")->findChild<QComboBox *>("dropdown");
    EXPECT_EQ(currency->currentText(), QStringLiteral("VND"));
    // An unknown currency is replaced: the list shows its first entry, VND, and the working copy
    // takes it over, so apply would save VND and not XXX.
    EXPECT_EQ(screen->advancedSettingBloc()->workingConfig().mainCurrency, QStringLiteral("VND"));
    currency->setCurrentIndex(1);
    Q_EMIT currency->activated(1);
    EXPECT_EQ(screen->advancedSettingBloc()->workingConfig().mainCurrency, QStringLiteral("USD"));

    QWidget *language = generalRow(screen, "title.languageApplied");
    EXPECT_FALSE(language->isVisible());
    tapSwitch(generalRow(screen, "title.multiNational"));
    ASSERT_TRUE(language->isVisible());
    EXPECT_EQ(language->findChild<QComboBox *>("dropdown")->currentText(), QStringLiteral("en"));
    // An unknown language is kept: the list shows "en", but the working copy stays "fr" until the
    // user picks an entry.
    EXPECT_EQ(screen->advancedSettingBloc()->workingConfig().subLanguageApplied,
              QStringLiteral("fr"))
        << "shown first, not chosen";
    showInPanel(language);
    shoot(QStringLiteral("multi-national-on"));

    // Both navigation switches show one value.
    QWidget *orderFirst = generalRow(screen, "title.navigateOrderListFirst");
    QWidget *tablesFirst = generalRow(screen, "title.navigateTableListFirst");
    // One value seen from two sides: choosing segment 0 for the tables puts the order switch on
    // segment 1, though that switch was not touched.
    tapSwitch(tablesFirst, 0);
    EXPECT_EQ(orderFirst->findChild<TwoSegmentSwitch *>()->selectedIndex(), 1);
    EXPECT_EQ(tablesFirst->findChild<TwoSegmentSwitch *>()->selectedIndex(), 0);

    // A missing number shows 0 and stays missing.
    EXPECT_EQ(field(paymentRow(screen, "title.numberOfCopiesReceipt"))->text(), "0");
    EXPECT_EQ(screen->advancedSettingBloc()->workingReceipt().numberOfCopies, std::nullopt);
}

// Checks what the panel shows for missing or unknown values and that showing something does not
// write it to the working copy.
TEST_F(AdvancedSettingScreens, ThePaymentPanelFollowsItsWorkingCopies)
{
    settings.receipt(
        [](ReceiptConfig::Settings &s) { s.dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm"); });
    AdvancedSettingScreen *screen = open();
    QComboBox *type = paymentRow(screen, "title.printerType")->findChild<QComboBox *>("dropdown");
    EXPECT_EQ(type->currentText(), QStringLiteral("Direct Ip"));
    // "Direct Ip" is only how a missing type is displayed; the working copy stays without a type
    // until the user chooses one.
    EXPECT_EQ(screen->advancedSettingBloc()->workingReceipt().printerType, std::nullopt);
    // The stored format uses dashes and 24 hours and matches none of the offered ones, so no
    // button may claim to be the current choice.
    for (QRadioButton *radio :
         paymentRow(screen, "title.dateTimeFormat")->findChildren<QRadioButton *>())
        EXPECT_FALSE(radio->isChecked()) << radio->text().toStdString();
    // Each radio button's object name ends in the format it stands for, which is also the text
    // stored when it is tapped.
    tap(paymentRow(screen, "title.dateTimeFormat")
            ->findChild<QRadioButton *>("radio_MM/dd/yyyy h:mm a"));
    EXPECT_EQ(screen->advancedSettingBloc()->workingReceipt().dateTimeFormat,
              QStringLiteral("MM/dd/yyyy h:mm a"));

    QWidget *templateRow = paymentRow(screen, "title.promotionTemplateId");
    EXPECT_TRUE(templateRow->isVisible());
    tapSwitch(paymentRow(screen, "title.printPromotion"), 0);
    EXPECT_FALSE(templateRow->isVisible());
    // Hiding the row does not clear its value: 7 is still there if printing promotions is turned
    // on again.
    EXPECT_EQ(screen->advancedSettingBloc()->workingReceipt().promotionTemplateId, 7);

    // Printer type "1" with no printer discovered: the information stays a text field.
    type->setCurrentIndex(type->findData(QStringLiteral("1")));
    Q_EMIT type->activated(type->currentIndex());
    EXPECT_TRUE(paymentRow(screen, "title.printerInfo")->isVisible());
    // Two rows share this title, a text field and a drop-down, and one of them shows at a time.
    // With no printer to list, the drop-down would leave nothing to enter.
    EXPECT_FALSE(paymentRow(screen, "title.printerInfo#dropdown")->isVisible());
    shoot(QStringLiteral("printer-type-1-none-discovered"));

    QWidget *position = paymentRow(screen, "title.currencyPosition");
    EXPECT_EQ(position->findChild<TwoSegmentSwitch *>()->selectedIndex(), 1) << "missing: END";
    // The switch already displays END for the missing value; the tap on segment 0 is what stores a
    // position.
    tapSwitch(position, 0);
    EXPECT_EQ(screen->advancedSettingBloc()->workingReceipt().currencyPosition,
              QStringLiteral("start"));
}

// With type "1" the printer's name comes from the discovered list. The test follows it through an
// unknown stored name, a choice, a change of type and back, and finally apply.
TEST_F(AdvancedSettingScreens, AnInstalledPrinterIsChosenFromTheDiscoveredOnes)
{
    // The print service lists its printers by name.
    PrintServiceSimulator printService({{QStringLiteral("Kitchen")}, {QStringLiteral("Bar")}});
    settings.receipt([](ReceiptConfig::Settings &s) {
        s.printerType = QStringLiteral("1");
        s.printerInfo = QStringLiteral("Removed printer");
    });
    AdvancedSettingScreen *screen = open();
    // Opening the screen is what asks the service, so the simulator has to be running before
    // open().
    EXPECT_GE(printService.listRequests(), 1);
    QWidget *names = paymentRow(screen, "title.printerInfo#dropdown");
    ASSERT_TRUE(names->isVisible());
    EXPECT_FALSE(paymentRow(screen, "title.printerInfo")->isVisible());
    auto *dropdown = names->findChild<QComboBox *>("dropdown");
    EXPECT_EQ(dropdown->count(), 2);
    // Listed by name, so Bar comes before Kitchen although it was given second; index 1 below is
    // therefore Kitchen.
    EXPECT_EQ(dropdown->currentText(), QStringLiteral("Bar"));
    EXPECT_EQ(screen->advancedSettingBloc()->workingReceipt().printerInfo, QStringLiteral("Bar"))
        << "an unknown name follows the first printer shown";
    shoot(QStringLiteral("printer-type-1-discovered"));
    dropdown->setCurrentIndex(1);
    Q_EMIT dropdown->activated(1);
    EXPECT_EQ(screen->advancedSettingBloc()->workingReceipt().printerInfo,
              QStringLiteral("Kitchen"));

    // Back to a network printer: the text field with what it held, the name kept until edited.
    QComboBox *type = paymentRow(screen, "title.printerType")->findChild<QComboBox *>("dropdown");
    type->setCurrentIndex(type->findData(QStringLiteral("0")));
    Q_EMIT type->activated(type->currentIndex());
    EXPECT_FALSE(names->isVisible());
    // The text field and the drop-down keep separate contents. The field still shows the name it
    // was filled with at the start, while the working copy holds the one chosen from the list.
    EXPECT_EQ(field(paymentRow(screen, "title.printerInfo"))->text(),
              QStringLiteral("Removed printer"));
    EXPECT_EQ(screen->advancedSettingBloc()->workingReceipt().printerInfo,
              QStringLiteral("Kitchen"));

    // Applied with the installed printer: the check finds it listed and the screen closes.
    type->setCurrentIndex(type->findData(QStringLiteral("1")));
    Q_EMIT type->activated(type->currentIndex());
    click(button(screen, "applyButton"));
    ASSERT_TRUE(waitUntil([&] { return onTop(); }, 10000));
    EXPECT_TRUE(notifier.alerts().isEmpty());
    // The name chosen earlier is saved, so changing the type to "0" and back has not replaced it.
    EXPECT_EQ(fileJson(ReceiptConfig::configFilePath())["PRINTER_INFO"], "Kitchen");
}

TEST_F(AdvancedSettingScreens, WithoutTheServerListsNeitherDropDownShows)
{
    terminal.server.setFault("GET", "/pos/menu-supported-language/",
                             RouteFault::error(500, "serverDown"));
    settings.config([](FileReader::Settings &s) { s.isMultiNational = true; });
    // Pushed directly, since open() waits for currencies that do not come here.
    auto *screen = qobject_cast<AdvancedSettingScreen *>(
        navigator->pushNamed(Routes::advancedSetting));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(terminal.errors.waitFor(1).size(), 1u);
    // With no list arriving, the end of the load is known only from its handler having finished.
    ASSERT_TRUE(waitUntil([&] { return screen->advancedSettingBloc()->runningHandlers() == 0; }));
    pumpEvents(20);
    EXPECT_EQ(terminal.errors.settle().size(), 1u);
    EXPECT_EQ(terminal.server.requests().count("GET", "/pos/currency/"), 0u);
    // isHidden() asks whether the row itself was hidden, whatever the state of its parents, so a
    // row that is merely inside a hidden panel does not pass.
    EXPECT_TRUE(generalRow(screen, "title.mainCurrencyNation")->isHidden());
    // Multi-national is on, which would normally show this row, so the missing list alone keeps it
    // hidden.
    EXPECT_TRUE(generalRow(screen, "title.languageApplied")->isHidden());
    EXPECT_FALSE(generalRow(screen, "title.multiNational")->isHidden());
}

} // namespace
