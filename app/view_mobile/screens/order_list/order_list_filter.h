#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QDialog;

namespace brevane {
class OrderListFilterBloc;
}

namespace brevane::mobile::order_list {

// One chip of the status filter: the name shown, its fill and the status text it chooses.
struct ActorEntry
{
    QString name;
    QColor color;
    QString status;
};

// The sixteen chips of the status filter, in the order they are shown.
const QList<ActorEntry> &statusFilterChips();

// The choice a tap on the chip of `status` leaves, from the working copy `chosen`: a chosen
// status is taken out (every time it occurs); another is appended, after emptying the choice for
// "all" or taking "all" out of it for any other chip.
QStringList toggledStatuses(QStringList chosen, const QString &status);

// One chip: filled with its colour and its name as text; a chosen chip has a blue border and a
// small blue tick at its top right corner, the others a grey border.
class FilterChip : public QAbstractButton
{
    Q_OBJECT
public:
    FilterChip(ActorEntry entry, bool chosen, QWidget *parent = nullptr);
    const ActorEntry &entry() const { return m_entry; }
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width / 2; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ActorEntry m_entry;
    bool m_chosen;
};

// The order list's status filter dialog.
class OrderListFilter
{
public:
    // "Choose order status": the chips in a grid of three columns, each twice as wide as high,
    // then "Close". The chips show the working copy of the filter holder's choice (its default
    // list when nothing is chosen); a tap changes that copy and hands it to the holder whole,
    // whose state the chips then follow.
    static QDialog *showDialogList(OrderListFilterBloc *filter, QWidget *context);
};

} // namespace brevane::mobile::order_list
