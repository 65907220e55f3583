/*
 * Shows the handheld's settings in a form and stores them on request. ConfigScreen owns the
 * language holder and the page frame; ConfigBody builds the inputs, fills them from AppData and
 * listens to the holder. Choices made in the drop-downs and switches, like new holder states, lead
 * to refresh(), which sets the drop-downs again and decides which optional rows show. Text inputs
 * keep their own content until save() reads them, writes preferences and AppData together and pops
 * the page. The holder has to outlive the body's use of it, which shapes both the construction and
 * the destruction of ConfigScreen.
 */
#include "app/view_mobile/screens/config/config_screen.h"

#include "app/application/mobile_config/mobile_config_bloc.h"
#include "app/core/app_data.h"
#include "app/core/common_color.h"
#include "app/core/constants.h"
#include "app/core/preference_keys.h"
#include "app/core/shared_preferences_data.h"
#include "app/core/translator.h"
#include "app/ui_kit/owned_task.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/common/custom_switch.h"
#include "app/view_mobile/common/dropdown_wiget.h"
#include "app/view_mobile/shell/theme.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/vector_icon.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// How long "clientNotification.saveSuccessfully" shows.
constexpr int kSavedMessageMs = 2500;

// TextFieldWidget / NumberFieldWidget: a floating label over an outlined input with its hint.
QLineEdit *addTextField(QVBoxLayout *group, const QString &label, const QString &hint,
                        bool digitsOnly, const QString &name, QWidget **row = nullptr)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *caption = NotoSansText::createNormalText(brevane::tr(label), 13,
                                                   {.color = QColor(CommonColor::kTextColor)});
    column->addWidget(caption);
    auto *field = new QLineEdit(box);
    field->setObjectName(name);
    field->setPlaceholderText(brevane::tr(hint));
    field->setFont(NotoSansText::font(15));
    field->setMinimumHeight(44);
    field->setStyleSheet(inputFieldStyleSheet());
    if (digitsOnly) {
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        // The input hint only asks for a digit keyboard, so the validator is what refuses other
        // typed characters: after "12" an "a" is not taken. The star also accepts no digits at
        // all, so the field can be emptied.
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    }
    column->addWidget(field);
    group->addWidget(box);
    // Hands out the box around caption and input, so that a caller can hide both together.
    if (row)
        *row = box;
    return field;
}

// A row: "<label>:" and the control at the end.
QWidget *addLabelledRow(QVBoxLayout *group, const QString &label, QWidget *control,
                        bool stretchControl = false)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *text = NotoSansText::createNormalText(brevane::tr(label) + QStringLiteral(":"), 15);
    // Just one side takes the spare width: the label by default, which pushes a switch to the end
    // of the row, or the control when stretchControl is set, as for the drop-downs.
    line->addWidget(text, stretchControl ? 0 : 1, Qt::AlignVCenter);
    line->addWidget(control, stretchControl ? 1 : 0, Qt::AlignVCenter);
    group->addWidget(row);
    return row;
}

// A framed group with its title.
QVBoxLayout *addGroup(QVBoxLayout *form, const QString &title, const QString &name)
{
    auto *frame = new QFrame;
    frame->setObjectName(name);
    // The selector names this one frame. A plain QFrame rule would also draw a border round the
    // labels inside it, since QLabel derives from QFrame.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 5px; }")
                             .arg(name, QColor(CommonColor::kTextColor).name()));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(10);
    column->addWidget(NotoSansText::createBoldText(brevane::tr(title), 17));
    form->addWidget(frame);
    return column;
}

} // namespace

// --- ConfigBody -----------------------------------------------------------------------------

ConfigBody::ConfigBody(MobileConfigBloc &config, QWidget *parent)
    : QWidget(parent), m_config(config)
{
    setObjectName(QStringLiteral("configBody"));
    // Handhelds offer only the printer connections made for them.
    for (const ValueOption &option : printerConnectOptions()) {
        // An option that leaves the flag unset counts as unsupported. At least one option has to
        // pass, because refresh() and save() take the first of the list as the default.
        if (option.isMobileSupported.value_or(false))
            m_options.append(option);
    }

    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(16, 16, 16, 16);
    form->setSpacing(16);

    QVBoxLayout *payment =
        addGroup(form, QStringLiteral("title.payment"), QStringLiteral("paymentGroup"));
    m_mobilePosId = addTextField(payment, QStringLiteral("title.mobilePosPayooId"),
                                 QStringLiteral("placeholder.entermobilePosPayooId"), false,
                                 QStringLiteral("mobilePosIdField"));

    QVBoxLayout *printer =
        addGroup(form, QStringLiteral("title.printer"), QStringLiteral("printerGroup"));
    m_printerTypeBox = new DropdownWiget;
    m_printerTypeBox->setObjectName(QStringLiteral("printerTypeDropdown"));
    addLabelledRow(printer, QStringLiteral("title.printerType"), m_printerTypeBox, true);
    // The choice is kept in m_printerType, which save() reads; refresh() then hands it back to the
    // drop-down as the selected value.
    connect(m_printerTypeBox, &DropdownWiget::valueChosen, this, [this](const QString &value) {
        m_printerType = value;
        refresh();
    });
    m_printerInfo = addTextField(printer, QStringLiteral("title.printerInfo"),
                                 QStringLiteral("placeholder.enterPrinterInfo"), false,
                                 QStringLiteral("printerInfoField"));
    // A count, asked for as the desktop's settings ask for it.
    m_copies =
        addTextField(printer, QStringLiteral("title.numberOfCopiesReceipt"),
                     QStringLiteral("placeholder.enterValue"), true, QStringLiteral("copiesField"));

    // The outer lambda may capture by reference because it is used only inside this constructor.
    // The inner one runs later, on taps, so it copies the control pointer.
    const auto addSwitch = [&](const QString &label, const QString &name) {
        auto *control = new CustomSwitch(false);
        control->setObjectName(name);
        addLabelledRow(printer, label, control);
        connect(control, &CustomSwitch::changed, this, [this, control](bool value) {
            // Set before refresh(), which reads the switches' value() to decide on the rows.
            control->setValue(value);
            refresh();
        });
        return control;
    };
    m_useTemplate = addSwitch(QStringLiteral("title.useTemplate"), QStringLiteral("useTemplate"));
    m_splitBill =
        addSwitch(QStringLiteral("title.enableSplitBillMode"), QStringLiteral("splitBill"));
    m_subLanguage =
        addSwitch(QStringLiteral("title.receiptSubLanguage"), QStringLiteral("subLanguage"));
    m_languageBox = new DropdownWiget;
    m_languageBox->setObjectName(QStringLiteral("languageDropdown"));
    m_languageRow =
        addLabelledRow(printer, QStringLiteral("title.languageApply"), m_languageBox, true);
    m_languageRow->setObjectName(QStringLiteral("languageRow"));
    connect(m_languageBox, &DropdownWiget::valueChosen, this, [this](const QString &value) {
        m_languageApply = value;
        refresh();
    });
    m_printPromotion =
        addSwitch(QStringLiteral("title.printPromotion"), QStringLiteral("printPromotion"));
    // The row is asked for here, unlike for the other text inputs, because refresh() hides it
    // while promotion printing is off.
    m_templateId = addTextField(printer, QStringLiteral("title.promotionTemplateid"),
                                QStringLiteral("placeholder.promotionTemplateid"), true,
                                QStringLiteral("templateIdField"), &m_templateIdRow);
    m_templateIdRow->setObjectName(QStringLiteral("templateIdRow"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Qualified because inside a QObject class a plain tr() would find QObject::tr() instead.
    m_save = commonButton(brevane::tr(QStringLiteral("action.save")), this);
    m_save->setObjectName(QStringLiteral("action.save"));
    m_save->setFont(NotoSansText::font(16));
    m_save->setFixedSize(100, 44);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    form->addLayout(buttons);
    // Takes up the height left over when the form is shorter than the view, so the groups stay at
    // the top.
    form->addStretch(1);
    connect(m_save, &QPushButton::clicked, this, &ConfigBody::save);
    connect(&m_config, &BlocBase::stateChanged, this, &ConfigBody::onConfigState);

    // Comes last because it ends in refresh(), which uses the drop-downs, switches and optional
    // rows made above.
    fetchConfig();
}

// Unset texts become empty inputs, while printer type and language stay optional, so that "never
// chosen" can still be told apart and given a default later.
void ConfigBody::fetchConfig()
{
    const AppData &data = AppData::instance();
    m_mobilePosId->setText(data.mobilePosId.value_or(QString()));
    m_printerInfo->setText(data.printerInformation.value_or(QString()));
    m_copies->setText(data.numberCopiesOfReceipts.value_or(QString()));
    m_templateId->setText(data.promotionTemplateId.value_or(QString()));
    m_useTemplate->setValue(data.isUseTemplate);
    m_splitBill->setValue(data.splitBill);
    m_subLanguage->setValue(data.subLanguage);
    m_printPromotion->setValue(data.printPromotion);
    m_printerType = data.printerType;
    m_languageApply = data.languageApply;
    // Called directly because the holder may already have a state, for which no further
    // stateChanged would come.
    onConfigState();
}

// Rebuilds the language list from the holder's state. A loaded list replaces the old one,
// MappingDataQrRequestSuccess leaves it alone, and other states empty it. The chosen language
// survives all of these.
void ConfigBody::onConfigState()
{
    if (const auto *loaded = get_if<GetMobileConfigLoaded>(&m_config.state())) {
        m_optionLanguage.clear();
        for (const SystemLanguage &language : loaded->languages)
            m_optionLanguage.append(ValueOption{language.langcd, language.langcd, std::nullopt});
        // Only an unset language gets a default. With "vi" and "en" loaded, an unset choice
        // becomes "vi", while a stored "en" stays "en".
        if (!m_languageApply && !m_optionLanguage.isEmpty())
            m_languageApply = m_optionLanguage.first().value;
    } else if (!holds_alternative<MappingDataQrRequestSuccess>(m_config.state())) {
        m_optionLanguage.clear();
    }
    refresh();
}

// Brings the drop-downs and optional rows in line with the members and switches. It changes none
// of the stored choices, so it can be called after any change.
void ConfigBody::refresh()
{
    // With no type chosen the first option is displayed but m_printerType stays unset; save()
    // falls back to the same option, so what is shown is what gets stored.
    m_printerTypeBox->setOptions(
        m_options, m_printerType ? m_printerType : std::optional<QString>(m_options.first().value));
    // Both conditions are needed: if the switch is turned on while the languages are still
    // loading, the row stays hidden until the loaded state arrives and calls refresh() again.
    const bool languageShown =
        m_subLanguage->value() && holds_alternative<GetMobileConfigLoaded>(m_config.state());
    m_languageBox->setOptions(m_optionLanguage, m_languageApply);
    m_languageRow->setVisible(languageShown);
    m_templateIdRow->setVisible(m_printPromotion->value());
}

// Stores first, then shows the message, then leaves. The inputs are passed on as typed, without a
// check for empty ones.
void ConfigBody::save()
{
    const QString printerType = m_printerType.value_or(m_options.first().value);
    // The drop-down offers its first language as soon as the list is loaded; with the second
    // language off that offer is no choice, and the stored language stays as it was.
    const std::optional<QString> language =
        m_subLanguage->value() ? m_languageApply : AppData::instance().languageApply;
    saveConfig(m_mobilePosId->text(), printerType, m_printerInfo->text(), m_copies->text(),
               m_splitBill->value(), m_subLanguage->value(), language, m_templateId->text(),
               m_printPromotion->value(), m_useTemplate->value());
    // The message is shown on the top-level window and not on this form, whose page is popped
    // next.
    QWidget *window = this->window();
    SnackBar::hideCurrent(window);
    (new SnackBar(brevane::tr(QStringLiteral("clientNotification.saveSuccessfully"))))
        ->showOn(window, kSavedMessageMs);
    // Without a navigator around it the form saves and stays open.
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop();
}

void ConfigBody::saveConfig(const QString &mobilePosId, const QString &printerType,
                            const QString &printerInformation, const QString &copies,
                            bool splitBill, bool subLanguage,
                            const std::optional<QString> &languageApply,
                            const QString &promotionTemplateId, bool printPromotion,
                            bool useTemplate)
{
    // The number of copies is stored as the text typed, so an empty input is stored as an empty
    // string, not as zero.
    QList<QPair<QString, QVariant>> entries = {
        {PreferenceKeys::MOBILE_POS_ID, QVariant(mobilePosId)},
        {PreferenceKeys::PRINTER_TYPE, QVariant(printerType)},
        {PreferenceKeys::PRINTER_INFORMATION, QVariant(printerInformation)},
        {PreferenceKeys::SPLIT_BILL, QVariant(splitBill)},
        {PreferenceKeys::NUMBER_COPIES_OF_RECEIPTs, QVariant(copies)},
        {PreferenceKeys::SUB_LANGUAGE, QVariant(subLanguage)},
    };
    // Without a chosen language the stored one stays.
    if (languageApply)
        entries.append({PreferenceKeys::LANGUAGE_APPLY, QVariant(*languageApply)});
    entries.append({PreferenceKeys::PRINT_PROMOTION, QVariant(printPromotion)});
    entries.append({PreferenceKeys::PROMOTION_TEMPLATE_ID, QVariant(promotionTemplateId)});
    entries.append({PreferenceKeys::IS_USE_TEMPLATE, QVariant(useTemplate)});
    // The application keeps running after this screen closes: the writing is its own.
    keepWhileAlive(QCoreApplication::instance(), SharedPreferencesData::saveMap(entries));

    // AppData gets the same values in this call, since fetchConfig() reads from it and not from
    // the preferences: a form opened afterwards starts from what was just saved.
    AppData &data = AppData::instance();
    data.mobilePosId = mobilePosId;
    data.printerType = printerType;
    data.printerInformation = printerInformation;
    data.splitBill = splitBill;
    data.numberCopiesOfReceipts = copies;
    data.subLanguage = subLanguage;
    // An unset language can only have come from AppData itself, through fetchConfig() or save(),
    // so it replaces no choice made in the form.
    data.languageApply = languageApply;
    data.printPromotion = printPromotion;
    data.promotionTemplateId = promotionTemplateId;
    data.isUseTemplate = useTemplate;
}

// --- ConfigScreen ---------------------------------------------------------------------------

ConfigScreen::ConfigScreen(QWidget *parent)
    : QWidget(parent), m_config(makeBloc<MobileConfigBloc>())
{
    setObjectName(QStringLiteral("ConfigScreen"));
    fillWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(brevane::tr(QStringLiteral("title.configuration")), false, this);
    m_back = bar->addBackButton([this] { back(); });
    column->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget() passes the ownership to the scroll area. The body
    // keeps a reference to the holder, which the initialiser list has already made.
    m_body = new ConfigBody(*m_config);
    scroll->setWidget(m_body);
    column->addWidget(scroll, 1);
    // Sent after the body has connected to stateChanged, so the form is there to receive the
    // answer.
    m_config->add(EGetMobileConfig{});
}

ConfigScreen::~ConfigScreen()
{
    // Members are released before the QWidget base deletes its children, so m_config goes while
    // m_body still exists. Cutting the connections keeps a late signal from running
    // onConfigState(), which would read the holder's state.
    disconnect(m_config.get(), nullptr, m_body, nullptr);
}

void ConfigScreen::back()
{
    // Pops only while this page is the navigator's current one; otherwise a repeated or late back
    // would close some other page.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
        navigator->pop();
}

void ConfigScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        back();
        // The key ends here. QWidget's handler would ignore it and let it travel on to the parent,
        // which might act on it again.
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace brevane::mobile
