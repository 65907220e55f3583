/*
 * Builds the form on which a customer's phone number, name, e-mail and gender are confirmed, and
 * the dialog that compares two records of the customer. Callbacks of the edit widgets copy the
 * input into four strings of the screen, and confirm() and values() read those strings, not the
 * widgets. When a second record was given, a loaded state of the bloc opens the dialog once, and
 * choosing the second card there refills the form. confirm() either shows the validators' messages
 * and stops, or pops the page and then calls the callback. The page is opened through a function
 * registered during static initialisation.
 */
#include "app/view_mobile/screens/user_register/user_register_screen.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/dialogs/dialog_service.h"
#include "app/view_mobile/routes/customer_openers.h"
#include "app/view_mobile/shell/theme.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/noto_sans_text.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevane::mobile {

QList<Gender> genderList()
{
    // The value is what is compared with a customer record, the label what the user reads. The
    // empty first value gives a record without a gender a row of its own.
    return {{QString(), QStringLiteral("----")},
            {QStringLiteral("f"), brevane::tr(QStringLiteral("customer.gender_female"))},
            {QStringLiteral("m"), brevane::tr(QStringLiteral("customer.gender_male"))}};
}

namespace user_register {

namespace {

QLabel *formText(const QString &text, qreal size, int weight, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps a "<" in a text from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(size, weight));
    label->setWordWrap(true);
    return label;
}

} // namespace

// --- the text fields -------------------------------------------------------------------------

TextFieldWidget::TextFieldWidget(const QString &labelKey, const QString &text,
                                 std::function<void(const QString &)> onChanged, bool readOnly,
                                 QWidget *parent)
    : QWidget(parent)
{
    // Label, field and message stand in one column. The message starts hidden and takes up room
    // only while setMessage() shows it.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(formText(brevane::tr(labelKey), 13, 400, this));
    m_field = new QLineEdit(text, this);
    m_field->setFont(NotoSansText::font(15, 400));
    m_field->setStyleSheet(inputFieldStyleSheet());
    m_field->setReadOnly(readOnly);
    m_field->setMinimumHeight(40);
    column->addWidget(m_field);
    m_message = formText(QString(), 12, 400, this);
    m_message->setObjectName(QStringLiteral("fieldMessage"));
    QPalette red = m_message->palette();
    red.setColor(QPalette::WindowText, QColor(CommonColor::errorRed));
    m_message->setPalette(red);
    m_message->hide();
    column->addWidget(m_message);
    // The read-only cards pass an empty function, and calling one would throw, so it is connected
    // only when set. The initial text went in through the constructor above, so it is not reported
    // as a change.
    if (onChanged)
        connect(m_field, &QLineEdit::textChanged, this,
                [onChanged](const QString &value) { onChanged(value); });
}

void TextFieldWidget::setText(const QString &text)
{
    // Goes through textChanged like typing does, so a differing text also reaches the owner's
    // callback.
    m_field->setText(text);
}

void TextFieldWidget::setMessage(const QString &key)
{
    // Takes a translation key, as the validators return it, not a finished text.
    m_message->setText(key.isEmpty() ? QString() : brevane::tr(key));
    m_message->setVisible(!key.isEmpty());
}

PhoneWidget::PhoneWidget(const QString &text, std::function<void(const QString &)> onChanged,
                         bool readOnly, QWidget *parent)
    : TextFieldWidget(QStringLiteral("customer.phoneNumber"), text, std::move(onChanged), readOnly,
                      parent)
{
    setObjectName(QStringLiteral("PhoneWidget"));
    // The hint only steers an on-screen keyboard. Pasted text and a hardware keyboard bypass it,
    // so validatePhone() still has to check the content.
    field()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
}

FullNameWidget::FullNameWidget(const QString &text, std::function<void(const QString &)> onChanged,
                               bool readOnly, QWidget *parent)
    : TextFieldWidget(QStringLiteral("customer.fullName"), text, std::move(onChanged), readOnly,
                      parent)
{
    setObjectName(QStringLiteral("FullNameWidget"));
}

EmailWidget::EmailWidget(const QString &text, std::function<void(const QString &)> onChanged,
                         bool readOnly, QWidget *parent)
    : TextFieldWidget(QStringLiteral("customer.email"), text, std::move(onChanged), readOnly,
                      parent)
{
    setObjectName(QStringLiteral("EmailWidget"));
    // A keyboard hint as in PhoneWidget; validateEmail() does the checking.
    field()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
}

// --- GenderWidget ----------------------------------------------------------------------------

GenderWidget::GenderWidget(const QString &gender, std::function<void(const QString &)> onChanged,
                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GenderWidget"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(formText(brevane::tr(QStringLiteral("customer.gender")) + QStringLiteral(": "),
                            15, 400, this));
    m_box = new QComboBox(this);
    m_box->setFont(NotoSansText::font(15, 400));
    // The label is shown and the value kept as the item's data, so setGender() and the callback
    // work with "f" or "m" whatever the language.
    for (const Gender &choice : genderList())
        m_box->addItem(choice.label, choice.value);
    row->addWidget(m_box);
    row->addStretch(1);
    setGender(gender);
    // activated fires only when the user picks an entry, not when setGender() moves the index.
    // Code that sets the gender must therefore update its own copy of the value, as setValues()
    // does.
    if (onChanged)
        connect(m_box, &QComboBox::activated, this,
                [this, onChanged](int index) { onChanged(m_box->itemData(index).toString()); });
}

void GenderWidget::setGender(const QString &gender)
{
    // Lower case makes "F" find "f" at index 1. An empty gender finds index 0, and a value outside
    // the list, such as "x", gives -1, which leaves the box without a selection.
    m_box->setCurrentIndex(m_box->findData(gender.toLower()));
}

// --- InfoCard --------------------------------------------------------------------------------

InfoCard::InfoCard(const Customer &customer, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("registerInfoCard"));
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    // The form's own field widgets are reused, with empty callbacks because nothing on a card can
    // be edited.
    column->addWidget(new PhoneWidget(customer.phoneNumber.value_or(QString()), {}, true, this));
    column->addWidget(new FullNameWidget(customer.fullName, {}, true, this));
    column->addWidget(new EmailWidget(customer.email.value_or(QString()), {}, true, this));
    auto *gender = new GenderWidget(customer.gender.value_or(QString()), {}, this);
    // GenderWidget has no read-only mode, so its box is disabled instead.
    gender->comboBox()->setEnabled(false);
    column->addWidget(gender);
    // A tap anywhere on the card chooses it, the fields included.
    for (QLineEdit *field : findChildren<QLineEdit *>()) {
        // findChildren searches all depths and so reaches the line edits inside the three field
        // widgets. Without focus and mouse events of their own, they let the tap through to the
        // card.
        field->setFocusPolicy(Qt::NoFocus);
        field->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void InfoCard::setChosen(bool chosen)
{
    // Changes this card alone; the screen's tap handler is what keeps one card chosen at a time.
    m_chosen = chosen;
    update();
}

void InfoCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A widget that got the press also gets the release, even outside its bounds. The position
    // check lets the user drag off the card to call the tap off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

void InfoCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(QColor(m_chosen ? CommonColor::linkBlue : CommonColor::grey300), m_chosen ? 3 : 1));
    painter.setBrush(QColor(m_chosen ? CommonColor::blue50 : CommonColor::white));
    // The inset is half the widest pen: a 3 pixel line reaches 1.5 to either side of its path, so
    // on a card 200 wide the path runs from 1.5 to 198.5 and the line fills 0 to 200 without being
    // cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
}

} // namespace user_register

// --- UserRegisterScreen ----------------------------------------------------------------------

QString UserRegisterScreen::validatePhone(const QString &phone)
{
    // An empty number gets its own message, so the user is told to enter one rather than that it
    // is invalid.
    if (phone.isEmpty())
        return QStringLiteral("clientError.enterPhone");
    // Three, three and four to six digits; the two optional separators are "-", a blank or ".".
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[+]?[(]?[0-9]{3}[)]?[-\s.]?[0-9]{3}[-\s.]?[0-9]{4,6}$)"));
    // Ten to twelve digits pass in all: "0901234567" and "(090) 123-4567" match, while
    // "090-123-4567890" is refused for its seven last digits.
    return pattern.match(phone).hasMatch() ? QString() : QStringLiteral("clientError.invalidPhone");
}

QString UserRegisterScreen::validateFullName(const QString &fullName)
{
    // Only presence is checked, with no rule on the characters of a name.
    return fullName.isEmpty() ? QStringLiteral("clientError.enterFullName") : QString();
}

QString UserRegisterScreen::validateEmail(const QString &email)
{
    // The e-mail is optional, so an empty one is valid and the pattern applies only to a given
    // one.
    if (email.isEmpty())
        return QString();
    // The whole text: a name, "@", a domain word, a dot and a word of letters.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9]+\.[a-zA-Z]+$)"));
    return pattern.match(email).hasMatch() ? QString() : QStringLiteral("clientError.invalidEmail");
}

// The four strings are initialised from m_customer, not from the parameter, which has been moved
// from by then. This relies on m_customer being declared before them in the class.
UserRegisterScreen::UserRegisterScreen(Customer customer, std::optional<Customer> tcCustomer,
                                       bool needRegisterCrm,
                                       std::function<void(const Customer &)> onDone,
                                       QWidget *parent)
    : QWidget(parent), m_customer(std::move(customer)), m_tcCustomer(std::move(tcCustomer)),
      m_onDone(std::move(onDone)), m_holder(makeBloc<UserRegisterBloc>()),
      m_phoneText(m_customer.phoneNumber.value_or(QString())), m_fullNameText(m_customer.fullName),
      m_emailText(m_customer.email.value_or(QString())),
      m_genderText(m_customer.gender.value_or(QString()))
{
    setObjectName(QStringLiteral("UserRegisterScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // needRegisterCrm selects the title and nothing else on this screen.
    m_bar = new AppBar(brevane::tr(needRegisterCrm ? QStringLiteral("title.customerRegisterScreen")
                                                   : QStringLiteral("title.customerEditScreen")),
                       false, this);
    column->addWidget(m_bar);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent; setWidget() below hands it to the scroll area, which then owns it.
    auto *content = new QWidget;
    auto *form = new QVBoxLayout(content);
    form->setContentsMargins(20, 16, 20, 16);
    form->setSpacing(12);
    auto *notice = new QLabel(
        brevane::tr(QStringLiteral("clientNotification.pleaseComfirmCustomerInfo")), content);
    notice->setTextFormat(Qt::PlainText);
    notice->setObjectName(QStringLiteral("registerNotice"));
    notice->setFont(NotoSansText::font(15, 600));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    form->addWidget(notice);
    // The callback keeps m_phoneText equal to the field, and the next two fields and the gender
    // box work the same way. A field added here needs such a string too, or confirm() will not see
    // its input.
    m_phone = new user_register::PhoneWidget(
        m_phoneText, [this](const QString &value) { m_phoneText = value; }, false, content);
    form->addWidget(m_phone);
    m_fullName = new user_register::FullNameWidget(
        m_fullNameText, [this](const QString &value) { m_fullNameText = value; }, false, content);
    form->addWidget(m_fullName);
    m_email = new user_register::EmailWidget(
        m_emailText, [this](const QString &value) { m_emailText = value; }, false, content);
    form->addWidget(m_email);
    m_gender = new user_register::GenderWidget(
        m_genderText, [this](const QString &value) { m_genderText = value; }, content);
    form->addWidget(m_gender);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(brevane::tr(QStringLiteral("action.cancel")), content);
    m_cancel->setObjectName(QStringLiteral("CancelWidget"));
    m_ok = new QPushButton(brevane::tr(QStringLiteral("action.ok")), content);
    m_ok->setObjectName(QStringLiteral("registerOk"));
    m_ok->setDefault(true);
    for (QPushButton *button : {m_cancel, m_ok}) {
        button->setFont(NotoSansText::font(15, 600));
        button->setMinimumSize(96, 44);
        buttons->addWidget(button);
    }
    form->addLayout(buttons);
    form->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    connect(m_cancel, &QAbstractButton::clicked, this, &UserRegisterScreen::cancel);
    connect(m_ok, &QAbstractButton::clicked, this, &UserRegisterScreen::confirm);

    // The dialog opens once the page is on the stack.
    connect(m_holder.get(), &BlocBase::stateChanged, this, &UserRegisterScreen::onState,
            Qt::QueuedConnection);
    // Added after the connection above, so the resulting state change is not missed. With a single
    // record there is nothing to compare and no event is sent.
    if (m_tcCustomer)
        m_holder->add(EUserRegisterShowDialog{});
}

UserRegisterScreen::~UserRegisterScreen()
{
    // Cut first, so that a state change during the teardown cannot call onState() on a
    // half-destroyed screen.
    disconnect(m_holder.get(), nullptr, this, nullptr);
    // Closed here, while the form's widgets still exist, because the finished handler may write to
    // them.
    if (m_dialog)
        m_dialog->close();
}

QString UserRegisterScreen::title() const
{
    return m_bar->title();
}

QStringList UserRegisterScreen::values() const
{
    return {m_phoneText, m_fullNameText, m_emailText, m_genderText};
}

void UserRegisterScreen::onState()
{
    // m_cards is never emptied, so it also records that the comparison has been shown: a later
    // loaded state does not open it again.
    if (holds_alternative<SUserRegisterLoaded>(m_holder->state()) && !m_dialog && m_cards.isEmpty())
        showComparison();
}

void UserRegisterScreen::showComparison()
{
    // The second record is dereferenced below, so a loaded state that arrives without one must end
    // here.
    if (!m_tcCustomer)
        return;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Card 0 is the record the form already shows, card 1 the second record. The first is
    // preselected, so closing the dialog without a tap changes nothing.
    m_chosenCard = 0;
    for (const Customer &record : {m_customer, *m_tcCustomer}) {
        auto *card = new user_register::InfoCard(record, content);
        // Read before the card is appended, so the first card gets 0 and the second 1. The tap
        // handler captures it by value.
        const int index = int(m_cards.size());
        card->setChosen(index == m_chosenCard);
        connect(card, &user_register::InfoCard::tapped, this, [this, index] {
            // Works like a radio group: the tapped index is remembered for the finished handler,
            // then every card is redrawn as chosen or not.
            m_chosenCard = index;
            for (int i = 0; i < m_cards.size(); ++i)
                m_cards[i]->setChosen(i == index);
        });
        column->addWidget(card);
        m_cards.append(card);
    }
    auto *title = new QLabel(
        brevane::tr(QStringLiteral("clientNotification.pleaseComfirmAgainCustomerInfo")));
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("comparisonTitle"));
    title->setFont(NotoSansText::font(16, 700));
    title->setWordWrap(true);
    QPalette orange = title->palette();
    orange.setColor(QPalette::WindowText, QColor(CommonColor::orange));
    title->setPalette(orange);
    m_dialog = DialogService::showConfirmOkDialog(content, {}, this, title);
    if (!m_dialog)
        return;
    // Closed by OK or by a tap outside: the chosen record fills the form.
    connect(m_dialog, &QDialog::finished, this, [this] {
        // Only card 1 needs copying, as the form was filled from the first record when it was
        // built.
        if (m_chosenCard == 1 && m_tcCustomer)
            setValues(*m_tcCustomer);
        // Cleared at once, so comparisonDialog() reports no open dialog even if the object is
        // deleted later.
        m_dialog = nullptr;
    });
}

void UserRegisterScreen::setValues(const Customer &from)
{
    // The three setText() calls update the strings through the fields' callbacks.
    m_phone->setText(from.phoneNumber.value_or(QString()));
    m_fullName->setText(from.fullName);
    m_email->setText(from.email.value_or(QString()));
    // Set by hand because setGender() triggers no callback; without this line confirm() would send
    // the old gender.
    m_genderText = from.gender.value_or(QString());
    m_gender->setGender(m_genderText);
}

void UserRegisterScreen::confirm()
{
    // All three checks run before the return, so every refused field is marked at once, and a
    // field corrected since the last try loses its message. The gender is not checked, since the
    // empty choice is allowed.
    const QString phoneMessage = validatePhone(m_phoneText);
    const QString nameMessage = validateFullName(m_fullNameText);
    const QString emailMessage = validateEmail(m_emailText);
    m_phone->setMessage(phoneMessage);
    m_fullName->setMessage(nameMessage);
    m_email->setMessage(emailMessage);
    if (!phoneMessage.isEmpty() || !nameMessage.isEmpty() || !emailMessage.isEmpty())
        return;
    // Built on m_customer even when the second record was chosen, because setValues() takes over
    // only the four form values. The order here is e-mail, name, gender, phone, unlike values(),
    // and as all four are strings the compiler would not notice a swap.
    const Customer corrected =
        m_customer.copyWiths(m_emailText, m_fullNameText, m_genderText, m_phoneText);
    // Copied to a local, like the corrected record, so that nothing after pop() reads a member of
    // a screen that may be gone.
    const auto onDone = m_onDone;
    // The check keeps pop() from being called while another page is the current one.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
        navigator->pop();
    // Called after the pop, so a callback that opens a page does so without this form on top.
    if (onDone)
        onDone(corrected);
}

void UserRegisterScreen::cancel()
{
    // The callback is not called, so the entered values are dropped.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
        navigator->pop();
}

namespace user_register {
namespace {

QWidget *openUserRegisterPage(Navigator &navigator, const UserRegisterRequest &request,
                              Navigator::ResultCallback onClosed)
{
    // The request's callback receives the corrected customer, whereas onClosed goes to the
    // navigator and belongs to the closing of the page.
    return navigator.push(new UserRegisterScreen(request.customer, request.tcCustomer,
                                                 request.needRegisterCrm, request.onDone),
                          {}, std::move(onClosed));
}

// The comma expression exists for its side effect: initialising this constant registers the
// opener, so callers need not know the screen's class.
const bool installed = (setUserRegisterScreenOpener(openUserRegisterPage), true);

} // namespace
} // namespace user_register

} // namespace brevane::mobile
