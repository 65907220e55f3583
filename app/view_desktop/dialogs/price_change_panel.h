#pragma once

#include "app/application/keyboard/keyboard_bloc.h"

#include <QWidget>

namespace brevane {

class InputKeyboardWidget;

// The body of the price-change dialog: the prompt, the typed amount shown as money and a
// numeric keypad, over a keypad holder of its own that starts at "0" and takes at most 10 digits.
// It takes the keyboard when shown: digits, Backspace and Delete (as "C") act as its keys; Enter
// is left to the dialog, whose OK it presses.
class PriceChangePanel : public QWidget
{
    Q_OBJECT
public:
    explicit PriceChangePanel(QWidget *parent = nullptr);

    KeyboardBloc &keyboard() { return *m_keyboard; }
    // The typed digits ("" after a clear).
    QString valueText() const;
    QString displayedAmount() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    BlocPtr<KeyboardBloc> m_keyboard;
    InputKeyboardWidget *m_keypad;
};

} // namespace brevane
