#include "app/widgets/header/text_field_wrapper.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace brevane {

namespace {

// How the platforms name the right Shift key: the X11 key symbol Shift_R, the Windows virtual
// key VK_RSHIFT, and the Windows scan code of the right Shift key.
constexpr quint32 kX11ShiftR = 0xFFE2;
constexpr quint32 kWindowsVkRShift = 0xA1;
constexpr quint32 kWindowsRightShiftScanCode = 0x36;

} // namespace

TextFieldWrapper::TextFieldWrapper(QWidget *textField, QWidget *parent)
    : QWidget(parent), m_textField(textField)
{
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_textField) {
        layout->addWidget(m_textField);
        m_textField->installEventFilter(this);
        setFocusProxy(m_textField);
    }
}

bool TextFieldWrapper::isRightShift(const QKeyEvent &event)
{
    if (event.key() != Qt::Key_Shift)
        return false;
#ifdef Q_OS_WIN
    return event.nativeVirtualKey() == kWindowsVkRShift ||
           event.nativeScanCode() == kWindowsRightShiftScanCode;
#else
    Q_UNUSED(kWindowsVkRShift);
    Q_UNUSED(kWindowsRightShiftScanCode);
    return event.nativeVirtualKey() == kX11ShiftR;
#endif
}

bool TextFieldWrapper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textField &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
         event->type() == QEvent::ShortcutOverride) &&
        isRightShift(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brevane
