// The application as a newcomer first meets it: started against the demo restaurant as the demo
// program serves it, and the messages its shell shows for every failure the store server can
// answer.
#include "app/application/pos/pos_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/bloc/hydrated_storage.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/logger.h"
#include "app/core/translator.h"
#include "app/network/api_client.h"
#include "app/network/api_exception.h"
#include "app/repositories/authentication_repository.h"
#include "app/startup/start_up.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/open_pos/open_pos_screen.h"
#include "app/view_desktop/screens/open_pos/shop_infomation.h"
#include "app/view_desktop/screens/table/tables_screen.h"
#include "app/view_desktop/screens/top/top_screen.h"
#include "app/view_desktop/shell/app.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/widgets/authorization/authorize_wrapper.h"
#include "app/widgets/authorization/input_password.h"
#include "app/widgets/navigation/navigator.h"
#include "tests/support/input_events.h"
#include "tests/support/network_test_support.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/store_server/demo_day.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace brevane;
using namespace brevane::test;
using brevane::tr;

namespace {

// The application started by its own start-up against the demo restaurant of today and the
// printer simulator, with the configuration the demo program writes.
class FirstRun : public ::testing::Test
{
protected:
    // The order matters: the credential store, the server, the printer and both configuration
    // files are in place before StartUp::run, because the start-up works from what it finds then.
    // A failed ASSERT in here skips the test body, but TearDown still runs, so TearDown and the
    // helpers it relies on have to cope with a half-built fixture.
    void SetUp() override
    {
        // The store is installed as a plain pointer to a member of this fixture, so it has to be
        // taken out again before the fixture is destroyed. The last line of TearDown does that.
        CredentialStore::setInstance(&keychain);
        serveDemoRestaurantOn(server, QDate::currentDate());
        ASSERT_TRUE(printer.start());
        QFile defaults(QStringLiteral(":/assets/config.json"));
        ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
        // The application's own default configuration is the base and only the keys set below are
        // replaced, so a key added to the defaults later reaches this test without a change here.
        Json config = Json::parse(defaults.readAll().toStdString());
        config["API_BASE_URL"] = server.baseUrl().toStdString();
        config["POS_NO"] = "01";
        config["STORE_ID"] = "ST01";
        config["MAIN_CURRENCY"] = "VND";
        config["DATE_FORMAT"] = "dd/MM/yyyy";
        config["LANGUAGE_SUPPORT"] = Json::array(
            {{{"languageCode", "ja"}, {"flagImageName", "ja.jpg"}, {"displayName", "日本語"}}});
        env.writeFile(QStringLiteral("appdata/brv/config.json"),
                      QByteArray::fromStdString(config.dump()));
        // The printer address is the simulator's own, which is why the simulator is started
        // further up and why the slip printed by a test can be counted in printer.jobs().
        const Json receipt = {{"IS_SHOW_CURRENCY", true},
                              {"IS_CHECK_BILL_MODE", false},
                              {"APPEND_SERVICE_CHARGE", false},
                              {"PRINTER_TYPE", "0"},
                              {"CURRENCY_POSITION", "end"},
                              {"DISPLAY_MINUS", false},
                              {"DATE_TIME_FORMAT", "dd/MM/yyyy h:mm a"},
                              {"NUMBER_OF_COPIES", 0},
                              {"PRINTER_INFO", printer.address().toStdString()},
                              {"MOBILE_POS_ID", "DEMO-POS-01"},
                              {"IS_USE_TEMPLATE", false},
                              {"PRINT_PROMOTION", false},
                              {"PROMOTION_TEMPLATE_ID", nullptr}};
        env.writeFile(QStringLiteral("appdata/brv/receipt_config.json"),
                      QByteArray::fromStdString(receipt.dump()));
        // An exit hook that does nothing is installed for the length of the test. TearDown puts an
        // empty one back.
        TopScreen::setExitHook([] {});
        // Each start listens to a sign-in stream of its own, as a fresh process would.
        App::instance().setAuthenticationRepository(&signIns);

        // The start-up writes its console output to a temporary file, which the C library deletes
        // when it is closed. It is closed right after run returns, so nothing may keep the handle
        // for later output.
        std::FILE *console = std::tmpfile();
        frame = StartUp::run(console);
        std::fclose(console);
        ASSERT_NE(frame, nullptr);
        frame->resize(1280, 720);
        frame->show();
        // The top screen appears only after the event loop has run for a while. Until then top()
        // is null or hidden, so both are tested on each poll.
        ASSERT_TRUE(waitUntil([&] { return top() != nullptr && !top()->isHidden(); }, 10000));
        // A visible top screen does not yet mean that the POS record has arrived. The tests read
        // posBloc().pos() in their first lines, so the fetch has to be over before SetUp returns.
        ASSERT_TRUE(waitUntil(
            [] { return holds_alternative<PosFetchSuccess>(App::instance().posBloc().state()); },
            10000));
        pumpEvents(50);
    }
    // Takes down in the reverse direction of use: dialogs, window, application state, then the
    // process-wide services. The fixture's members are still alive here, so everything that points
    // to them can be detached before they are destroyed.
    void TearDown() override
    {
        // The list is read anew on each pass, so the loop ends only when no dialog is left,
        // including one that opens while another closes.
        while (!DialogService::contexts().isEmpty())
            DialogService::closeLatestDialog();
        // The widgets go before App::reset, since they work with the holders that the reset
        // clears. The events pumped next are still handled while those holders exist.
        frame.reset();
        pumpEvents(20);
        App::instance().reset();
        // signIns is a member of this fixture, so the application must let go of it before the
        // next test builds its own.
        App::instance().setAuthenticationRepository(nullptr);
        HydratedStorage::closeBox();
        TopScreen::setExitHook({});
        // The language belongs to the whole process and the message tests end in Japanese. Without
        // this line the next test would begin with their last language.
        Translator::instance().setLanguage(QStringLiteral("en"));
        FileReader::reset();
        Logger::shutDown();
        pumpEvents();
        CredentialStore::setInstance(nullptr);
    }

    // Null when the start-up gave no window, which lets top() be called safely from a wait.
    Navigator *navigator() const { return frame ? frame->findChild<Navigator *>() : nullptr; }
    // Null as long as any page other than the top screen is the current one. This makes it usable
    // as a condition to wait for; code that dereferences it must know that the top screen is
    // showing.
    TopScreen *top() const
    {
        Navigator *n = navigator();
        return n ? qobject_cast<TopScreen *>(n->currentPage()) : nullptr;
    }
    // Searches all widgets of the application, as the dialog need not be a child of the frame. The
    // visibility test passes over a closed dialog of the same name that has not been deleted yet.
    static QDialog *passwordDialog()
    {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(widget);
            if (dialog && dialog->objectName() == QLatin1String("staff_password_dialog") &&
                dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // Types the PIN as key events and confirms with Return, as a user at a keyboard would. A
    // failed ASSERT leaves only this helper, not the calling test, which then fails at its next
    // wait for a route.
    static void enterPin(const QString &pin)
    {
        ASSERT_TRUE(waitUntil([] { return passwordDialog() != nullptr; }));
        auto *pad = passwordDialog()->findChild<InputPassword *>();
        ASSERT_NE(pad, nullptr);
        keyClicks(pad, pin);
        keyClick(pad, Qt::Key_Return);
    }
    // A missing button and a disabled one both give false without a click. The method can
    // therefore be polled by waitUntil: it clicks once, on the first poll that finds the button
    // enabled, and the true it returns ends the wait. The top screen has to be the current page.
    bool tapEnabled(const char *key)
    {
        AuthorizeWrapper *button = top()->shiftButton(QString::fromLatin1(key));
        if (!button || button->isDisable())
            return false;
        click(button);
        return true;
    }

    // Members are destroyed in reverse order, so the window goes first and the environment with
    // its files last, also when TearDown was left early.
    TempAppEnv env;
    InMemoryCredentialStore keychain;
    AuthenticationRepository signIns;
    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};
    PrinterSimulator printer;
    std::unique_ptr<QWidget> frame;
};

// The README's first steps: open the POS from the top screen, Order, a PIN, a table.
TEST_F(FirstRun, TheDemoOpensTodayFromTheTopScreenAndTakesAnOrder)
{
    const QDate today = QDate::currentDate();
    // A closed POS leaves only opening available: Order and Close are disabled until the status
    // changes to Opened.
    EXPECT_EQ(App::instance().posBloc().pos().status, PosStatus::Closed);
    EXPECT_TRUE(top()->shiftButton("order_button")->isDisable());
    EXPECT_TRUE(top()->shiftButton("closeButton")->isDisable());

    ASSERT_TRUE(tapEnabled("startButton"));
    enterPin(QStringLiteral("3333")); // the cashier may open the POS
    ASSERT_TRUE(waitUntil([&] { return navigator()->routeStack().last() == Routes::openPos; }));
    auto *screen = qobject_cast<OpenPosScreen *>(navigator()->currentPage());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->form()->acDate().date(), today) << "the day offered is today";
    click(screen->form()->openButton());

    // The slip is printed as a result of the click, some time later. Exactly one job is expected,
    // so a second copy would make this wait fail.
    ASSERT_TRUE(waitUntil([&] { return printer.jobs().size() == 1; }, 10000)) << "the opening slip";
    // The stack must equal the top route alone. Comparing only its last entry would miss an
    // open-POS page left underneath.
    ASSERT_TRUE(waitUntil([&] {
        return navigator()->routeStack() == QStringList{Routes::top} && top() &&
               App::instance().posBloc().pos().status == PosStatus::Opened;
    }));
    const auto open = server.requests().last("PUT", "/pos/");
    ASSERT_TRUE(open.has_value());
    // The date travels as yyyyMMdd whatever DATE_FORMAT says: 5 March 2026 is shown as 05/03/2026
    // but sent as "20260305".
    EXPECT_EQ(open->json()["pos_data"]["open_date"], today.toString("yyyyMMdd").toStdString());
    EXPECT_TRUE(DialogService::contexts().isEmpty()) << "no alert on the way";

    // Order, with the waiter's PIN after the cashier has left.
    App::instance().authenticationBloc().add(AuthenticationLogoutRequested{false});
    // Tapped once the cashier has left: before that, Order would go on as the cashier.
    ASSERT_TRUE(waitUntil([] { return !App::instance().authenticationBloc().state().user; }));
    pumpEvents(50);
    // The button may still be disabled just after the logout, so the tap is tried until it lands.
    ASSERT_TRUE(waitUntil([&] { return tapEnabled("order_button"); }));
    enterPin(QStringLiteral("4444"));
    ASSERT_TRUE(waitUntil([&] { return navigator()->routeStack().last() == Routes::table; }));
    auto *floor = qobject_cast<TablesScreen *>(navigator()->currentPage());
    ASSERT_NE(floor, nullptr);
    TableRef free;
    // The tables arrive after the page does, so the floor is read again on every poll until H02
    // turns up. free stays null until then.
    ASSERT_TRUE(waitUntil([&] {
        for (const TableList &area : floor->floor().tablesByArea()) {
            for (const TableRef &table : area) {
                if (table->idText() == QLatin1String("H02"))
                    free = table;
            }
        }
        return free != nullptr;
    }));
    // Calls the screen's tap handler directly with the record, so the position of the table on the
    // floor plan plays no part.
    floor->onTableTapped(free);
    ASSERT_TRUE(waitUntil([&] { return navigator()->routeStack().last() == Routes::order; }));
    // The dialog is recognised by its visible OK button, searched among all widgets because it is
    // a window of its own or sits anywhere in the page.
    EXPECT_TRUE(waitUntil([] {
        for (QWidget *widget : QApplication::allWidgets()) {
            if (widget->objectName() == QLatin1String("guestDialogOkButton") && widget->isVisible())
                return true;
        }
        return false;
    })) << "the guest dialog";
}

// Every code the store server can answer with, and every message key the client names, has
// its own English and Japanese text; what the shell shows for a refusal is never a raw key.
class MessageTexts : public FirstRun
{
protected:
    // The tests below read the source tree at run time, so it has to be present at
    // BREVANE_SOURCE_DIR on the machine that runs them.
    static QString source(const QString &relative)
    {
        return QDir(QStringLiteral(BREVANE_SOURCE_DIR)).filePath(relative);
    }
    // The capture of `pattern` in every C++ file under `folder`.
    static QSet<QString> namedIn(const QString &folder, const QRegularExpression &pattern)
    {
        QSet<QString> found;
        // A folder that does not exist gives an empty iteration and no error. The callers
        // therefore check the size of the result, as an empty set would let their loops pass
        // without testing anything.
        QDirIterator files(source(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            // Only the first capture group is kept, and the set merges repeated uses of the same
            // name.
            for (auto match = pattern.globalMatch(text); match.hasNext();)
                found.insert(match.next().captured(1));
        }
        return found;
    }
    static QSet<QString> serverCodes()
    {
        // Matches a literal status followed by a literal code: StoreError(500, "serverError"
        // yields serverError. White space may include line breaks, but a code passed through a
        // variable is not found.
        return namedIn(QStringLiteral("tests/support/store_server"),
                       QRegularExpression(QStringLiteral(R"re(StoreError\(\s*\d+,\s*"(\w+)")re")));
    }
    // Text of the newest dialog, or an empty string when none is open or it has no dialogText
    // child. Callers can thus poll it without a separate check for the dialog.
    static QString shownAlert()
    {
        const QList<QDialog *> open = DialogService::contexts();
        QWidget *text = open.isEmpty() ? nullptr : open.back()->findChild<QWidget *>("dialogText");
        return text ? text->property("text").toString() : QString();
    }
};

TEST_F(MessageTexts, EveryServerCodeAndClientKeyHasItsTextInEnglishAndJapanese)
{
    const QSet<QString> codes = serverCodes();
    ASSERT_GT(codes.size(), 20) << "the server's error table was not found";
    // The pattern needs at least one word character and a closing quote after the dot. A prefix
    // such as "apiError." that is joined to a code at run time is not matched; those keys are
    // added from the server's codes below.
    QSet<QString> keys =
        namedIn(QStringLiteral("app"),
                QRegularExpression(
                    QStringLiteral(R"re("((?:apiError|clientError|clientNotification)\.\w+)")re")));
    ASSERT_GT(keys.size(), 20) << "the client's message keys were not found";
    for (const QString &code : codes)
        keys.insert(QStringLiteral("apiError.") + code);
    // The expectation inside does not stop the test, so one run reports every missing text in both
    // languages.
    for (const char *language : {"en", "ja"}) {
        ASSERT_TRUE(Translator::instance().setLanguage(QString::fromLatin1(language)));
        for (const QString &key : keys)
            EXPECT_TRUE(Translator::instance().contains(key))
                << language << ": no text for " << key.toStdString();
    }
}

TEST_F(MessageTexts, TheShellShowsEveryServerRefusalAsText)
{
    const QSet<QString> codes = serverCodes();
    ASSERT_FALSE(codes.isEmpty());
    for (const char *language : {"en", "ja"}) {
        ASSERT_TRUE(Translator::instance().setLanguage(QString::fromLatin1(language)));
        for (const QString &code : codes) {
            SCOPED_TRACE(std::string(language) + " " + code.toStdString());
            // The two statuses fill the text's placeholder differently: a 400 uses the "02" from
            // the reply's parameter list, a 403 uses the code itself. The expected text further
            // down makes the same choice.
            for (const int status : {400, 403}) {
                server.setFault("GET", "/pos/validate-for-close/",
                                RouteFault::error(status, code.toStdString(), Json::array({"02"})));
                try {
                    // awaitTask passes the exception on to the caller, so arriving at the line
                    // after the request means that the refusal was lost.
                    ApiClient client = awaitTask(ApiClient::create());
                    awaitTask(client.get(QStringLiteral("/pos/validate-for-close/"),
                                         {{QStringLiteral("pos_code"), QStringLiteral("01")},
                                          {QStringLiteral("store_code"), QStringLiteral("ST01")}}));
                    ADD_FAILURE() << "the refusal went through";
                } catch (const ApiException &) {
                }
                // Nothing in this test opens a dialog. The alert has to come from the running
                // shell, which reacts to the failed request on its own.
                ASSERT_TRUE(waitUntil([] { return !shownAlert().isEmpty(); }));
                const QString shown = shownAlert();
                EXPECT_FALSE(shown.contains(QStringLiteral("apiError."))) << shown.toStdString();
                EXPECT_EQ(shown, tr(QStringLiteral("apiError.") + code,
                                    {status == 400 ? QStringLiteral("02") : code}));
                EXPECT_FALSE(shown.contains(QStringLiteral("{}"))) << shown.toStdString();
                // The alert must be gone before the next pass. Otherwise the wait above would be
                // satisfied at once by the old text and the comparison would use the wrong code.
                DialogService::closeLatestDialog();
                pumpEvents(10);
            }
        }
    }
}

} // namespace
