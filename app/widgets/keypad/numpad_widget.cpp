/*
 * Turns clicks on twelve child keys and presses on a physical keyboard into one stream of values
 * for a single callback. The constructor makes the keys, and layOutKeys() sizes and places them by
 * hand, then and on each resize. Layout and heightForWidth() both take the key size from
 * keySizeFor(), so the height asked for fits the keys drawn.
 */
#include "app/widgets/keypad/numpad_widget.h"

#include "app/widgets/keypad/numpad_button_widget.h"

#include <QKeyEvent>

#include <cmath>

namespace brevane {

NumpadWidget::NumpadWidget(std::function<void(NumpadInput)> onPressed, double keySize,
                           double fontSize, QWidget *parent)
    : QWidget(parent), m_onPressed(std::move(onPressed)), m_keySize(keySize), m_current(keySize)
{
    setObjectName(QStringLiteral("numpad"));
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // Copied into each key's handler, because this local is gone by the time a key is clicked.
    auto report = [this](NumpadInput input) {
        if (m_onPressed)
            m_onPressed(input);
    };
    for (int digit = 0; digit <= 9; ++digit) {
        auto *key = new NumpadButtonWidget(
            QString::number(digit), keySize, 1, fontSize, [report, digit] { report(digit); }, this);
        key->setObjectName(QStringLiteral("numpad_") + QString::number(digit));
        m_digits.append(key);
    }
    m_back = new NumpadButtonWidget(
        QString(), keySize, 1, fontSize, [report] { report(NumpadCommand::Back); }, this);
    m_back->setObjectName(QStringLiteral("numpad_back"));
    m_go = new NumpadButtonWidget(
        QStringLiteral("GO"), keySize, 1, fontSize, [report] { report(NumpadCommand::Enter); },
        this);
    m_go->setObjectName(QStringLiteral("numpad_go"));
    layOutKeys();
}

double NumpadWidget::keySizeFor(int width) const
{
    // With keys of 100 pixels, a width of 300 gives 75, and a width of 400 or more gives 100.
    return width < 4 * m_keySize ? width / 4.0 : m_keySize;
}

NumpadButtonWidget *NumpadWidget::key(const QString &label) const
{
    if (label == QLatin1String("GO"))
        return m_go;
    if (label.isEmpty())
        return m_back;
    bool ok = false;
    const int digit = label.toInt(&ok);
    return ok && digit >= 0 && digit <= 9 ? m_digits[digit] : nullptr;
}

QSize NumpadWidget::sizeHint() const
{
    return QSize(int(std::lround(4 * m_keySize)), int(std::lround(3 * m_keySize)));
}

QSize NumpadWidget::minimumSizeHint() const
{
    // Room for four by three keys of 10 pixels, so a layout may shrink the pad far below its
    // preferred size.
    return QSize(40, 30);
}

int NumpadWidget::heightForWidth(int width) const
{
    return int(std::lround(3 * keySizeFor(width)));
}

void NumpadWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutKeys();
}

void NumpadWidget::layOutKeys()
{
    // Before the widget has been given a size, width() is only Qt's default, so the preferred four
    // key widths stand in for it.
    m_current = keySizeFor(
        width() > 0 && testAttribute(Qt::WA_Resized) ? width() : int(std::lround(4 * m_keySize)));
    const double k = m_current;
    // Positions are rounded from the exact product, so rounding errors do not add up: at k = 33.3
    // the columns start at 0, 33, 67 and 100.
    auto place = [k](NumpadButtonWidget *key, double column, double row) {
        key->setKeySize(k);
        key->move(int(std::lround(column * k)), int(std::lround(row * k)));
    };
    // The square is built from the bottom row up: 1 2 3 at the bottom, 7 8 9 on top.
    for (int digit = 1; digit <= 9; ++digit)
        place(m_digits[digit], (digit - 1) % 3, 2 - (digit - 1) / 3);
    // The command column closes the square on its right; extra width stays free on the right.
    place(m_back, 3, 0);
    place(m_go, 3, 1);
    place(m_digits[0], 3, 2);
}

void NumpadWidget::keyPressEvent(QKeyEvent *event)
{
    // Without a callback the press goes to the base class, which leaves it for the parent widget.
    if (!m_onPressed) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        m_onPressed(int(key - Qt::Key_0));
    } else if (key == Qt::Key_Backspace) {
        m_onPressed(NumpadCommand::Back);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Key_Return is the main Enter key, Key_Enter the one on the numeric keypad.
        m_onPressed(NumpadCommand::Enter);
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace brevane
