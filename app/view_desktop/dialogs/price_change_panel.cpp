/*
 * Collects a price from two sources, the on-screen keypad and the hardware keyboard, in one
 * KeyboardBloc. The keypad widget is built over that holder, and keyPressEvent() adds its events
 * to the same one, so both kinds of input can be mixed. valueText() reads the holder for the raw
 * digits, while displayedAmount() asks the keypad for what it shows.
 */
#include "app/view_desktop/dialogs/price_change_panel.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/widgets/keypad/input_keyboard_widget.h"
#include "app/widgets/window_helper.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace brevane {

namespace {

// Ten digits reach 9,999,999,999, which is too large for 32 bits but fits the qint64 used for the
// price.
constexpr int kMaxDigits = 10;

} // namespace

// The keypad receives a pointer to the holder, so m_keyboard must stay declared before m_keypad:
// members are initialised in declaration order.
PriceChangePanel::PriceChangePanel(QWidget *parent)
    : QWidget(parent), m_keyboard(makeBloc<KeyboardBloc>(QStringLiteral("0"), kMaxDigits)),
      m_keypad(new InputKeyboardWidget(m_keyboard.get(), true, this))
{
    setObjectName(QStringLiteral("priceChangePanel"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(WindowHelper::adaptiveSize(12));

    auto *prompt =
        new QLabel(brevane::tr(QStringLiteral("clientNotification.enterPriceChange")), this);
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; }")
                              .arg(QColor(CommonColor::grey800).name())
                              .arg(WindowHelper::adaptiveSize(16)));
    layout->addWidget(prompt);
    layout->addWidget(m_keypad, 0, Qt::AlignHCenter);
}

void PriceChangePanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void PriceChangePanel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // The key's distance from Key_0 is added to the character '0': Key_7 gives 7 and so the
        // text "7".
        m_keyboard->add(PressNumber{false, QString(QChar(u'0' + (key - Qt::Key_0)))});
    } else if (key == Qt::Key_Backspace) {
        m_keyboard->add(BackSpace{false});
    } else if (key == Qt::Key_Delete) {
        m_keyboard->add(ClearValue{false});
    } else {
        QWidget::keyPressEvent(event); // Enter reaches the dialog's OK
        return;
    }
    event->accept();
}

// The holder's value is either text or a number, and both come back as text. The number branch
// yields at least one digit, so only the text branch can give the empty result that keeps the
// price dialog open.
QString PriceChangePanel::valueText() const
{
    const KeyboardValue &value = m_keyboard->value();
    if (const auto *text = get_if<QString>(&value))
        return *text;
    return QString::number(get<qint64>(value));
}

QString PriceChangePanel::displayedAmount() const
{
    return m_keypad->displayedValue();
}

} // namespace brevane
