#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace brevane {

class KeyboardBloc;
class SoldOutBloc;
class TextElement;

// The row above the keypad: delete, toggle, minus and plus for the entry being edited (or the
// selected rows), the keypad's value, and the apply box that puts the value into the list.
class SoldOutActionGroup : public QWidget
{
    Q_OBJECT
public:
    SoldOutActionGroup(SoldOutBloc *soldOutBloc, KeyboardBloc *keyboardBloc,
                       QWidget *parent = nullptr);

    QString valueText() const;
    // "check.png" while an entry can be edited, "uncheck.png" otherwise.
    QString applyImage() const { return m_applyImage; }
    QAbstractButton *applyButton() const { return m_apply; }

private:
    void refreshValue();
    void refreshApply();

    QPointer<SoldOutBloc> m_soldOut;
    QPointer<KeyboardBloc> m_keyboard;
    TextElement *m_value = nullptr;
    QAbstractButton *m_apply = nullptr;
    QString m_applyImage;
};

} // namespace brevane
