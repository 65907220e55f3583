#pragma once

#include "app/core/shared_enums.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <variant>

namespace brevane {

class NumpadButtonWidget;

// What a PIN pad key reports: a digit 0..9 or a command.
using NumpadInput = std::variant<int, NumpadCommand>;

// The staff PIN pad of the desktop sign-in form. Digits 7 8 9 / 4 5 6 / 1 2 3 fill a square on
// the left; a column on the right holds backspace, "GO" and "0". Keys are `keySize` pixels
// (100), or a quarter of the width when the pad gets less than four keys of width, so the pad
// always stays four keys wide and three keys high. The pad only reports each key; it keeps no
// value. With the keyboard focus it also takes the digits, Backspace and Enter of a physical
// keyboard.
class NumpadWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NumpadWidget(std::function<void(NumpadInput)> onPressed, double keySize = 100,
                          double fontSize = 32, QWidget *parent = nullptr);

    // The side of one key at a given width of the pad.
    double keySizeFor(int width) const;
    double currentKeySize() const { return m_current; }
    NumpadButtonWidget *key(const QString &label) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layOutKeys();

    std::function<void(NumpadInput)> m_onPressed;
    double m_keySize;
    double m_current;
    QList<NumpadButtonWidget *> m_digits; // index = digit
    NumpadButtonWidget *m_back = nullptr;
    NumpadButtonWidget *m_go = nullptr;
};

} // namespace brevane
