/*
 * Checks the small handheld widgets in a bare window, without starting the handheld frame: what
 * they show, what they signal and when they change. The fixture supplies the server, the sign-in
 * repository and the app-wide holders that some of the widgets follow. Tests that depend on
 * features fetch the list through the feature holder, and what is expected before that fetch has
 * to be checked first. Input is sent as mouse and key events, and anything that takes time, such
 * as a sliding knob or a running refresh, is waited for.
 */
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/custom_switch.h"
#include "app/view_mobile/common/customer_info.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/common/gradient_button_mb.h"
#include "app/view_mobile/common/image_button.h"
#include "app/view_mobile/common/item_popup_menu.h"
#include "app/view_mobile/common/new_tag.h"
#include "app/view_mobile/common/pull_refresh_no_data.h"
#include "app/view_mobile/common/staff_info.h"
#include "tests/integration/handheld_shell/handheld_fixture.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace brevane::test {
namespace {

// The small elements in a handheld window of their own, with the app-wide holders of a handheld
// whose server is the stand-in store server (nothing started).
class HandheldElements : public HandheldShell
{
protected:
    void SetUp() override
    {
        // Saved first and loaded second: AppData takes the store number from the preferences, so
        // the save must have completed.
        awaitTask(SharedPreferencesData::save(PreferenceKeys::STORE_NO, QStringLiteral("ST01")));
        awaitTask(AppData::instance().loadFromPreferences());
        window.resize(390, 844);
        // A filled white ground, so the saved pictures do not depend on the desktop's palette.
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(QColor(CommonColor::white)));
        window.show();
    }

    AppFeatureBloc &features() { return mobile::App::instance().appFeatureBloc(); }
    // Returns once the holder reports a fetched list. A state that already holds a success would
    // end the wait at once, so no test here calls this more than once.
    void fetchFeatures()
    {
        features().add(FetchAppFeature{});
        ASSERT_TRUE(waitUntil(
            [&] { return holds_alternative<AppFeatureFetchSuccess>(features().state()); }));
    }

    // A member of the derived class, so it is destroyed, with the widgets it still owns, before
    // the base fixture resets the app-wide holders.
    QWidget window;
};

// Covers the three things a wrapper can show: its child, its fallback or nothing. Nothing is right
// both before the list is known and for an unavailable feature without a fallback.
TEST_F(HandheldElements, AFeatureWrapperShowsItsChildOnlyForAFetchedActiveFeature)
{
    struct Case
    {
        const char *feature;
        bool withFallback;
        const char *shown; // "child", "fallback" or ""
    };
    // Until the list is fetched even a given fallback stays hidden, because "not known yet" is not
    // the same as "not active".
    const std::vector<Case> beforeFetch = {{"CUSTOMER_CRM_BUTTON", true, ""},
                                           {"CUSTOMER_CRM_BUTTON", false, ""}};
    // A feature listed as inactive and one absent from the list end alike: with the fallback if
    // there is one, otherwise with nothing.
    const std::vector<Case> afterFetch = {{"CUSTOMER_CRM_BUTTON", true, "child"},
                                          {"PRINT_ZERO_VALUE_ITEM", true, "fallback"},
                                          {"NO_SUCH_FEATURE", true, "fallback"},
                                          {"NO_SUCH_FEATURE", false, ""}};
    std::vector<std::pair<const Case *, mobile::FeatureWrapper *>> wrappers;
    // The window owns each wrapper. It is already visible, and Qt does not show children added to
    // a visible parent, hence the explicit show().
    const auto make = [&](const Case &c) {
        auto *wrapper = new mobile::FeatureWrapper(
            QString::fromLatin1(c.feature), new QLabel(QStringLiteral("child")),
            c.withFallback ? new QLabel(QStringLiteral("fallback")) : nullptr, nullptr, &window);
        wrapper->show();
        return wrapper;
    };
    // A wrapper that shows nothing gives a null label and so an empty string, which equals the ""
    // of the table.
    const auto shownName = [](mobile::FeatureWrapper *w) {
        auto *label = qobject_cast<QLabel *>(w->shown());
        return label ? label->text() : QString();
    };
    // Has to run before fetchFeatures(), as these cases need a holder that has not fetched yet.
    for (const Case &c : beforeFetch)
        EXPECT_EQ(shownName(make(c)), QString::fromLatin1(c.shown)) << c.feature;
    // A list holding an inactive feature too.
    server.setFault("GET", "/pos/features/",
                    RouteFault::reply(200, Json::array({{{"feature_id", "CUSTOMER_CRM_BUTTON"},
                                                         {"feature_name", "Crm"},
                                                         {"is_active", true},
                                                         {"mandatory", false}},
                                                        {{"feature_id", "PRINT_ZERO_VALUE_ITEM"},
                                                         {"feature_name", "Zero"},
                                                         {"is_active", false},
                                                         {"mandatory", false}}}))
                        .times(1));
    fetchFeatures();
    // These wrappers are made after the fetch, so they must read the state the holder already has
    // instead of waiting for the next change.
    for (const Case &c : afterFetch) {
        SCOPED_TRACE(std::string(c.feature) + (c.withFallback ? " with fallback" : ""));
        EXPECT_EQ(shownName(make(c)), QString::fromLatin1(c.shown));
    }
}

TEST_F(HandheldElements, TheSmallElementsShowTheirTexts)
{
    // Image button captions show whole, and the button is as wide as its caption needs.
    for (const char *text : {"Print", "Coupon", "Terrace 12", ""}) {
        mobile::ImageButton button(QStringLiteral("table.png"), QString::fromLatin1(text));
        EXPECT_EQ(button.text(), QString::fromLatin1(text));
        EXPECT_EQ(button.height(), 50);
        // The hint must leave at least 24 pixels beside the text: a caption 40 pixels wide needs
        // 64 or more, and the empty one still needs 24.
        EXPECT_GE(button.sizeHint().width(),
                  button.fontMetrics().horizontalAdvance(button.text()) + 24)
            << text;
    }

    // A customer button without a customer, and with one without a level.
    mobile::CustomerInfo nobody;
    // Without a customer the name falls back to the translated word and the level to four dashes,
    // so neither line is blank.
    EXPECT_EQ(nobody.nameText(), brevane::tr(QStringLiteral("customer.customer")));
    EXPECT_EQ(nobody.levelText(), QStringLiteral("----"));
    Customer guest;
    guest.fullName = QStringLiteral("Tran Thi Lan");
    guest.levelName = QStringLiteral("Gold");
    mobile::CustomerInfo known(guest);
    EXPECT_EQ(known.nameText(), QStringLiteral("Tran Thi Lan"));
    EXPECT_EQ(known.levelText(), QStringLiteral("Gold"));
    int presses = 0;
    QObject::connect(&known, &mobile::CustomerInfo::pressed, [&] { ++presses; });
    known.resize(200, 50);
    known.show();
    // The press lands on the inner button, and the widget has to pass it on as its own signal,
    // once.
    click(known.button());
    EXPECT_EQ(presses, 1);

    // The staff button: nobody signed in and no time, then a time.
    mobile::StaffInfo noTime{QString()};
    EXPECT_EQ(noTime.staffName(), QString());
    EXPECT_EQ(noTime.timeText(), brevane::tr(QStringLiteral("noData.noTimeData")));
    mobile::StaffInfo withTime(QStringLiteral("0930"));
    // Four digits without a separator go in and come out split in the middle: "0930" reads
    // "09:30".
    EXPECT_EQ(withTime.timeText(), QStringLiteral("09:30"));
    // noTime was built while nobody was signed in, so seeing the name there proves that an
    // existing button follows the sign-in.
    awaitTask(repository->logIn(QStringLiteral("1111")));
    ASSERT_TRUE(waitUntil([&] { return noTime.staffName() == QLatin1String("Mai"); }));

    // The display-option menus, in their order.
    QStringList values;
    for (const mobile::ItemPopupMenu &item : mobile::itemPopupMenuOrderAddOption())
        values << item.value;
    EXPECT_EQ(values, QStringList({"soldout", "above_short_name", "short_name", "menu_name"}));
    values.clear();
    for (const mobile::ItemPopupMenu &item : mobile::itemPopupMenuToppingOption())
        values << item.value + QLatin1Char('=') + item.label;
    // Value and label are joined by "=", so one comparison covers both. Only the first two of the
    // five entries are compared in full.
    EXPECT_EQ(values.mid(0, 2), QStringList({"1/1=1/1", "3/2=3/2"}));
    EXPECT_EQ(values.size(), 5);
    QString chosen;
    QMenu *menu = mobile::createItemPopupMenu(
        mobile::itemPopupMenuToppingOption(),
        [&](const mobile::ItemPopupMenu &item) { chosen = item.value; }, &window);
    // Index 3 is the fourth entry. Triggering the action runs the callback without opening the
    // menu.
    menu->actions().at(3)->trigger();
    EXPECT_EQ(chosen, QStringLiteral("short_name"));
    // The window would delete the menu too, but only after the test body has ended, when the
    // callback's reference to chosen is no longer valid.
    delete menu;
}

TEST_F(HandheldElements, ACustomSwitchMovesOnlyWhenItsParentPassesTheNewValue)
{
    mobile::CustomSwitch toggle(true, &window);
    toggle.show();
    std::vector<bool> asked;
    // Records the values the switch asks for, not the ones it takes.
    QObject::connect(&toggle, &mobile::CustomSwitch::changed, [&](bool v) { asked.push_back(v); });
    click(&toggle);
    // A switch that is on asks for false. Its value and knob, checked next, must still be at the
    // on side, where the position is 1.0.
    EXPECT_EQ(asked, std::vector<bool>({false}));
    EXPECT_TRUE(toggle.value());
    EXPECT_DOUBLE_EQ(toggle.knobPosition(), 1.0);
    // The parent passes the new value: the knob slides to the start side.
    toggle.setValue(false);
    // The knob moves over time, so its resting place, exactly 0.0, is waited for.
    ASSERT_TRUE(waitUntil([&] { return toggle.knobPosition() == 0.0; }));
    keyClick(&toggle, Qt::Key_Space, QStringLiteral(" "));
    // The space key asks like a tap does: from false it asks for true, and the value stays false.
    // With just two entries in the list, setValue() has emitted nothing itself.
    EXPECT_EQ(asked, std::vector<bool>({false, true}));
    EXPECT_FALSE(toggle.value());
}

// A refresh that lasts long enough to be observed. QCoro tasks run at once up to their first
// suspension, so runs is counted before the call returns, while finished is set only after the 150
// ms wait. Both pointers must stay valid until then.
QCoro::Task<> slowRefresh(int *runs, bool *finished)
{
    ++*runs;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(150);
    co_await timer;
    *finished = true;
}

TEST_F(HandheldElements, AnEmptyPageCanBePulledToRefresh)
{
    int runs = 0;
    bool finished = false;
    // Declared after runs and finished, so the page, whose callback refers to them, is destroyed
    // first.
    mobile::PullRefreshNoData page([&] { return slowRefresh(&runs, &finished); }, &window);
    page.setGeometry(0, 0, 390, 600);
    page.show();
    // A short pull springs back without a refresh.
    sendMouse(&page, QEvent::MouseButtonPress, QPoint(195, 100), Qt::LeftButton);
    // 40 pixels down, from 100 to 140: less than a refresh takes.
    sendMouse(&page, QEvent::MouseMove, QPoint(195, 140), Qt::LeftButton);
    sendMouse(&page, QEvent::MouseButtonRelease, QPoint(195, 140), Qt::NoButton);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(page.pullDistance(), 0);
    // A long one refreshes; the indicator stays until the refresh has completed.
    sendMouse(&page, QEvent::MouseButtonPress, QPoint(195, 100), Qt::LeftButton);
    // 200 pixels down, from 100 to 300: enough for a refresh. The distance needed lies between the
    // two pulls.
    sendMouse(&page, QEvent::MouseMove, QPoint(195, 300), Qt::LeftButton);
    sendMouse(&page, QEvent::MouseButtonRelease, QPoint(195, 300), Qt::NoButton);
    // Checked without a wait, because the release itself starts the refresh.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(page.isRefreshing());
    EXPECT_GT(page.pullDistance(), 0);
    window.grab().save(QStringLiteral(BREVANE_SOURCE_DIR
                                      "/build/dev/shots/handheld_shell/pull_refresh_pulled.png"));
    // Pulling again meanwhile starts nothing.
    page.refresh();
    // The refresh under way still has to wait for its timer, so a second start would make this 2.
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(waitUntil([&] { return !page.isRefreshing(); }));
    // The indicator may go only after the task has run to its end, so finished must already be set
    // here.
    EXPECT_TRUE(finished);
    EXPECT_EQ(page.pullDistance(), 0);
}

TEST_F(HandheldElements, CatalogTilesShowTheirGradientOrTheSelectionAndTheGalleryIsDrawn)
{
    // One picture of the small elements, for review, and the catalog tiles' fills.
    auto *grid = new QGridLayout(&window);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(10);
    // Fetched before the widgets are built, so the feature wrapper in row 5 has a list to go by.
    fetchFeatures();
    auto *staff = new mobile::StaffInfo(QStringLiteral("1745"), nullptr, &window);
    auto *staffNoTime = new mobile::StaffInfo(QString(), nullptr, &window);
    Customer guest;
    guest.fullName = QStringLiteral("Tran Thi Lan");
    guest.levelName = QStringLiteral("Gold");
    grid->addWidget(staff, 0, 0);
    grid->addWidget(staffNoTime, 0, 1);
    grid->addWidget(new mobile::CustomerInfo(std::nullopt, &window), 1, 0);
    grid->addWidget(new mobile::CustomerInfo(guest, &window), 1, 1);
    grid->addWidget(new mobile::ImageButton(QString(), QStringLiteral("Coupon"), &window), 2, 0);
    grid->addWidget(new mobile::ImageButton(QString(), QStringLiteral("Discount"), &window), 2, 1);
    // Made without a parent; the tile it is passed to takes it as its content.
    const auto label = [](const char *text) {
        auto *l = new QLabel(QString::fromLatin1(text));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    // Both tiles get the same colour, so any difference in their fill comes from the selected flag
    // alone.
    auto *plain =
        new mobile::GradientButtonMb(QColor(CommonColor::tableOrder), label("Pho"), false, &window);
    auto *selected = new mobile::GradientButtonMb(QColor(CommonColor::tableOrder),
                                                  label("Selected"), true, &window);
    grid->addWidget(plain, 3, 0);
    grid->addWidget(selected, 3, 1);
    int taps = 0;
    QObject::connect(plain, &QAbstractButton::clicked, [&] { ++taps; });
    grid->addWidget(new mobile::CustomSwitch(true, &window), 4, 0, Qt::AlignLeft);
    grid->addWidget(new mobile::CustomSwitch(false, &window), 4, 1, Qt::AlignLeft);
    grid->addWidget(mobile::createNewTagWidget(&window), 5, 0, Qt::AlignLeft);
    grid->addWidget(new mobile::FeatureWrapper(QStringLiteral("CUSTOMER_CRM_BUTTON"),
                                               label("feature on"), nullptr, nullptr, &window),
                    5, 1);
    grid->addWidget(mobile::lineBorderCommon(&window), 6, 0, 1, 2);
    grid->addWidget(new mobile::PullRefreshNoData({}, &window), 7, 0, 1, 2);
    // The last row takes the spare height, which keeps the rows above from being stretched.
    grid->setRowStretch(7, 1);
    // The grid must have laid out the tiles before they are grabbed, since the sample points
    // depend on their size.
    pumpEvents(20);
    saveShot(window, QStringLiteral("small_elements"));

    const QImage plainImage = plain->grab().toImage();
    // Sampled at half height, 8 pixels in from each side: in an image 180 wide that is x = 8 and x
    // = 171, clear of the centred label.
    const int y = plainImage.height() / 2;
    const QColor left = plainImage.pixelColor(8, y);
    const QColor right = plainImage.pixelColor(plainImage.width() - 9, y);
    // From the lightened colour on the left to the colour itself on the right.
    EXPECT_GT(left.lightness(), right.lightness());
    // The sample stops short of the right edge, where the gradient has not quite reached the full
    // colour, hence a tolerance of 12 instead of equality.
    EXPECT_LE(std::abs(right.green() - QColor(CommonColor::tableOrder).green()), 12);
    const QImage selectedImage = selected->grab().toImage();
    // A selected tile is filled with the plain selection colour, so the left side, where the other
    // tile is lightened, must match it exactly.
    EXPECT_EQ(selectedImage.pixelColor(8, selectedImage.height() / 2), QColor(CommonColor::hover));
    // A tap near the corner, away from the label, must count as well: the whole tile is the
    // button.
    click(plain, QPoint(5, 5));
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace brevane::test
