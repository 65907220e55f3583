#pragma once

#include <QPointer>
#include <QWidget>

namespace brevane {

class CheckBillBloc;
class KeyboardBloc;

// The cash panel of the check-bill screen: the denomination mode toggle, the denominations
// (a count to select, a name to add), the buttons that clear, lower and raise the selected
// count, the cash received with its clear button, and the keypad. Every control is one event of
// the check-bill holder or of the keypad holder; the keypad's results reach the holder through
// the centre, which outlives this panel.
class CheckBillCashPanel : public QWidget
{
    Q_OBJECT
public:
    CheckBillCashPanel(CheckBillBloc *bloc, KeyboardBloc *keyboardBloc, QWidget *parent = nullptr);

private:
    QWidget *buildDenominations();
    QWidget *buildBottom();

    QPointer<CheckBillBloc> m_bloc;
    QPointer<KeyboardBloc> m_keyboardBloc;
};

} // namespace brevane
