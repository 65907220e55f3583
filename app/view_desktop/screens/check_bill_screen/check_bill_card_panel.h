#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace brevane {

class CheckBillBloc;
class KeyboardBloc;

// The credit panel ("Credit") or the e-money panel ("EMoney") of the check-bill screen: the
// methods of the type as tiles (amber while applied), the applied ones with their amounts, and
// the keypad that corrects the amount of the row tapped. Every control is one event of the
// check-bill holder or of the keypad holder; the keypad's apply reaches the holder through the
// centre.
class CheckBillCardPanel : public QWidget
{
    Q_OBJECT
public:
    CheckBillCardPanel(CheckBillBloc *bloc, KeyboardBloc *keyboardBloc, QString type,
                       QWidget *parent = nullptr);

private:
    QWidget *buildTiles();
    QWidget *buildInformation();

    QPointer<CheckBillBloc> m_bloc;
    QPointer<KeyboardBloc> m_keyboardBloc;
    QString m_type;
};

} // namespace brevane
