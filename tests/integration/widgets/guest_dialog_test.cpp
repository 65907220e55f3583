/*
 * Tests the table guest dialog as a user meets it: opened over a page, worked through its own
 * buttons, and judged by what its confirm callback receives. The fixture points the app at a local
 * store server and puts a token issued by that server in an in-memory credential store, so the
 * region list is fetched over HTTP. Opening, loading and closing finish later in the event loop,
 * so the tests wait for a condition before they rely on the regions or read `result`.
 */
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/preference_keys.h"
#include "app/core/translator.h"
#include "app/network/api_client.h"
#include "app/widgets/buttons/dialog_button.h"
#include "app/widgets/buttons/select_one_toggle_button.h"
#include "app/widgets/order/table_guest_dialog.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

using namespace brevane;
using namespace brevane::test;

namespace {

// The guest dialog over a page of a signed-in terminal that talks to the stand-in store server.
class GuestDialogTest : public ::testing::Test
{
protected:
    GuestDialogTest() : server(BREVANE_TEST_FIXTURES "/demo")
    {
        // The instance is global but `keychain` belongs to this fixture, so the destructor has to
        // take the pointer back before the member is gone.
        CredentialStore::setInstance(&keychain);
        FileReader::reset();
        settings.config([&](FileReader::Settings &s) { s.apiBaseUrl = server.baseUrl(); });
        awaitTask(keychain.write(PreferenceKeys::USER_TOKEN,
                                 QString::fromStdString(server.issueToken("S001"))));
        ApiClient::errorStream().listen([](const HttpError &) {});
        page.resize(1280, 720);
        page.show();
    }
    ~GuestDialogTest() override
    {
        ApiClient::errorStream().cancel();
        CredentialStore::setInstance(nullptr);
    }

    // Opens the dialog; `result` gets what OK hands back.
    void open(qint64 guests, const QString &region, std::optional<Order> order = std::nullopt)
    {
        // A dialog closed before goes only once its task has ended; until then it would be the
        // one found here.
        ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
        // The task is kept in a member because the dialog stays open after this function returns;
        // emplace() drops the task of an earlier dialog.
        running.emplace(openTableGuestDialog(
            &page, guests, region, false,
            [this](const TableGuestResult &r, QWidget *context) {
                result = r;
                confirmContext = context;
            },
            std::move(order)));
        ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    }
    // Looked up afresh on each call, so a deleted dialog gives null instead of a dangling pointer.
    TableGuestDialog *dialog() const { return page.findChild<TableGuestDialog *>(); }
    void press(const QString &key)
    {
        // The key is the tail of the button's object name: press("1") looks for
        // "caculatorButtonGuess_1", so the prefix must keep the widget's spelling.
        auto *button = dialog()->findChild<QAbstractButton *>("caculatorButtonGuess_" + key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        button->click();
    }
    void pressOk()
    {
        // The dialog's buttons are the shared ones of the dialogs.
        EXPECT_NE(dialog()->findChild<DialogButton *>("guestDialogOk"), nullptr);
        dialog()->findChild<QPushButton *>("guestDialogOk")->click();
    }
    void pressCancel() { dialog()->findChild<QPushButton *>("guestDialogCancel")->click(); }
    // Hidden counts as closed too, because deletion may come later than the closing itself.
    bool closed() const { return dialog() == nullptr || !dialog()->isVisible(); }
    bool regionsShown() const { return dialog() && dialog()->regionButtons() != nullptr; }

    // Members are destroyed in reverse order: the task goes before the page, and the page with its
    // dialog before the server, the keychain and the settings.
    ScopedSettings settings;
    TempAppEnv files;
    InMemoryCredentialStore keychain;
    StoreServer server;
    QWidget page;
    std::optional<QCoro::Task<>> running;
    std::optional<TableGuestResult> result;
    QWidget *confirmContext = nullptr;
};

TEST_F(GuestDialogTest, TypingAfterTheCurrentCountAndConfirmingHandsBackRegionAndGuests)
{
    open(4, "JP");
    // The given count is already on the keyboard and typed digits are appended to it, so 4
    // followed by 1 reads 41.
    EXPECT_EQ(keyboardWholeNumber(dialog()->keyboardBloc()->value()), 4);
    ASSERT_TRUE(waitUntil([&] { return regionsShown(); }));
    EXPECT_EQ(dialog()->regionButtons()->isSelected(), QList<bool>({false, true, false}));
    press("1");
    EXPECT_EQ(keyboardWholeNumber(dialog()->keyboardBloc()->value()), 41);
    press("5"); // a third digit is refused
    EXPECT_EQ(keyboardWholeNumber(dialog()->keyboardBloc()->value()), 41);
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->regionCode, "JP");
    EXPECT_FALSE(result->customer);
    EXPECT_EQ(result->numberOfGuest, 41);
    EXPECT_EQ(confirmContext, &page);
    // One fetch serves the whole visit; typing and confirming do not ask for the regions again.
    EXPECT_EQ(server.requests().count("GET", "/api/pos/guest/"), 1u);
    EXPECT_TRUE(waitUntil([&] { return page.findChild<TableGuestDialog *>() == nullptr; }));
}

TEST_F(GuestDialogTest, AChosenRegionIsHandedBackAndCancelHandsBackNothing)
{
    open(2, "VN");
    ASSERT_TRUE(waitUntil([&] { return regionsShown(); }));
    // Buttons count from zero, so 2 is the third region, whose code is OT.
    dialog()->regionButtons()->button(2)->click();
    EXPECT_EQ(dialog()->selectedRegionCode(), "OT");
    pressCancel();
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
    // Gives a late callback time to arrive; without it the check for nothing could pass too early.
    pumpEvents(20);
    EXPECT_FALSE(result);

    // `result` is still empty here, so the wait after OK can only be met by this second dialog.
    open(2, "VN");
    ASSERT_TRUE(waitUntil([&] { return regionsShown(); }));
    dialog()->regionButtons()->button(2)->click();
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->regionCode, "OT");
    EXPECT_EQ(result->numberOfGuest, 2);
}

TEST_F(GuestDialogTest, ZeroAndLargeCountsAreTheCallersToJudge)
{
    // The two-digit limit holds for typing only: a starting count of 120 is shown as given.
    open(120, "");
    EXPECT_EQ(keyboardWholeNumber(dialog()->keyboardBloc()->value()), 120);
    press("3"); // ignored above the two digits
    EXPECT_EQ(keyboardWholeNumber(dialog()->keyboardBloc()->value()), 120);
    // Three presses for the three digits of 120 leave no number, and OK then hands back 0 instead
    // of refusing.
    press("blank");
    press("blank");
    press("blank");
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->numberOfGuest, 0);
    EXPECT_EQ(result->regionCode, "");
}

TEST_F(GuestDialogTest, WithoutRegionsTheRowStaysEmptyAndTheGivenCodeComesBack)
{
    // Set before open(), since the dialog asks for the regions without any further action.
    server.setFault("GET", "/pos/guest/", RouteFault::reply(500));
    Order order;
    auto customer = std::make_shared<Customer>();
    customer->id = "C1001";
    customer->fullName = "Mai Tanaka";
    order.customer = customer;
    open(3, "VN", order);
    // Waits for the failure state because regionButtons() is null before the reply as well, so
    // checking that alone would prove nothing.
    ASSERT_TRUE(waitUntil(
        [&] { return holds_alternative<RegionFetchFailure>(dialog()->catalogBloc()->state()); }));
    EXPECT_EQ(dialog()->regionButtons(), nullptr);
    pressOk();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    // With no buttons to choose from, the code passed to open() is the one handed back.
    EXPECT_EQ(result->regionCode, "VN");
    ASSERT_TRUE(result->customer);
    EXPECT_EQ(result->customer->id, "C1001");
    EXPECT_EQ(result->numberOfGuest, 3);
}

// The dialog over a 1280x720 page, saved under the test program's folder for a person to look at.
TEST_F(GuestDialogTest, CapturesTheDialogOverThePage)
{
    ASSERT_TRUE(Translator::instance().setLanguage("en"));
    open(4, "JP");
    ASSERT_TRUE(waitUntil([&] { return regionsShown(); }));
    press("1");
    pumpEvents(30);
    // The dialog covers the page it was opened over, with its card in the middle.
    page.resize(1280, 720);
    pumpEvents(30);
    // The dialog is a child of the page, so its geometry is in the page's coordinates and can be
    // compared with rect().
    EXPECT_EQ(dialog()->geometry(), page.rect());
    EXPECT_EQ(dialog()->card()->width(), TableGuestDialog::kWidth);
    EXPECT_LE(dialog()->card()->height(), 720);
    const QImage shot = page.grab().toImage();
    const QString dir = QCoreApplication::applicationDirPath() + "/captures/elements";
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/guest_dialog.png"));
    // Cancelling lets the dialog close while the page and the server still exist.
    pressCancel();
    ASSERT_TRUE(waitUntil([&] { return closed(); }));
}

} // namespace
