/*
 * Sends key presses to a line edit held by a TextFieldWrapper and counts those that get through:
 * the right Shift is stopped, while the left Shift and letters arrive.
 */
#include "app/widgets/header/text_field_wrapper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// Counts the key events that reach the field.
class CountingField : public QLineEdit
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keys;
        QLineEdit::keyPressEvent(event);
    }
};

// Both Shift keys are Qt::Key_Shift to Qt, so only the native codes can tell them apart. Those
// differ by platform, hence the two sets.
QKeyEvent shiftEvent(bool right)
{
#ifdef Q_OS_WIN
    const quint32 virtualKey = right ? 0xA1 : 0xA0;
    const quint32 scanCode = right ? 0x36 : 0x2A;
#else
    const quint32 virtualKey = right ? 0xFFE2 : 0xFFE1;
    const quint32 scanCode = right ? 62 : 50;
#endif
    return QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, scanCode, virtualKey, 0);
}

TEST(TextFieldWrapper, StopsOnlyTheRightShiftKey)
{
    auto *field = new CountingField;
    TextFieldWrapper wrapper(field);

    QKeyEvent right = shiftEvent(true);
    // sendEvent delivers before it returns, so the count can be read straight away.
    QApplication::sendEvent(field, &right);
    EXPECT_EQ(field->keys, 0);

    QKeyEvent left = shiftEvent(false);
    QApplication::sendEvent(field, &left);
    EXPECT_EQ(field->keys, 1);

    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(field, &letter);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(wrapper.focusPolicy(), Qt::NoFocus);
}

} // namespace
