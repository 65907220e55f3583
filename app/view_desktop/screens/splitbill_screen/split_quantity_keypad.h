#pragma once

#include <QPointer>
#include <QWidget>

namespace brevane {

class KeyboardBloc;
class TextElement;

// The quantity keypad of the split-bill screen: the caption with the value being typed (empty at
// 0) above digits 7 8 9 / 4 5 6 / 1 2 3 and a column of backspace over a double-height 0. The
// value keeps at most the keypad holder's number of digits.
class SplitQuantityKeypad : public QWidget
{
    Q_OBJECT
public:
    // `keyboard` must outlive the keypad.
    explicit SplitQuantityKeypad(KeyboardBloc &keyboard, QWidget *parent = nullptr);

    // The value as shown: "" at 0.
    QString valueText() const;

private:
    void refresh();

    QPointer<KeyboardBloc> m_keyboard;
    TextElement *m_value = nullptr;
};

} // namespace brevane
