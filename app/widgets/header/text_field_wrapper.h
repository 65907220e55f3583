#pragma once

#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace brevane {

// Keeps the right Shift key away from a text field: some barcode scanners and keyboards of the
// terminals send it on their own, and the settings' inputs must not react to it. Every other key
// reaches the field as usual. The wrapper itself never takes the focus.
class TextFieldWrapper : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `textField`.
    explicit TextFieldWrapper(QWidget *textField, QWidget *parent = nullptr);

    QWidget *textField() const { return m_textField; }

    // Whether a key event comes from the right Shift key (USB HID usage 0x700E5).
    static bool isRightShift(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_textField;
};

} // namespace brevane
