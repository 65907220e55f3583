/*
 * Turns key taps into events for a keyboard holder and shows the value that holder has. The widget
 * keeps no number of its own: a key adds an event, the holder signals a change, and refresh
 * rewrites the text. Code that reads or clears the typed quantity does so on the holder, and the
 * display follows through the same signal.
 */
#include "app/view_desktop/screens/splitbill_screen/split_quantity_keypad.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/translator.h"
#include "app/widgets/keypad/calculator_button_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane {

namespace {
constexpr double kSplitKeyWidth = 58;
constexpr double kSplitKeyHeight = 52;
} // namespace

SplitQuantityKeypad::SplitQuantityKeypad(KeyboardBloc &keyboard, QWidget *parent)
    : QWidget(parent), m_keyboard(&keyboard)
{
    setObjectName(QStringLiteral("splitQuantityKeypad"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(4));

    auto *caption = new QHBoxLayout;
    // The namespace is spelled out because a plain tr inside a QObject class finds QObject::tr.
    caption->addWidget(NotoSansText::createBoldText(
        brevane::tr(QStringLiteral("title.splitQuantity")) + QStringLiteral(":"),
        WindowHelper::adaptiveSizePro(15)));
    m_value = NotoSansText::createBoldText(QString(), WindowHelper::adaptiveSizePro(22),
                                           {.textAlign = Qt::AlignRight});
    m_value->setObjectName(QStringLiteral("splitQuantityValue"));
    caption->addWidget(m_value, 1);
    column->addLayout(caption);

    auto *keys = new QGridLayout;
    keys->setSpacing(WindowHelper::adaptiveSize(2));
    const int digits[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int digit = digits[row][col];
            auto *key = new CalculatorButtonWidget(
                QString::number(digit), kSplitKeyHeight, kSplitKeyWidth,
                [this, digit] {
                    // The pointer turns null when the holder is destroyed, which the split screen
                    // does while the keys still exist.
                    if (m_keyboard)
                        m_keyboard->add(PressNumber{true, qint64(digit)});
                },
                this);
            key->setObjectName(QStringLiteral("caculatorButton_%1").arg(digit));
            keys->addWidget(key, row, col);
        }
    }
    auto *backspace = new CalculatorButtonWidget(
        QString(), kSplitKeyHeight, kSplitKeyWidth,
        [this] {
            if (m_keyboard)
                m_keyboard->add(BackSpace{true});
        },
        this);
    backspace->setObjectName(QStringLiteral("caculatorButton_blank"));
    keys->addWidget(backspace, 0, 3);
    // Two key heights plus the grid gap, 52 * 2 + 2 = 106, let the key fill rows 1 and 2 beside
    // the digits.
    auto *zero = new CalculatorButtonWidget(
        QStringLiteral("0"), kSplitKeyHeight * 2 + 2, kSplitKeyWidth,
        [this] {
            if (m_keyboard)
                m_keyboard->add(PressNumber{true, qint64(0)});
        },
        this);
    zero->setObjectName(QStringLiteral("caculatorButton_0"));
    keys->addWidget(zero, 1, 3, 2, 1);
    column->addLayout(keys);

    // The signal reports later changes only, so the direct call after it shows what the holder
    // already has.
    connect(m_keyboard, &BlocBase::stateChanged, this, &SplitQuantityKeypad::refresh);
    refresh();
}

QString SplitQuantityKeypad::valueText() const
{
    return m_value->text();
}

void SplitQuantityKeypad::refresh()
{
    // A missing holder counts as 0, and 0 is shown as no text: 12 gives "12", 0 gives "".
    const qint64 value = m_keyboard ? keyboardWholeNumber(m_keyboard->value()) : 0;
    m_value->setText(value > 0 ? QString::number(value) : QString());
}

} // namespace brevane
