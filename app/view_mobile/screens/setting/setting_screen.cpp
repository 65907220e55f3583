/*
 * Builds the set-up form and leads from a host address to a stored store connection. State fixes
 * the order: a successful host test sets m_verifiedHost, which frees the POS and store fields and
 * has the currencies loaded; apply() then puts a snapshot into m_applied and asks the shared POS
 * holder, whose success stores the connection and frees the finish button. Answers arrive through
 * the stateChanged handlers, and refresh() works out from the members what is enabled or shown. A
 * scanned set-up code fills the same fields, but a new host still needs its test.
 */
#include "app/view_mobile/screens/setting/setting_screen.h"

#include "app/application/app_feature/app_feature_bloc.h"
#include "app/application/mobile_config/mobile_config_bloc.h"
#include "app/application/pos/pos_bloc.h"
#include "app/application/system_variable/system_variable_bloc.h"
#include "app/application/test_server/test_server_bloc.h"
#include "app/core/app_data.h"
#include "app/core/common_color.h"
#include "app/core/preference_keys.h"
#include "app/core/shared_preferences_data.h"
#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/dropdown_wiget.h"
#include "app/view_mobile/common/feature_wrapper.h"
#include "app/view_mobile/routes/mobile_routes.h"
#include "app/view_mobile/screens/setting/scan_qr_screen.h"
#include "app/view_mobile/screens/setting/version_widget.h"
#include "app/view_mobile/shell/app.h"
#include "app/view_mobile/shell/theme.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/vector_icon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// Shared by the label and the error text: with the row spacing of 6 the error is indented by 126,
// which puts it under the field.
constexpr int kLabelWidth = 120;

// A text value of a set-up code: a JSON string, else missing (empty).
QString qrText(const Json &data, const char *key)
{
    // A value of another type counts as missing, so a code with "posCode": 12 leaves the field
    // empty, while "posCode": "12" fills it.
    const auto found = data.find(key);
    if (found == data.end() || !found->is_string())
        return {};
    return QString::fromStdString(found->get<std::string>());
}

QString requiredLabel(const QString &key)
{
    return brevane::tr(key) + QStringLiteral("*");
}

QString disabledFieldSheet()
{
    // The disabled look is appended to the common sheet, so the enabled look stays that of the
    // other input fields.
    return inputFieldStyleSheet() +
           QStringLiteral(" QLineEdit:disabled { background: %1; color: %2; }")
               .arg(QColor(CommonColor::grey100).name(), QColor(CommonColor::grey500).name());
}

QPushButton *formButton(const QString &key, QWidget *parent)
{
    QPushButton *button = commonButton(brevane::tr(key), parent);
    // The translation key doubles as the object name, so renaming a key also changes the name the
    // button is found by.
    button->setObjectName(key);
    button->setFont(NotoSansText::font(16));
    button->setFixedSize(120, 44);
    return button;
}

} // namespace

// --- SettingInputRow ------------------------------------------------------------------------

SettingInputRow::SettingInputRow(const QString &label, const QString &hint, bool digitsOnly,
                                 QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_inputRow = new QHBoxLayout;
    m_inputRow->setSpacing(6);
    auto *name = NotoSansText::createNormalText(label, 15);
    name->setFixedWidth(kLabelWidth);
    m_inputRow->addWidget(name, 0, Qt::AlignVCenter);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(brevane::tr(hint));
    m_field->setFont(NotoSansText::font(15));
    m_field->setMinimumHeight(44);
    m_field->setStyleSheet(disabledFieldSheet());
    if (digitsOnly) {
        // Number keyboard; only the digits 0 to 9 can be typed.
        m_field->setInputMethodHints(Qt::ImhDigitsOnly);
        // The pattern's star also matches the empty text, so the field can be cleared; that a
        // number is present is checked later by validate().
        m_field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_field));
    }
    m_inputRow->addWidget(m_field, 1);
    column->addLayout(m_inputRow);
    m_error = new QLabel(this);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(CommonColor::errorRed).name()));
    m_error->setFont(NotoSansText::font(13));
    m_error->setContentsMargins(kLabelWidth + 6, 0, 0, 0);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
}

QString SettingInputRow::error() const
{
    // isHidden() reports whether the label was hidden explicitly. A visibility test would also
    // fail while the whole screen is not shown yet, and a set error would then read as none.
    return m_error->isHidden() ? QString() : m_error->text();
}

void SettingInputRow::setError(const QString &message)
{
    m_error->setText(message);
    // An empty message hides the label, so setError(QString()) is the way to clear an error and
    // error() then returns an empty text.
    m_error->setVisible(!message.isEmpty());
}

void SettingInputRow::addTrailing(QWidget *widget)
{
    m_inputRow->addWidget(widget);
}

// --- HostWidget -----------------------------------------------------------------------------

HostWidget::HostWidget(QWidget *parent)
    : SettingInputRow(requiredLabel(QStringLiteral("host")), QStringLiteral("placeholder.host"),
                      false, parent)
{
    setObjectName(QStringLiteral("hostWidget"));
    field()->setObjectName(QStringLiteral("hostField"));
    field()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    m_test = commonButton(brevane::tr(QStringLiteral("action.testHost")), this);
    m_test->setObjectName(QStringLiteral("action.testHost"));
    m_test->setFont(NotoSansText::font(14));
    m_test->setMinimumHeight(44);
    auto *inner = new QHBoxLayout(m_test);
    inner->setContentsMargins(0, 0, 6, 0);
    inner->addStretch(1);
    m_markIcon = new QLabel(m_test);
    m_markIcon->setTextFormat(Qt::PlainText);
    m_markIcon->setObjectName(QStringLiteral("testMark"));
    m_markIcon->setFixedSize(18, 18);
    // The mark lies on top of the button; without this attribute a click on the mark would not
    // reach the button below it.
    m_markIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(m_markIcon);
    m_spin = new QTimer(this);
    m_spin->setInterval(60);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // A step of 30 degrees each 60 ms makes 12 steps, or 720 ms, for a full turn; the
        // remainder keeps the angle between 0 and 330.
        m_spinAngle = (m_spinAngle + 30) % 360;
        drawSpinner();
    });
    // The button is widened by 28 to make room for the 18 pixel mark and its margin of 6. The
    // right padding added below then pushes the text away from the mark's side.
    m_test->setMinimumWidth(m_test->sizeHint().width() + 28);
    m_test->setStyleSheet(m_test->styleSheet() +
                          QStringLiteral(" QPushButton { padding-right: 22px; }"));
    addTrailing(m_test);
    // Comes last because setMark() uses both the icon label and the timer.
    setMark(Mark::None);
}

void HostWidget::drawSpinner()
{
    // A progress spinner: three quarters of a ring, turning.
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels and then given the ratio, so the drawing below can use
    // logical units: at a ratio of 2 it holds 36 by 36 pixels but still covers 18 by 18.
    QPixmap ring(QSize(18, 18) * ratio);
    ring.setDevicePixelRatio(ratio);
    ring.fill(Qt::transparent);
    QPainter painter(&ring);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(CommonColor::blue500), 2.5, Qt::SolidLine, Qt::RoundCap));
    // drawArc() counts in sixteenths of a degree and runs counter-clockwise for positive values.
    // The negative start angle therefore makes the ring turn clockwise as m_spinAngle grows.
    painter.drawArc(QRectF(2, 2, 14, 14), -m_spinAngle * 16, 270 * 16);
    painter.end();
    m_markIcon->setPixmap(ring);
}

// Switches the picture on the test button and keeps the timer in step with it: the timer runs
// during Testing and is stopped for the other marks, as a further tick would draw the spinner over
// the check or the cross.
void HostWidget::setMark(Mark mark)
{
    m_mark = mark;
    if (mark == Mark::Testing)
        m_spin->start();
    else
        m_spin->stop();
    switch (mark) {
    case Mark::None:
        m_markIcon->clear();
        break;
    case Mark::Testing:
        drawSpinner();
        break;
    case Mark::Verified:
        m_markIcon->setPixmap(
            VectorIcon::pixmap(VectorIconKind::Check, QColor(CommonColor::malachite), 18));
        break;
    case Mark::Broken:
        m_markIcon->setPixmap(
            VectorIcon::pixmap(VectorIconKind::Close, QColor(CommonColor::errorRed), 18));
        break;
    }
    // Indexed by the number of the mark, so this list must keep the order of the enum; a new mark
    // needs its name at the same position.
    static const char *const names[] = {"none", "testing", "verified", "broken"};
    m_markIcon->setProperty("mark", QString::fromLatin1(names[int(mark)]));
}

// --- SettingScreen --------------------------------------------------------------------------

SettingScreen::SettingScreen(QWidget *parent)
    : QWidget(parent), m_tests(makeBloc<TestServerBloc>()), m_config(makeBloc<MobileConfigBloc>())
{
    setObjectName(QStringLiteral("SettingScreen"));
    fillWhite(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(brevane::tr(QStringLiteral("title.settingScreen")), false, this);
    m_scan = new QToolButton;
    m_scan->setObjectName(QStringLiteral("scanQrButton"));
    m_scan->setToolTip(brevane::tr(QStringLiteral("title.scanQrCode")));
    // The scanner picture in the bar's icon colour.
    QPixmap scanIcon(QStringLiteral(":/images/scan-qr.png"));
    {
        // The painter lives in its own block so that it has finished with the pixmap before the
        // icon is made from it.
        QPainter tint(&scanIcon);
        // SourceIn keeps the opacity of the picture's pixels and replaces their colour, so the
        // fill recolours the drawing and leaves the transparent parts transparent.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(scanIcon.rect(), theme().appBarForeground);
    }
    m_scan->setIcon(QIcon(scanIcon));
    m_scan->setIconSize(QSize(35, 35));
    m_scan->setAutoRaise(true);
    m_scan->setCursor(Qt::PointingHandCursor);
    m_scan->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_scan->setFixedSize(44, 44);
    connect(m_scan, &QToolButton::clicked, this, [this] { setScanning(true); });
    bar->setLeading(m_scan);
    m_scanBack = bar->addBackButton([this] { setScanning(false); });
    m_scanBack->hide();
    column->addWidget(bar);

    // The form is added first and so has index 0, which setScanning() relies on when it goes back
    // to it. A scanner page is added when scanning starts and removed when it ends.
    m_body = new QStackedWidget(this);
    column->addWidget(m_body, 1);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("settingForm"));
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(16, 16, 16, 16);
    form->setSpacing(12);

    m_version = new VersionWidget(m_form);
    form->addWidget(m_version);

    m_host = new HostWidget(m_form);
    form->addWidget(m_host);
    m_pos = new SettingInputRow(requiredLabel(QStringLiteral("posNo")),
                                QStringLiteral("placeholder.enterPosNo"), true, m_form);
    m_pos->setObjectName(QStringLiteral("posNoWidget"));
    m_pos->field()->setObjectName(QStringLiteral("posNoField"));
    form->addWidget(m_pos);
    m_store = new SettingInputRow(requiredLabel(QStringLiteral("title.storeCode")),
                                  QStringLiteral("placeholder.enterStoreNo"), true, m_form);
    m_store->setObjectName(QStringLiteral("storeNoWidget"));
    m_store->field()->setObjectName(QStringLiteral("storeNoField"));
    form->addWidget(m_store);

    m_currencyRow = new QWidget(m_form);
    m_currencyRow->setObjectName(QStringLiteral("currencyRow"));
    auto *currencyLayout = new QHBoxLayout(m_currencyRow);
    currencyLayout->setContentsMargins(0, 0, 0, 0);
    auto *currencyLabel =
        NotoSansText::createNormalText(requiredLabel(QStringLiteral("title.mainCurrency")), 15);
    currencyLabel->setParent(m_currencyRow);
    currencyLabel->setFixedWidth(195);
    currencyLayout->addWidget(currencyLabel, 0, Qt::AlignVCenter);
    m_currency = new DropdownWiget(m_currencyRow);
    m_currency->setObjectName(QStringLiteral("currencyDropdown"));
    currencyLayout->addWidget(m_currency, 1);
    connect(m_currency, &DropdownWiget::valueChosen, this,
            [this](const QString &code) { chooseCurrency(code); });
    form->addWidget(m_currencyRow);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    m_apply = formButton(QStringLiteral("action.apply"), m_form);
    m_finish = formButton(QStringLiteral("action.finish"), m_form);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_finish);
    buttons->addStretch(1);
    form->addLayout(buttons);
    form->addWidget(lineBorderCommon(m_form));

    m_register = commonButton(brevane::tr(QStringLiteral("title.registerTablecheckScreen")));
    m_register->setObjectName(QStringLiteral("registerTablecheckButton"));
    m_register->setFont(NotoSansText::font(16));
    m_register->setFixedHeight(49);
    m_registerRow = new FeatureWrapper(QStringLiteral("RESERVATION_SCREEN"), m_register, nullptr,
                                       &App::instance().appFeatureBloc(), m_form);
    form->addWidget(m_registerRow);
    form->addStretch(1);
    scroll->setWidget(m_form);
    m_body->addWidget(scroll);

    connect(m_host->testButton(), &QPushButton::clicked, this, &SettingScreen::testHost);
    // textChanged also fires for setText(), so an address filled in from a set-up code passes
    // through the same check as a typed one.
    connect(m_host->field(), &QLineEdit::textChanged, this, &SettingScreen::onHostEdited);
    connect(m_apply, &QPushButton::clicked, this, &SettingScreen::apply);
    connect(m_finish, &QPushButton::clicked, this, &SettingScreen::finish);
    connect(m_register, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(Routes::registerTablecheck);
    });
    connect(m_tests.get(), &BlocBase::stateChanged, this, &SettingScreen::onTestState);
    connect(m_config.get(), &BlocBase::stateChanged, this, &SettingScreen::onConfigState);
    connect(&App::instance().posBloc(), &BlocBase::stateChanged, this, &SettingScreen::onPosState);
    // Brings the fresh form into its starting state: with no verified host, the POS and store
    // fields, the apply button and the registration button are disabled and the currency row is
    // hidden.
    refresh();
}

SettingScreen::~SettingScreen()
{
    // The two holders are members and are destroyed after this body, but Qt cuts the connections
    // only in the QObject destructor, later still. A state change in between would call a handler
    // on a half-destroyed screen.
    disconnect(m_tests.get(), nullptr, this, nullptr);
    disconnect(m_config.get(), nullptr, this, nullptr);
}

QLineEdit *SettingScreen::hostField() const
{
    return m_host->field();
}

QLineEdit *SettingScreen::posField() const
{
    return m_pos->field();
}

QLineEdit *SettingScreen::storeField() const
{
    return m_store->field();
}

QPushButton *SettingScreen::testButton() const
{
    return m_host->testButton();
}

bool SettingScreen::showsCurrency() const
{
    // Explicit hiding is tested rather than visibility, so the answer is the same before the
    // window is shown.
    return !m_currencyRow->isHidden() && !m_currency->isHidden();
}

bool SettingScreen::isHostVerified() const
{
    return m_verifiedHost && *m_verifiedHost == m_host->field()->text();
}

bool SettingScreen::isAbsoluteUri(const QString &text)
{
    // A scheme must begin with a letter: "192.168.1.10:8080" has none.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    if (!scheme.match(text).hasMatch())
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() && !url.hasFragment() &&
           !text.contains(QLatin1Char('#'));
}

void SettingScreen::testHost()
{
    const QString address = m_host->field()->text();
    // An address that cannot be tested says why under the field, as the form's check does.
    if (!isAbsoluteUri(address)) {
        m_host->setError(brevane::tr(address.isEmpty()
                                         ? QStringLiteral("clientNotification.hostRequired")
                                         : QStringLiteral("clientNotification.hostFormatInvalid")));
        return;
    }
    m_host->setError(QString());
    // The address travels with the event, and the answer comes back through onTestState(), which
    // compares it with the field as it is by then.
    m_tests->add(ETestServerStart{address});
}

void SettingScreen::onHostEdited()
{
    refresh();
}

void SettingScreen::onTestState()
{
    const TestServerState &state = m_tests->state();
    if (holds_alternative<STestServerLoading>(state)) {
        // A running test withdraws the earlier verification, so the fields that depend on it are
        // locked until the new result is in.
        m_verifiedHost.reset();
        m_host->setMark(HostWidget::Mark::Testing);
        refresh();
        return;
    }
    // What is neither loading nor loaded carries no result, so both the verification and the mark
    // are cleared.
    const auto *loaded = get_if<STestServerLoaded>(&state);
    if (!loaded) {
        m_verifiedHost.reset();
        m_host->setMark(HostWidget::Mark::None);
        refresh();
        return;
    }
    // A result for an address that is no longer in the field speaks of nothing shown here.
    if (loaded->address != m_host->field()->text()) {
        m_host->setMark(HostWidget::Mark::None);
        refresh();
        return;
    }
    // A loaded state without data means that the test of this address did not succeed; the cross
    // is shown and the address stays unverified.
    if (!loaded->data) {
        m_verifiedHost.reset();
        m_host->setMark(HostWidget::Mark::Broken);
        refresh();
        return;
    }
    // Must be set before refresh(), which takes a Verified mark away again when the field's text
    // is not the verified host.
    m_verifiedHost = loaded->address;
    m_host->setMark(HostWidget::Mark::Verified);
    refresh();
    // The REST client takes its address from the stored HOST: the lists are asked once the
    // tested address is stored.
    keepWhileAlive(this, saveTestedHost(this, loaded->address));
}

// Stores the tested address, then asks for the configuration. The parameters are taken by value
// because they must outlive the suspension: a reference to the caller's state could be dangling
// when the coroutine resumes.
QCoro::Task<> SettingScreen::saveTestedHost(QPointer<SettingScreen> self, QString host)
{
    QList<QPair<QString, QVariant>> entries;
    entries.append({PreferenceKeys::HOST, QVariant(host)});
    co_await SharedPreferencesData::saveMap(entries);
    // The screen may have been destroyed while the save was running; the QPointer is then null and
    // there is no holder left to ask.
    if (!self)
        co_return;
    self->m_config->add(EGetMobileConfig{});
}

void SettingScreen::onConfigState()
{
    const MobileConfigState &state = m_config->state();
    // A scanned code arrives through the same holder as the currency list, so it is handled first
    // and leaves the list as it is.
    if (const auto *qr = get_if<MappingDataQrRequestSuccess>(&state)) {
        applyQrData(qr->data);
        return;
    }
    if (const auto *loaded = get_if<GetMobileConfigLoaded>(&state)) {
        m_optionCurrency.clear();
        for (const Currency &currency : loaded->currencies)
            m_optionCurrency.append(
                ValueOption{currency.code, QString::number(currency.decimalDigit), std::nullopt});
        // A choice already made is kept, for example one from a code scanned before the list came.
        // Otherwise the first listed currency is preselected.
        if ((!m_mainCurrency || m_mainCurrency->isEmpty()) && !m_optionCurrency.isEmpty())
            m_mainCurrency = m_optionCurrency.first().label;
    } else {
        // Loading again or failed: no list to choose from.
        m_optionCurrency.clear();
    }
    refresh();
}

void SettingScreen::applyQrData(const Json &data)
{
    // Values the code lacks come back empty and clear their fields, so nothing of an earlier entry
    // is mixed with the new set-up. A changed host also loses its verification here, through
    // textChanged.
    m_host->field()->setText(qrText(data, "url"));
    m_pos->field()->setText(qrText(data, "posCode"));
    m_store->field()->setText(qrText(data, "storeCode"));
    // The currency code is read from the key "lang".
    const QString currency = qrText(data, "lang");
    // No currency in the code is no choice: the first listed one is taken, now or once the list
    // has come.
    if (currency.isEmpty())
        m_mainCurrency = m_optionCurrency.isEmpty()
                             ? std::nullopt
                             : std::optional<QString>(m_optionCurrency.first().label);
    else
        m_mainCurrency = currency;
    // Comes after the currency is chosen, because closing the scanner refreshes the form and hands
    // the choice to the dropdown.
    setScanning(false);
}

void SettingScreen::chooseCurrency(const std::optional<QString> &code)
{
    m_mainCurrency = code;
    refresh();
}

void SettingScreen::setScanning(bool scanning)
{
    // A repeated request does nothing, so a second scanner is not created and a scanner already
    // gone is not removed again.
    if (scanning == isScanning())
        return;
    if (scanning) {
        // A new scanner is made for each scan, since one stops reading after its first set-up
        // code. Its constructor starts the camera.
        m_scanner = new ScanQrScreen(*m_config, m_body);
        m_body->addWidget(m_scanner);
        m_body->setCurrentWidget(m_scanner);
    } else {
        m_body->setCurrentIndex(0);
        // removeWidget() takes the page out of the stack but does not delete it, so it has to be
        // hidden and released separately.
        m_body->removeWidget(m_scanner);
        // Released at once: the camera stops with it, and the holder's answer that removes it
        // may still be on the way down this very call.
        m_scanner->hide();
        m_scanner->deleteLater();
        m_scanner = nullptr;
    }
    m_scan->setVisible(!scanning);
    m_scanBack->setVisible(scanning);
    refresh();
}

// Checks the three fields without stopping at the first fault, so their messages appear together,
// and clears the messages of fields that are now right. The result is read back from the error
// labels.
bool SettingScreen::validate()
{
    const QString host = m_host->field()->text();
    QString hostError;
    if (host.isEmpty())
        hostError = brevane::tr(QStringLiteral("clientNotification.hostRequired"));
    else if (!isAbsoluteUri(host))
        hostError = brevane::tr(QStringLiteral("clientNotification.hostFormatInvalid"));
    m_host->setError(hostError);
    m_pos->setError(m_pos->field()->text().isEmpty()
                        ? brevane::tr(QStringLiteral("clientNotification.posNoRequired"))
                        : QString());
    m_store->setError(m_store->field()->text().isEmpty()
                          ? brevane::tr(QStringLiteral("clientNotification.storeNoRequired"))
                          : QString());
    return m_host->error().isEmpty() && m_pos->error().isEmpty() && m_store->error().isEmpty();
}

void SettingScreen::apply()
{
    // The host test is checked first: with an unverified host nothing happens, not even the field
    // messages of validate().
    if (!isHostVerified() || !validate())
        return;
    SnackBar::hideCurrent(window());
    (new SnackBar(brevane::tr(QStringLiteral("clientNotification.processingData"))))
        ->showOn(window());
    // An empty currency is no currency: nothing is asked without one.
    if (!m_mainCurrency || m_mainCurrency->isEmpty())
        return;
    saveSetingConnectStore(m_pos->field()->text(), m_store->field()->text(),
                           m_host->field()->text(), *m_mainCurrency);
    // Focus is dropped only when it sits inside this screen; a focused widget elsewhere keeps it.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
}

void SettingScreen::saveSetingConnectStore(const QString &posNo, const QString &storeNo,
                                           const QString &host, const QString &currency)
{
    keepWhileAlive(this, SharedPreferencesData::saveMap({{PreferenceKeys::HOST, QVariant(host)}}));
    m_posAsked = true;
    // Set before the event is added, because onPosState() ignores an answer that finds no
    // m_applied. The snapshot also makes refresh() lock the fields until the answer comes.
    m_applied = AppliedConnection{host, storeNo, currency};
    refresh();
    App::instance().posBloc().add(GetPosInfoForMb{posNo, storeNo, currency});
}

// Despite its name this writes: it copies the connection into the in-memory AppData. The five
// parameters share one type, so arguments in the wrong order would still compile.
void SettingScreen::getConfigInfo(const QString &brandNo, const QString &mainCurrency,
                                  const QString &storeNo, const QString &host, const QString &posNo)
{
    AppData &data = AppData::instance();
    data.brandNo = brandNo;
    data.mainCurrency = mainCurrency;
    data.storeNo = storeNo;
    data.host = host;
    data.posNo = posNo;
}

void SettingScreen::onPosState()
{
    const PosState &state = App::instance().posBloc().state();
    // The POS holder is shared with the rest of the app, so a failure counts here only while this
    // screen awaits an answer.
    if (m_applied && holds_alternative<PosFetchFailure>(state)) {
        // Nothing was stored but the tested address: the fields are free again.
        m_applied.reset();
        refresh();
        return;
    }
    const auto *fetched = get_if<PosFetchSuccess>(&state);
    // A success that this screen did not ask for, or one that comes after its answer was handled,
    // is ignored.
    if (!fetched || !m_posAsked || !m_applied)
        return;
    m_posNo = fetched->pos.id.value_or(QString());
    // Taking the snapshot and emptying the member in one step ends the wait: a second success
    // finds nothing to store, and the refresh() below unlocks the fields.
    m_brandNo = fetched->pos.brandId;
    // What was applied, not what the fields hold now.
    const AppliedConnection applied = *std::exchange(m_applied, std::nullopt);
    const QString host = applied.host;
    const QString storeNo = applied.storeNo;
    const QString currency = applied.currency;
    keepWhileAlive(this, SharedPreferencesData::saveMap({
                             {PreferenceKeys::POSNO, QVariant(m_posNo)},
                             {PreferenceKeys::HOST, QVariant(host)},
                             {PreferenceKeys::STORE_NO, QVariant(storeNo)},
                             {PreferenceKeys::BRAND_NO, QVariant(m_brandNo)},
                             {PreferenceKeys::MAIN_CURRENCY, QVariant(currency)},
                         }));
    // The in-memory values are set before the two fetches are asked for, as the save started above
    // may still be running at that point.
    getConfigInfo(m_brandNo, currency, storeNo, host, m_posNo);
    App::instance().systemVariableBloc().add(FetchSystemVariable{});
    App::instance().appFeatureBloc().add(FetchAppFeature{});
    // A later failed attempt does not take this back, so the screen can still be finished once one
    // connection has been applied.
    m_connectApplied = true;
    refresh();
}

void SettingScreen::finish()
{
    // Repeats the condition of the finish button, so a call by another way cannot report a set-up
    // that was not applied.
    if (!m_connectApplied)
        return;
    Q_EMIT finished();
}

// Derives the state of the controls from the verified host, the awaited connection and the
// currency list. It changes none of these three, so it can be called after each change and more
// than once.
void SettingScreen::refresh()
{
    const bool verified = isHostVerified();
    if (!verified && m_host->mark() == HostWidget::Mark::Verified)
        m_host->setMark(HostWidget::Mark::None);
    // While the applied connection is awaited, none of its fields can change.
    const bool applying = m_applied.has_value();
    // Read-only rather than disabled: the address keeps its normal look while the answer is
    // awaited, but cannot be edited away from the one that was sent.
    m_host->field()->setReadOnly(applying);
    m_pos->field()->setEnabled(verified && !applying);
    m_store->field()->setEnabled(verified && !applying);
    m_apply->setEnabled(verified && !applying);
    m_finish->setEnabled(m_connectApplied);
    m_register->setEnabled(verified);
    // Both conditions are needed: the list outlives an edit of the host, and the row must not
    // offer currencies for an address that is not verified.
    m_currencyRow->setVisible(verified && !m_optionCurrency.isEmpty());
    // The stored options pair a code with its number of decimals, such as "USD" and "2". The
    // dropdown gets the code in both places, so what it reports to chooseCurrency() is the code.
    m_currency->setOptions(
        [&] {
            QList<ValueOption> entries;
            for (const ValueOption &option : std::as_const(m_optionCurrency))
                entries.append(ValueOption{option.label, option.label, std::nullopt});
            return entries;
        }(),
        m_mainCurrency);
}

void SettingScreen::keyPressEvent(QKeyEvent *event)
{
    // While scanning, Escape and the Back key close the scanner and go no further, so the screen
    // itself stays open. At other times they take the normal way through QWidget.
    if (isScanning() && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back)) {
        setScanning(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace brevane::mobile
