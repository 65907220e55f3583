#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace brevane {

class ExpansionTile;

// One label and value row of the shift summaries: the title takes the width left over, the value
// sits right-aligned in a box 110 wide. An expandable row is the header of a tile that starts
// closed and opens to its children (to nothing when it has none).
class SummaryItem : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `children`.
    SummaryItem(QString title, QString value, bool isExpandable = false,
                QList<QWidget *> children = {}, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString value() const { return m_value; }
    bool isExpandable() const { return m_tile != nullptr; }
    // The tile of an expandable row, else null.
    ExpansionTile *tile() const { return m_tile; }

private:
    QString m_title;
    QString m_value;
    ExpansionTile *m_tile = nullptr;
};

} // namespace brevane
