#pragma once

#include <QPointer>
#include <QWidget>

namespace brevane {

class KeyboardBloc;
class TextElement;

// The keypad of the staff password and price-change dialogs: the typed value over digits in
// rows 7 8 9 / 4 5 6 / 1 2 3 and a column of backspace, "C" and 0. Keys type text, so a
// password keeps its leading zeros. With `moneyDisplay` the value shows as an amount;
// without it every character shows as "*", so a password never appears on screen.
class InputKeyboardWidget : public QWidget
{
    Q_OBJECT
public:
    // `bloc` is the dialog's keypad holder and must outlive the keypad.
    InputKeyboardWidget(KeyboardBloc *bloc, bool moneyDisplay, QWidget *parent = nullptr);

    QString displayedValue() const;

private:
    void refresh();

    QPointer<KeyboardBloc> m_bloc;
    bool m_moneyDisplay;
    TextElement *m_display = nullptr;
};

} // namespace brevane
