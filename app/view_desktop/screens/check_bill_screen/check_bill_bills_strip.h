#pragma once

#include <QPointer>
#include <QWidget>

namespace brevane {

class CheckBillBloc;

// The bills of a split order on the check-bill screen, side by side: each with its number, the
// number of its check, its total and whether it is still checked (waiting for its payment), paid
// here but not sent yet, or paid (the server has it); the bill being paid now is framed. Shown only
// when the screen settles more than one bill.
class CheckBillBillsStrip : public QWidget
{
    Q_OBJECT
public:
    explicit CheckBillBillsStrip(CheckBillBloc *bloc, QWidget *parent = nullptr);

    // What the tile of the bill at `index` says, its lines joined by "|"; "" when there is none.
    QString tileText(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The translation key of the bill's state: checked, taken here but not sent, or paid.
    QString billStatusKey(int index) const;

    QPointer<CheckBillBloc> m_bloc;
};

} // namespace brevane
