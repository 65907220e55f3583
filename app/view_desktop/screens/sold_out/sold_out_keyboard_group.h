#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace brevane {

class AuthorizeWrapper;
class KeyboardBloc;
class SoldOutBloc;

// The keypad of the restock column (digits, backspace over a double-height 0) and the set
// button that sends the list. Keys act only while an entry can be edited.
class SoldOutKeyboardGroup : public QWidget
{
    Q_OBJECT
public:
    SoldOutKeyboardGroup(SoldOutBloc *soldOutBloc, KeyboardBloc *keyboardBloc,
                         QWidget *parent = nullptr);

    // "0" to "9", or "blank" for backspace.
    QAbstractButton *key(const QString &name) const;
    AuthorizeWrapper *setButton() const { return m_set; }

private:
    QPointer<SoldOutBloc> m_soldOut;
    QPointer<KeyboardBloc> m_keyboard;
    AuthorizeWrapper *m_set = nullptr;
};

} // namespace brevane
