/*
 * Turns taps on the pad and keys typed on a keyboard into the same bloc events, and shows the
 * whole number the bloc holds afterwards. No key writes to the display itself: an event goes to
 * the bloc, its stateChanged signal runs refresh(), and refresh() reads the value back. Digits
 * travel as qint64 numbers here, not as text.
 */
#include "app/widgets/keypad/custom_calculator_size_of_guest.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/common_color.h"
#include "app/widgets/keypad/key_button.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace brevane {

namespace {

KeyButton *guestKey(const QString &label, double height, std::function<void()> action,
                    QWidget *parent)
{
    auto *key =
        new KeyButton(label, QStringLiteral(":/images/backspace.png"),
                      QSize(WindowHelper::adaptiveSize(65), WindowHelper::adaptiveSize(height)),
                      std::move(action), parent);
    KeyButton::Look look;
    look.hover = QColor::fromRgba(CommonColor::hover);
    look.border = QColor(CommonColor::grey400);
    look.font = NotoSansText::font(WindowHelper::adaptiveSizePro(32), 700);
    key->setLook(look);
    // Backspace has an empty label, so its object name ends in "blank" instead of stopping at the
    // prefix.
    key->setObjectName(QStringLiteral("caculatorButtonGuess_") +
                       (label.isEmpty() ? QStringLiteral("blank") : label));
    return key;
}

} // namespace

CustomCalculatorSizeOfGuest::CustomCalculatorSizeOfGuest(KeyboardBloc *bloc, QWidget *parent)
    : QWidget(parent), m_bloc(bloc)
{
    setObjectName(QStringLiteral("guest_keyboard"));
    setFocusPolicy(Qt::StrongFocus);
    // Each key's action holds a copy of this lambda, and the pointer is tested at the tap, so keys
    // do nothing once the bloc is gone.
    auto add = [this](KeyboardEvent event) {
        if (m_bloc)
            m_bloc->add(std::move(event));
    };
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *digits = new QGridLayout;
    digits->setSpacing(0);
    for (int digit = 1; digit <= 9; ++digit) {
        // Grid row 0 is the top, so the row is counted back from 2 to put 1 2 3 lowest: 7 gives
        // row 2 - 6 / 3 = 0 and column 6 % 3 = 0, the top left corner.
        digits->addWidget(guestKey(
                              QString::number(digit), 65,
                              [add, digit] {
                                  add(PressNumber{true, qint64(digit)});
                              },
                              this),
                          2 - (digit - 1) / 3, (digit - 1) % 3);
    }
    row->addLayout(digits);

    auto *last = new QVBoxLayout;
    last->setSpacing(0);
    last->addWidget(guestKey(
        QString(), 65, [add] { add(BackSpace{true}); }, this));
    // Backspace and 0 add up to 65 + 130 = 195 design pixels, the same as three digit rows of 65.
    last->addWidget(guestKey(
        QStringLiteral("0"), 130,
        [add] {
            add(PressNumber{true, qint64(0)});
        },
        this));
    row->addLayout(last);

    auto *displayColumn = new QVBoxLayout;
    displayColumn->setContentsMargins(WindowHelper::adaptiveSize(8), 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("guest_display"));
    frame->setFixedSize(WindowHelper::adaptiveSize(80), WindowHelper::adaptiveSize(50));
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(2, 0, 2, 0);
    m_display = NotoSansText::createBoldText(QString(), WindowHelper::adaptiveSizePro(32),
                                             {.textAlign = Qt::AlignHCenter});
    m_display->setParent(frame);
    frameLayout->addWidget(m_display, 0, Qt::AlignVCenter);
    displayColumn->addWidget(frame);
    displayColumn->addStretch(1);
    row->addLayout(displayColumn);

    if (m_bloc)
        connect(m_bloc, &BlocBase::stateChanged, this, &CustomCalculatorSizeOfGuest::refresh);
    // Shows the value the bloc already holds, or 0 without a bloc, before any change is signalled.
    refresh();
}

void CustomCalculatorSizeOfGuest::keyPressEvent(QKeyEvent *event)
{
    // The digit is the distance from Qt::Key_0, so Qt::Key_7 gives 7. A key with nothing to act
    // on, such as Enter while m_onEnter is unset, falls through to QWidget, which leaves the event
    // for the parent.
    const int key = event->key();
    if (m_bloc && key >= Qt::Key_0 && key <= Qt::Key_9) {
        m_bloc->add(PressNumber{true, qint64(key - Qt::Key_0)});
    } else if (m_bloc && key == Qt::Key_Backspace) {
        m_bloc->add(BackSpace{true});
    } else if (m_onEnter && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        m_onEnter();
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

QString CustomCalculatorSizeOfGuest::displayedValue() const
{
    return m_display->text();
}

void CustomCalculatorSizeOfGuest::refresh()
{
    m_numberOfGuest = m_bloc ? keyboardWholeNumber(m_bloc->value()) : 0;
    m_display->setText(QString::number(m_numberOfGuest));
}

} // namespace brevane
