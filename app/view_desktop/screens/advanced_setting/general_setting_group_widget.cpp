/*
 * Builds the rows of the panel once, in the constructor, and afterwards only updates them in
 * place. An edit travels from a control's callback to the settings holder as a request, and the
 * drawing reads the result back from the holder's working copy and from both holders' states. The
 * class connects to neither holder, so a new state reaches the rows when refresh() is called. Rows
 * are looked up by label key, so a key must be spelled the same where the row is built and where
 * it is drawn. Connection tests are not started here: the two test buttons are passed on as
 * signals.
 */
#include "app/view_desktop/screens/advanced_setting/general_setting_group_widget.h"

#include "app/application/advanced_setting/advanced_setting_bloc.h"
#include "app/application/test_server/test_server_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/advanced_setting/setting_panel.h"
#include "app/view_desktop/screens/advanced_setting/setting_rows.h"
#include "app/widgets/vector_icon.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace brevane {

namespace {

// The icon button of a connection test, and the progress shown in its place while a test runs.
QPushButton *settingTestButton(const QString &name)
{
    // Created without a parent; settingTestPair() puts it into a layout, which gives it one.
    auto *button = new QPushButton;
    button->setObjectName(name);
    const int side = WindowHelper::adaptiveSize(38);
    button->setFixedSize(side, side);
    button->setIcon(VectorIcon::icon(VectorIconKind::Connect, QColor(CommonColor::cerulean)));
    button->setIconSize(QSize(WindowHelper::adaptiveSize(24), WindowHelper::adaptiveSize(24)));
    button->setCursor(Qt::PointingHandCursor);
    // A tap leaves the keyboard in the address field.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QProgressBar *settingTestProgress(const QString &name)
{
    auto *progress = new QProgressBar;
    progress->setObjectName(name);
    // An equal minimum and maximum make Qt show a busy indicator, as a test has no measurable
    // progress.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    // The width is that of the test button, so the address field beside it keeps its width when
    // the two are swapped.
    progress->setFixedSize(WindowHelper::adaptiveSize(38), WindowHelper::adaptiveSize(10));
    progress->hide();
    return progress;
}

// Puts both widgets in one row without gaps. A hidden widget takes no room in the layout, so as
// long as only one of them is visible it stands exactly where the other one was.
QWidget *settingTestPair(QWidget *a, QWidget *b)
{
    auto *pair = new QWidget;
    auto *layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(a);
    layout->addWidget(b);
    return pair;
}

} // namespace

// Adds the rows in the order in which they appear from top to bottom. Both holders and every field
// in `controllers` must be non-null, since they are used without a check, and the holders must
// outlive the widget because callbacks and later drawings keep using the plain pointers.
GeneralSettingGroupWidget::GeneralSettingGroupWidget(AdvancedSettingBloc *settings,
                                                     TestServerBloc *tests, Controllers controllers,
                                                     QWidget *parent)
    : QWidget(parent), m_settings(settings), m_tests(tests), m_controllers(controllers)
{
    setObjectName(QStringLiteral("GeneralSettingGroupWidget"));
    QVBoxLayout *rows = buildSettingPanel(this, brevane::tr(QStringLiteral("title.general")));
    // A local copy of the pointer lets most callbacks capture the holder alone; `this` is captured
    // only where a signal or a redraw is needed as well.
    AdvancedSettingBloc *bloc = m_settings;
    // Read only for the first position of each switch. The callbacks don't capture it, and later
    // drawings fetch the working copy again.
    const FileReader::Settings &working = bloc->workingConfig();
    const int switchWidth = int(WindowHelper::adaptiveSizePro(120));
    // Registers the row under its key before placing it, so that drawRows() can find it. It
    // captures locals by reference and must not be kept beyond the constructor.
    auto add = [&](const QString &key, QWidget *row) {
        addRow(key, row);
        rows->addWidget(row);
    };

    // The test button and its progress are made before the row because they are handed to it as
    // its trailing widget.
    m_serverTest = settingTestButton(QStringLiteral("serverTestButton"));
    m_serverTestProgress = settingTestProgress(QStringLiteral("serverTestProgress"));
    connect(m_serverTest, &QPushButton::clicked, this,
            &GeneralSettingGroupWidget::serverTestRequested);
    add(QStringLiteral("title.apiURL"),
        createTextFieldInput(
            brevane::tr(QStringLiteral("title.apiURL")), m_controllers.apiURL,
            [this, bloc](const QString &text) {
                // The request goes first, so whoever hears apiUrlChanged() acts after the new text
                // has been handed to the holder.
                bloc->add(ChangeAPIUrlRequest{text});
                Q_EMIT apiUrlChanged();
            },
            settingTestPair(m_serverTest, m_serverTestProgress)));
    add(QStringLiteral("title.posNo"),
        createTextFieldInput(brevane::tr(QStringLiteral("title.posNo")), m_controllers.posNo,
                             [bloc](const QString &text) { bloc->add(ChangePosNoRequest{text}); }));
    add(QStringLiteral("title.storeCode"),
        createTextFieldInput(
            brevane::tr(QStringLiteral("title.storeCode")), m_controllers.storeCode,
            [bloc](const QString &text) { bloc->add(ChangeStoreCodeRequest{text}); }));
    add(QStringLiteral("title.numberOfTableItems"),
        createTextFieldInput(brevane::tr(QStringLiteral("title.numberOfTableItems")),
                             m_controllers.numberOfTableItems, [bloc](const QString &text) {
                                 // Text that is no whole number is sent as "none" and not dropped:
                                 // "12" sends 12, while an emptied field or "12a" sends no value.
                                 bloc->add(
                                     ChangeNumberOfTableItemsRequest{wholeNumberOrNone(text)});
                             }));
    add(QStringLiteral("title.apiGetLatestVersion"),
        createTextFieldInput(brevane::tr(QStringLiteral("title.apiGetLatestVersion")),
                             m_controllers.apiGetLatestVersion, [bloc](const QString &text) {
                                 bloc->add(ChangeApiGetLatestVersionRequest{text});
                             }));
    add(QStringLiteral("title.urlFtpDownloadLatestVersion"),
        createTextFieldInput(brevane::tr(QStringLiteral("title.urlFtpDownloadLatestVersion")),
                             m_controllers.urlFtpDownloadLatestVersion,
                             [bloc](const QString &text) {
                                 bloc->add(ChangeUrlFtpDownloadLatestVersionRequest{text});
                             }));
    // This switch and the next one show the same field from opposite sides. With isOrderListFirst
    // true, this one stands at 1 (YES) and the table one at 0 (NO), so the two can't both show YES
    // after a drawing.
    add(QStringLiteral("title.navigateOrderListFirst"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.navigateOrderListFirst")),
            [bloc] { bloc->add(ToggleNavigateOrderListRequest{}); },
            working.isOrderListFirst ? 1 : 0, yesNoSegments(), switchWidth));
    add(QStringLiteral("title.navigateTableListFirst"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.navigateTableListFirst")),
            [bloc] { bloc->add(ToggleNavigateTableListRequest{}); },
            working.isOrderListFirst ? 0 : 1, yesNoSegments(), switchWidth));
    add(QStringLiteral("title.useCashType"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.useCashType")),
            [bloc] { bloc->add(ToggleCashTypeModeRequest{}); }, working.useCashType ? 1 : 0,
            yesNoSegments(), switchWidth));
    // The default width, so its labels always show.
    add(QStringLiteral("title.tableOutletMode"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.tableOutletMode")),
            [bloc] { bloc->add(ToggleTableOutletModeRequest{}); },
            working.tableIsOutletMode ? 1 : 0));
    // Only the exact text "everyday" selects the first segment, ALL. Every other value, an empty
    // one included, shows TODAY. The same test is repeated in drawRows(), and the two must stay
    // alike.
    add(QStringLiteral("title.typeSoldOut"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.typeSoldOut")),
            [bloc] { bloc->add(ToggleTypeSoldOutRequest{}); },
            working.checkTypeSoldOut == QLatin1String("everyday") ? 0 : 1,
            {TwoSegmentSwitch::Segment{QStringLiteral("ALL"), VectorIconKind::Infinity},
             TwoSegmentSwitch::Segment{QStringLiteral("TODAY"), VectorIconKind::Check}},
            switchWidth));
    add(QStringLiteral("title.onScreenKeyboard"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.onScreenKeyboard")),
            [bloc] { bloc->add(ToggleShowOnScreenKeyboardRequest{}); },
            working.isShowOnScreenKeyboard ? 1 : 0, yesNoSegments(), switchWidth));
    // An optional setting that has no value is shown as NO.
    add(QStringLiteral("title.enableSplitBillMode"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.enableSplitBillMode")),
            [bloc] { bloc->add(ToggleSplitBillRequest{}); },
            working.isSplitBill.value_or(false) ? 1 : 0, yesNoSegments(), switchWidth));
    add(QStringLiteral("title.secondDisplay"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.secondDisplay")),
            [this, bloc] {
                // The row of the address follows the switch at once.
                bloc->add(ToggleSecondScreenRequest{});
                // refresh() and not drawRows(): only refresh() reads the second-display setting
                // again, and a bare drawing would use the old flag.
                refresh();
            },
            working.secondDisplay.value_or(false) ? 1 : 0, yesNoSegments(), switchWidth));
    m_secondDisplayTest = settingTestButton(QStringLiteral("secondDisplayTestButton"));
    m_secondDisplayTestProgress = settingTestProgress(QStringLiteral("secondDisplayTestProgress"));
    connect(m_secondDisplayTest, &QPushButton::clicked, this,
            &GeneralSettingGroupWidget::secondDisplayTestRequested);
    add(QStringLiteral("title.secondDisplayUrl"),
        createTextFieldInput(
            brevane::tr(QStringLiteral("title.secondDisplayUrl")), m_controllers.secondDisplayURL,
            [this, bloc](const QString &text) {
                // As with the server address, the request precedes the signal.
                bloc->add(ChangeSecondDisplayUrlRequest{text});
                Q_EMIT secondDisplayUrlChanged();
            },
            settingTestPair(m_secondDisplayTest, m_secondDisplayTestProgress)));
    // Built empty, because the choices come from the holder's state. The first refresh() fills the
    // list and selects an entry, or hides the row while there are no currencies.
    add(QStringLiteral("title.mainCurrencyNation"),
        createDropdownListButton(
            brevane::tr(QStringLiteral("title.mainCurrencyNation")), QString(), {},
            [bloc](const QString &code) { bloc->add(ChangeMainCurrencyRequest{code}); }));
    add(QStringLiteral("title.multiNational"),
        createConfigToggleWidget(
            brevane::tr(QStringLiteral("title.multiNational")),
            [bloc] { bloc->add(ToggleMultiNationalRequest{}); }, working.isMultiNational ? 1 : 0,
            yesNoSegments(), switchWidth));
    add(QStringLiteral("title.languageApplied"),
        createDropdownListButton(
            brevane::tr(QStringLiteral("title.languageApplied")), QString(), {},
            [bloc](const QString &code) { bloc->add(ChangeSubLanguageRequest{code}); }));
    // The stretch takes up the spare height, which keeps the rows together at the top when they
    // don't fill the panel.
    rows->addStretch(1);
    // Must stay last: the drawing uses several rows without a null check, so each of them has to
    // be registered by now.
    refresh();
}

// Names the row after its key, for example "row_title.posNo", and stores it for row(). Keys have
// to be unique: a second row under the same key would replace the first in the table, and the
// first would no longer be updated.
void GeneralSettingGroupWidget::addRow(const QString &labelKey, QWidget *row)
{
    row->setObjectName(QStringLiteral("row_") + labelKey);
    m_rows.insert(labelKey, row);
}

// Stores the flag before asking for a drawing. When this is called while a drawing is running,
// drawRows() returns at once, but the flag is already new and the repeated pass shows it.
void GeneralSettingGroupWidget::refresh()
{
    m_showSecondDisplayUrl = m_settings->workingConfig().secondDisplay.value_or(false);
    drawRows();
}

// Sets values on the existing rows and never rebuilds them. The body may run several times for one
// call, so it must give the same result when repeated.
void GeneralSettingGroupWidget::drawRows()
{
    // A drop-down that follows what it shows sends a change, whose states come back here: they
    // are drawn once this drawing is done.
    m_draw.run([this] {
        // Fetched inside the body, so a repeated pass sees what the request of the previous pass
        // changed.
        const FileReader::Settings &working = m_settings->workingConfig();
        const AdvancedSettingState &state = m_settings->state();

        // One loading state serves both tests. Whichever of them runs, both buttons give way to
        // their progress, so neither can be pressed until the state changes.
        const bool testing = holds_alternative<STestServerLoading>(m_tests->state());
        m_serverTest->setVisible(!testing);
        m_serverTestProgress->setVisible(testing);
        m_secondDisplayTest->setVisible(!testing);
        m_secondDisplayTestProgress->setVisible(testing);

        // Switches and drop-downs get new values in this drawing; text fields don't, so a redraw
        // can't overwrite what is being typed.
        showSwitchIndex(row(QStringLiteral("title.navigateOrderListFirst")),
                        working.isOrderListFirst ? 1 : 0);
        showSwitchIndex(row(QStringLiteral("title.navigateTableListFirst")),
                        working.isOrderListFirst ? 0 : 1);
        showSwitchIndex(row(QStringLiteral("title.useCashType")), working.useCashType ? 1 : 0);
        showSwitchIndex(row(QStringLiteral("title.tableOutletMode")),
                        working.tableIsOutletMode ? 1 : 0);
        showSwitchIndex(row(QStringLiteral("title.typeSoldOut")),
                        working.checkTypeSoldOut == QLatin1String("everyday") ? 0 : 1);
        showSwitchIndex(row(QStringLiteral("title.onScreenKeyboard")),
                        working.isShowOnScreenKeyboard ? 1 : 0);
        showSwitchIndex(row(QStringLiteral("title.enableSplitBillMode")),
                        working.isSplitBill.value_or(false) ? 1 : 0);
        showSwitchIndex(row(QStringLiteral("title.secondDisplay")), m_showSecondDisplayUrl ? 1 : 0);
        // Hides the whole row, with its label, field and test button. The field keeps its text and
        // shows it again when the row returns.
        row(QStringLiteral("title.secondDisplayUrl"))->setVisible(m_showSecondDisplayUrl);
        showSwitchIndex(row(QStringLiteral("title.multiNational")),
                        working.isMultiNational ? 1 : 0);

        // The main currency: the configured one when the server lists it, else the first listed,
        // which then becomes the working copy too.
        QList<ValueOption> currencies;
        // The code serves as both the label and the value.
        for (const Currency &currency : state.currencies)
            currencies.append(ValueOption{currency.code, currency.code, std::nullopt});
        QWidget *currencyRow = row(QStringLiteral("title.mainCurrencyNation"));
        // With an empty list the row is hidden and `follow` stays unset, so a configured currency
        // isn't replaced before there is a list to check it against.
        currencyRow->setVisible(!currencies.isEmpty());
        // Remembers the currency to send, so that the request goes out after all rows are drawn.
        std::optional<QString> follow;
        if (!currencies.isEmpty()) {
            // A missing currency is compared as an empty text. For example, with USD and VND
            // listed and EUR configured, `listed` is false, USD is shown and `follow` becomes USD.
            // With VND configured, VND is shown and nothing is sent.
            const QString configured = working.mainCurrency.value_or(QString());
            const bool listed =
                std::any_of(currencies.begin(), currencies.end(),
                            [&](const ValueOption &o) { return o.value == configured; });
            showDropdown(currencyRow, listed ? configured : currencies.first().value, currencies);
            if (!listed)
                follow = currencies.first().value;
        }

        // The menu language: the applied one when listed, else the first shown, without
        // changing the working copy.
        QList<ValueOption> languages;
        for (const SystemLanguage &language : state.supportedLanguages)
            languages.append(ValueOption{language.langcd, language.langcd, std::nullopt});
        QWidget *languageRow = row(QStringLiteral("title.languageApplied"));
        // Two conditions must hold: the multi-national switch is on and there is a language to
        // choose.
        languageRow->setVisible(working.isMultiNational && !languages.isEmpty());
        // The list is filled even while the switch keeps the row hidden, so the row is ready as
        // soon as it appears.
        if (!languages.isEmpty()) {
            const QString applied = working.subLanguageApplied.value_or(QString());
            const bool listed =
                std::any_of(languages.begin(), languages.end(),
                            [&](const ValueOption &o) { return o.value == applied; });
            showDropdown(languageRow, listed ? applied : languages.first().value, languages);
        }

        // Sent at the very end because the answer may call refresh() from within this drawing,
        // which then only marks another pass. Once the working copy holds the sent code, that pass
        // finds it listed, leaves `follow` unset and sends nothing, and so the repetition ends.
        if (follow && working.mainCurrency != follow)
            m_settings->add(ChangeMainCurrencyRequest{*follow});
    });
}

} // namespace brevane
