#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace brevane {

class KeyboardBloc;
class KeyButton;
class TextElement;

// The money keypad of the payment panels and value-entry dialogs: the typed amount over a key
// block of quick fill, "x 1000" and clear, the digits, backspace and 0. Keys act on the owner's
// keypad holder; the apply button only runs `onApply`, because the owner decides whether
// applying means ApplyValue or reading the value and closing its dialog.
class KeyboardActionWidget : public QWidget
{
    Q_OBJECT
public:
    // `bloc` is the owner's keypad holder and must outlive the keypad. Without `onQuickFill` the
    // quick-fill key is disabled. The alignments place the display and the key block inside the
    // space the keypad gets (vertically and horizontally).
    KeyboardActionWidget(KeyboardBloc *bloc, std::function<void()> onQuickFill,
                         std::function<void()> onApply, int decimalDigits = 0,
                         Qt::Alignment mainAxisAlignment = Qt::AlignTop,
                         Qt::Alignment crossAxisAlignment = Qt::AlignHCenter,
                         QWidget *parent = nullptr);

    // The amount shown now.
    QString displayedValue() const;

protected:
    // A keyboard works the pad as its keys do: digits, Backspace, Delete (clear) and Enter
    // (apply).
    void keyPressEvent(QKeyEvent *event) override;
    // A pad that appears takes the keyboard unless a text field has it or a dialog lies above.
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void takeKeyboardIfFree();

    QPointer<KeyboardBloc> m_bloc;
    int m_decimalDigits;
    std::function<void()> m_onApply;
    TextElement *m_display = nullptr;
};

} // namespace brevane
