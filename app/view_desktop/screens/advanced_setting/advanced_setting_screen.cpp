/*
 * Puts the terminal's settings into two panels that share one settings bloc, and closes once an
 * apply has gone through. The fields are created here from the working copies and handed to the
 * panels; panel signals and bloc states come back to the slots below, which redraw the panels and
 * recompute the footer. Applying is a chain: apply() requests the save, onSettingsState() sees the
 * saved count rise and asks for the POS information, onPosState() sees that read succeed, and
 * checkPrinterThenLeave() ends in leave(). Coroutines hold the screen through a QPointer, since
 * they may finish after it is gone.
 */
#include "app/view_desktop/screens/advanced_setting/advanced_setting_screen.h"

#include "app/application/advanced_setting/advanced_setting_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/test_server/test_server_bloc.h"
#include "app/core/common_color.h"
#include "app/core/file_reader.h"
#include "app/core/platform.h"
#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_desktop/dialogs/dialog_service.h"
#include "app/view_desktop/screens/advanced_setting/another_setting_group_widget.h"
#include "app/view_desktop/screens/advanced_setting/general_setting_group_widget.h"
#include "app/view_desktop/shell/app.h"
#include "app/widgets/navigation/navigator.h"
#include "app/view_desktop/shell/route_generator.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Being a namespace-scope object, it is constructed during static initialisation, with no call
// needed elsewhere. The route's argument goes on to the screen, where isNeedApplyDeviceConfig()
// looks for "canBack" in it.
const RouteRegistration
    advancedSettingRoute(Routes::advancedSetting, [](const RouteSettings &settings) {
        return new AdvancedSettingScreen(settings.argument);
    });

// The text is given at construction, before a panel can connect to the field, so this first
// filling cannot arrive as an edit and demand a connection test.
QLineEdit *settingField(const QString &text)
{
    auto *field = new QLineEdit(text);
    return field;
}

// A missing number and a stored 0 both read "0" in the field; the difference stays in the working
// copy.
QString settingNumberText(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("0");
}

QPushButton *settingFooterButton(const QString &name, const QString &label, QRgb background)
{
    auto *button = new QPushButton(label);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(NotoSansText::font(WindowHelper::adaptiveSizePro(16), 700));
    button->setFixedSize(WindowHelper::adaptiveSize(180), WindowHelper::adaptiveSize(48));
    // The two-argument arg() calls fill their pair of placeholders in one pass, so the order of
    // the chain has to follow the numbering: %1 and %2, then %3, then %4 and %5.
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:none;"
                       "border-radius:%3px;}"
                       "QPushButton:disabled{background:%4;color:%5;}")
            .arg(QColor(background).name(), QColor(CommonColor::white).name())
            .arg(WindowHelper::adaptiveSize(8))
            .arg(QColor(CommonColor::disabledDark).name(), QColor(CommonColor::grey500).name()));
    return button;
}

QProgressBar *settingFooterProgress(const QString &name)
{
    auto *progress = new QProgressBar;
    progress->setObjectName(name);
    // Equal minimum and maximum turn the bar into a busy indicator without a percentage. It starts
    // hidden, and refreshFooter() swaps it with the button it stands for.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(WindowHelper::adaptiveSize(180), WindowHelper::adaptiveSize(12));
    progress->hide();
    return progress;
}

// An absolute address (a scheme and no fragment) ending in "/api".
bool isTestableServerAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() && !url.hasFragment() &&
           text.endsWith(QLatin1String("/api"));
}

} // namespace

AdvancedSettingScreen::AdvancedSettingScreen(QVariant argument, QWidget *parent)
    : QWidget(parent), m_argument(std::move(argument)), m_settings(makeBloc<AdvancedSettingBloc>()),
      m_tests(makeBloc<TestServerBloc>()), m_pos(&App::instance().posBloc())
{
    setObjectName(QStringLiteral("AdvancedSettingScreen"));
    // A plain child widget does not paint its palette's window colour by itself; without this flag
    // the grey set below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(CommonColor::greyLight));
    setPalette(palette);

    m_settings->add(FecthInitDataRequest{});

    // These references are used for the first filling of the fields. Missing texts become empty
    // fields, missing numbers "0".
    const FileReader::Settings &config = m_settings->workingConfig();
    const ReceiptConfig::Settings &receipt = m_settings->workingReceipt();
    m_numberOfTableItems = settingField(QString::number(config.numberOfTableItems));
    m_apiGetLatestVersion = settingField(config.apiGetLatestVersion);
    m_urlFtpDownloadLatestVersion = settingField(config.urlFtpDownloadLatestVersion);
    m_apiURL = settingField(config.apiBaseUrl.value_or(QString()));
    m_secondDisplayURL = settingField(config.secondDisplayUrl.value_or(QString()));
    m_posNo = settingField(config.posNo.value_or(QString()));
    m_storeCode = settingField(config.storeId.value_or(QString()));
    m_printerInfor = settingField(receipt.printerInfo.value_or(QString()));
    m_numberCopiesOfReceipt = settingField(settingNumberText(receipt.numberOfCopies));
    m_promotionTemplateId = settingField(settingNumberText(receipt.promotionTemplateId));
    m_mobilePosId = settingField(receipt.mobilePosId.value_or(QString()));

    auto *column = new QVBoxLayout(this);
    const int margin = WindowHelper::adaptiveSize(16);
    column->setContentsMargins(margin, margin, margin, WindowHelper::adaptiveSize(12));
    column->setSpacing(WindowHelper::adaptiveSize(12));
    auto *panels = new QHBoxLayout;
    panels->setSpacing(WindowHelper::adaptiveSize(16));
    // The braces fill the panel's controllers by position, and since they are all QLineEdit
    // pointers, a swapped pair would still compile and tie a field to the wrong setting.
    m_general = new GeneralSettingGroupWidget(m_settings.get(), m_tests.get(),
                                              {m_numberOfTableItems, m_apiGetLatestVersion,
                                               m_urlFtpDownloadLatestVersion, m_apiURL,
                                               m_secondDisplayURL, m_posNo, m_storeCode});
    m_payment =
        new AnotherSettingGroupWidget(m_settings.get(), {m_printerInfor, m_numberCopiesOfReceipt,
                                                         m_promotionTemplateId, m_mobilePosId});
    panels->addWidget(m_general, 1);
    panels->addWidget(m_payment, 1);
    column->addLayout(panels, 1);

    // As tall as its buttons whether they show or their progress does.
    auto *footerRow = new QWidget;
    // The progress bars are lower than the buttons (12 against 48 before scaling), so without a
    // fixed height the panels above would shift whenever one replaces the other.
    footerRow->setFixedHeight(WindowHelper::adaptiveSize(48));
    auto *footer = new QHBoxLayout(footerRow);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(WindowHelper::adaptiveSize(24));
    footer->addStretch(1);
    m_exit =
        settingFooterButton(QStringLiteral("exitButton"),
                            brevane::tr(QStringLiteral("action.exit")), CommonColor::greyBorder);
    m_exitProgress = settingFooterProgress(QStringLiteral("exitProgress"));
    m_apply =
        settingFooterButton(QStringLiteral("applyButton"),
                            brevane::tr(QStringLiteral("action.apply")), CommonColor::cerulean);
    m_applyProgress = settingFooterProgress(QStringLiteral("applyProgress"));
    footer->addWidget(m_exit);
    footer->addWidget(m_exitProgress);
    footer->addWidget(m_apply);
    footer->addWidget(m_applyProgress);
    footer->addStretch(1);
    column->addWidget(footerRow);

    connect(m_exit, &QPushButton::clicked, this, &AdvancedSettingScreen::leave);
    connect(m_apply, &QPushButton::clicked, this, &AdvancedSettingScreen::apply);
    // An edit makes any earlier test result worthless: apply is blocked first, then the test bloc
    // is reset. The block is lifted in onTestState().
    connect(m_general, &GeneralSettingGroupWidget::apiUrlChanged, this, [this] {
        m_serverTestPending = true;
        refreshFooter();
        m_tests->add(ETestServerReset{});
    });
    // No reset is sent here; a late answer for the previous address is recognised in onTestState()
    // by its host.
    connect(m_general, &GeneralSettingGroupWidget::secondDisplayUrlChanged, this, [this] {
        m_secondDisplayTestPending = true;
        refreshFooter();
    });
    connect(m_general, &GeneralSettingGroupWidget::serverTestRequested, this,
            &AdvancedSettingScreen::startServerTest);
    connect(m_general, &GeneralSettingGroupWidget::secondDisplayTestRequested, this,
            &AdvancedSettingScreen::startSecondDisplayTest);
    connect(m_settings.get(), &BlocBase::stateChanged, this,
            &AdvancedSettingScreen::onSettingsState);
    connect(m_tests.get(), &BlocBase::stateChanged, this, &AdvancedSettingScreen::onTestState);
    if (m_pos)
        connect(m_pos, &BlocBase::stateChanged, this, &AdvancedSettingScreen::onPosState);
    // Sets the first visibility of the footer, before any state change has arrived.
    refreshFooter();

    // QCoro tasks start running at the call, not at a later await, so either one may reach the
    // panels or the footer before the constructor returns. They therefore come last, when those
    // widgets exist.
    QPointer<AdvancedSettingScreen> self(this);
    keepWhileAlive(this, discoverPrinters(self));
    keepWhileAlive(this, readConfigFile(self));
}

// Defined here because the header only forward-declares the bloc types, which must be complete
// where their owning pointers are destroyed.
AdvancedSettingScreen::~AdvancedSettingScreen() = default;

bool AdvancedSettingScreen::isNeedApplyDeviceConfig() const
{
    // There are two independent reasons: a handheld whose configuration file is missing, or an
    // explicit {"canBack": false}. An argument that is no map converts to an empty one and so does
    // not hold the user back.
    if (Platform::isHandheld() && !m_configFilePresent)
        return true;
    const QVariantMap arguments = m_argument.toMap();
    return arguments.contains(QStringLiteral("canBack")) &&
           !arguments.value(QStringLiteral("canBack")).toBool();
}

QCoro::Task<> AdvancedSettingScreen::discoverPrinters(QPointer<AdvancedSettingScreen> self)
{
    // The discovery is a static call and uses nothing of the screen while it waits; the screen is
    // looked at again only after the check below.
    const QList<PrinterModel> printers = co_await AdvancedSettingBloc::discoverPrinters();
    if (!self)
        co_return;
    QList<ValueOption> options;
    // The name serves as both label and value, so picking a printer sends its name as the printer
    // information.
    for (const PrinterModel &printer : printers)
        options.append(ValueOption{printer.name, printer.name, std::nullopt});
    // Set for an empty list as well: it records that an answer came, not that printers were found.
    self->m_printersDiscovered = true;
    self->m_payment->setPrinterOptions(options);
}

QCoro::Task<> AdvancedSettingScreen::readConfigFile(QPointer<AdvancedSettingScreen> self)
{
    // Only a handheld without its configuration file must apply before leaving; the desktop
    // reads its configuration from elsewhere and leaves the application's folder alone.
    if (!Platform::isHandheld())
        co_return;
    bool present = true;
    try {
        // An empty configuration counts as a missing file, and so does a failed read below; both
        // make isNeedApplyDeviceConfig() true on a handheld.
        present = !(co_await FileReader::readConfigFromStaticFile()).isEmpty();
    } catch (const std::exception &e) {
        qCWarning(lcViewDesktop).noquote()
            << "advanced settings: the configuration file could not be read:" << e.what();
        present = false;
    }
    if (!self)
        co_return;
    // The flag starts out true, so the exit button may show until this result arrives and the
    // footer is recomputed.
    self->m_configFilePresent = present;
    self->refreshFooter();
}

void AdvancedSettingScreen::onSettingsState()
{
    // The footer is recomputed along with the panels because it depends on the bloc's busy flag
    // and on whether the second display is switched on.
    m_general->refresh();
    m_payment->refresh();
    refreshFooter();
    // The count is compared with the one apply() noted. If that was 2, the first state carrying 3
    // starts the fetch, and further states carrying 3 do nothing.
    const int saved = m_settings->state().savedCount;
    if (saved > m_savedSeen) {
        m_savedSeen = saved;
        // Saved: the POS information comes again from the address and numbers now in use.
        if (m_pos) {
            // Marked before the request goes out, so that onPosState() recognises the answer
            // however soon it comes.
            m_fetchAsked = true;
            m_pos->add(GetPosInfo{});
        }
    }
}

void AdvancedSettingScreen::onTestState()
{
    m_general->refresh();
    const TestServerState &state = m_tests->state();
    if (const auto *loaded = get_if<STestServerLoaded>(&state)) {
        // Only a result for the address now in the field counts; a failed test has been shown
        // by the REST client.
        if (loaded->data && loaded->address + QStringLiteral("/api") == m_apiURL->text()) {
            m_serverTestPending = false;
            refreshFooter();
        }
    } else if (const auto *display = get_if<STestSecondDeviceConnected>(&state)) {
        // An answer for an address since edited is dropped, so it neither lifts the block nor
        // raises an alert.
        if (display->host != m_secondDisplayURL->text())
            return;
        if (display->connected) {
            m_secondDisplayTestPending = false;
            refreshFooter();
        } else {
            DialogService::showAlertDialog(brevane::tr(QStringLiteral("apiError.connectFailed")),
                                           this);
        }
    }
}

void AdvancedSettingScreen::onPosState()
{
    refreshFooter();
    // Only the read this screen asked for after saving: another screen's read tells nothing of
    // the settings saved here.
    if (m_pos && m_fetchAsked && holds_alternative<PosFetchSuccess>(m_pos->state()) &&
        !m_leaving) {
        // Set before the coroutine starts, so that a further success state cannot start a second
        // check and leave the screen twice.
        m_leaving = true;
        keepWhileAlive(this, checkPrinterThenLeave(QPointer<AdvancedSettingScreen>(this)));
    }
}

QCoro::Task<> AdvancedSettingScreen::checkPrinterThenLeave(QPointer<AdvancedSettingScreen> self)
{
    // Without a printer type or address there is nothing to check; otherwise the check tells
    // what it found. Either way the screen closes afterwards.
    if (!self)
        co_return;
    // The screen may be destroyed during the printer check, hence the second look at the pointer
    // before leaving.
    co_await self->m_settings->checkWorkingPrinter();
    if (self)
        self->leave();
}

void AdvancedSettingScreen::refreshFooter()
{
    // While the POS information is being fetched, each button gives way to its progress bar. If
    // the screen may not be left, both exit widgets stay hidden.
    const bool fetching = m_pos && holds_alternative<PosFetching>(m_pos->state());
    const bool canLeave = !isNeedApplyDeviceConfig();
    m_exit->setVisible(canLeave && !fetching);
    m_exitProgress->setVisible(canLeave && fetching);
    m_apply->setVisible(!fetching);
    m_applyProgress->setVisible(fetching);

    // An untested display address blocks apply while the display is on or the settings bloc is
    // busy; a missing switch value counts as off. With the display off and nothing running, the
    // edited address does not block; switching the display on brings a settings state, and this is
    // computed again. An untested server address blocks regardless.
    const bool busy = m_settings->state().busy;
    const bool displayOn = m_settings->workingConfig().secondDisplay.value_or(false);
    const bool displayBlocks = m_secondDisplayTestPending && (busy || displayOn);
    m_apply->setEnabled(!m_serverTestPending && !displayBlocks);
}

void AdvancedSettingScreen::startServerTest()
{
    const QString text = m_apiURL->text();
    if (!isTestableServerAddress(text)) {
        DialogService::showAlertDialog(brevane::tr(QStringLiteral("clientError.hostFormatInvalid")),
                                       this);
        return;
    }
    m_tests->add(ETestServerStart{text.left(text.size() - 4)});
}

void AdvancedSettingScreen::startSecondDisplayTest()
{
    // The text goes out exactly as typed, because onTestState() matches the answer's host against
    // the field's text.
    m_tests->add(ETestConnectSecondDisplayDevice{m_secondDisplayURL->text()});
}

void AdvancedSettingScreen::apply()
{
    if (!m_apply->isEnabled())
        return;
    // Noted before the request is sent; taken afterwards, it could already include this save, and
    // onSettingsState() would then see no rise and fetch nothing.
    m_savedSeen = m_settings->state().savedCount;
    m_settings->add(ApplyChangeRequest{});
}

void AdvancedSettingScreen::leave()
{
    // Serves both the exit button and the end of an apply. It does not ask
    // isNeedApplyDeviceConfig() itself: that rule works by hiding the exit button, so a finished
    // apply can still close the screen.
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // With no screen below to return to, popping is impossible and the top screen takes this one's
    // place.
    if (navigator->canPop())
        navigator->pop();
    else
        navigator->pushReplacementNamed(Routes::top);
}

} // namespace brevane
