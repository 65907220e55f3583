#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace brevane {

class KeyboardBloc;
class TextElement;

// The guest-count keypad of the guest dialogs: digits, backspace over a double-height 0, and
// the count typed so far. The limit of digits is the keypad holder's.
class CustomCalculatorSizeOfGuest : public QWidget
{
    Q_OBJECT
public:
    // `bloc` is the dialog's keypad holder and must outlive the keypad.
    explicit CustomCalculatorSizeOfGuest(KeyboardBloc *bloc, QWidget *parent = nullptr);

    // The count shown now; the dialog reads it when it closes.
    qint64 numberOfGuest() const { return m_numberOfGuest; }
    QString displayedValue() const;
    // What Return or Enter typed on the focused pad does (nothing when unset).
    void setOnEnter(std::function<void()> onEnter) { m_onEnter = std::move(onEnter); }

protected:
    // Digits and backspace typed on a keyboard count as the keys, once the pad has the focus.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();

    QPointer<KeyboardBloc> m_bloc;
    qint64 m_numberOfGuest = 0;
    TextElement *m_display = nullptr;
    std::function<void()> m_onEnter;
};

} // namespace brevane
