#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace brevane {

// A sample table tile of the table status colour legend.
struct TableExample
{
    QColor color;
    QString status;
    qint64 guest = 1;
    QString tableName;
    QString time;

    bool operator==(const TableExample &) const = default;
};

// The ten samples of the legend, one per table colour, in the legend's order.
QList<TableExample> getExampleData();

} // namespace brevane
