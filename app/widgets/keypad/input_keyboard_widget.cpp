/*
 * Builds a keypad whose taps become bloc events and whose display line is redrawn from the bloc's
 * value. Each key only sends its event; the stateChanged signal then runs refresh(), which picks
 * the amount or the masked form by m_moneyDisplay. The pad keeps no copy of the typed value, so
 * the bloc is the place to read it from.
 */
#include "app/widgets/keypad/input_keyboard_widget.h"

#include "app/application/keyboard/keyboard_bloc.h"
#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/widgets/keypad/calculator_button_widget.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace brevane {

InputKeyboardWidget::InputKeyboardWidget(KeyboardBloc *bloc, bool moneyDisplay, QWidget *parent)
    : QWidget(parent), m_bloc(bloc), m_moneyDisplay(moneyDisplay)
{
    setObjectName(QStringLiteral("input_keyboard"));
    // The QPointer is tested at every tap, so a key pressed after the bloc is destroyed sends
    // nothing.
    auto add = [this](KeyboardEvent event) {
        if (m_bloc)
            m_bloc->add(std::move(event));
    };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(WindowHelper::adaptiveSize(8));

    m_display = NotoSansText::createBoldText(QString(),
                                             WindowHelper::adaptiveSizePro(moneyDisplay ? 35 : 30),
                                             {.textAlign = Qt::AlignHCenter});
    m_display->setParent(this);
    m_display->setObjectName(QStringLiteral("input_keyboard_value"));
    // The line keeps its height while empty, so the keys do not jump at the first key.
    m_display->setMinimumHeight(m_display->linePixelHeight());
    column->addWidget(m_display);

    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    // An empty label makes the button draw its backspace picture, and the object name then ends in
    // "blank".
    auto key = [this](const QString &label, std::function<void()> action) {
        auto *button = new CalculatorButtonWidget(label, 65, 65, std::move(action), this);
        button->setObjectName(QStringLiteral("inputKeyboard_") +
                              (label.isEmpty() ? QStringLiteral("blank") : label));
        return button;
    };
    for (int digit = 1; digit <= 9; ++digit) {
        const QString text = QString::number(digit);
        // Rows are counted up from the bottom: 5 gives row 2 - 4 / 3 = 1 and column 4 % 3 = 1, the
        // centre. Digits use columns 0 to 2, which leaves column 3 for the other keys.
        grid->addWidget(key(text,
                            [add, text] {
                                add(PressNumber{false, text});
                            }),
                        2 - (digit - 1) / 3, (digit - 1) % 3);
    }
    grid->addWidget(key(QString(), [add] { add(BackSpace{false}); }), 0, 3);
    grid->addWidget(key(QStringLiteral("C"), [add] { add(ClearValue{false}); }), 1, 3);
    grid->addWidget(key(QStringLiteral("0"),
                        [add] {
                            add(PressNumber{false, QStringLiteral("0")});
                        }),
                    2, 3);
    column->addLayout(grid);
    column->setAlignment(grid, Qt::AlignHCenter);

    if (m_bloc)
        connect(m_bloc, &BlocBase::stateChanged, this, &InputKeyboardWidget::refresh);
    // Fills the line from the bloc's present value, since the signal only reports later changes.
    refresh();
}

QString InputKeyboardWidget::displayedValue() const
{
    return m_display->text();
}

void InputKeyboardWidget::refresh()
{
    if (!m_bloc) {
        m_display->setText(QString());
        return;
    }
    const KeyboardValue &value = m_bloc->value();
    if (m_moneyDisplay) {
        m_display->setText(Pipe::currencyFormat(double(keyboardWholeNumber(value))));
        return;
    }
    // Text is measured as typed, so "0123" shows four stars with its leading zero counted, while a
    // number is measured by its written form, so 120 shows three. Empty text leaves the line
    // empty.
    const qsizetype length = holds_alternative<QString>(value)
                                 ? get<QString>(value).size()
                                 : QString::number(get<qint64>(value)).size();
    m_display->setText(QString(length, QLatin1Char('*')));
}

} // namespace brevane
