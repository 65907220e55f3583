/*
 * Turns a fractional key size and height factor into the whole-pixel size KeyButton takes, at
 * construction and on each later size change.
 */
#include "app/widgets/keypad/numpad_button_widget.h"

#include "app/widgets/noto_sans_text.h"

#include <cmath>

namespace brevane {

namespace {

QSize keyPixels(double keySize, double heightFactor)
{
    // Each side is rounded on its own: 33.5 with factor 1 gives 34 by 34, where truncation would
    // give 33.
    return QSize(int(std::lround(keySize)), int(std::lround(keySize * heightFactor)));
}

} // namespace

NumpadButtonWidget::NumpadButtonWidget(const QString &label, double keySize, double heightFactor,
                                       double fontSize, std::function<void()> onPressed,
                                       QWidget *parent)
    : KeyButton(label, QStringLiteral(":/images/backspace.png"), keyPixels(keySize, heightFactor),
                std::move(onPressed), parent),
      m_keySize(keySize), m_heightFactor(heightFactor)
{
    Look look;
    look.disabled = Qt::white;
    look.font = NotoSansText::font(fontSize, 700);
    setLook(look);
}

void NumpadButtonWidget::setKeySize(double keySize)
{
    // The unrounded size is kept, so keySize() returns exactly what the pad asked for.
    m_keySize = keySize;
    KeyButton::setKeySize(keyPixels(keySize, m_heightFactor));
}

} // namespace brevane
