#pragma once

#include <QColor>
#include <QString>

namespace brevane {

// The common part of the top level of a catalog (product, comment and recommendation
// categories): its name, the size of its own grid, whether it is shown opened, and its colours.
struct BaseCategory
{
    QString name;
    qint64 totalRows = 0;
    qint64 totalColumns = 0;
    bool isExpanded = false;
    QString color;
    QString txtColor;
    qint64 zIndex = 0;

    // White for an empty colour, else the colour's text.
    QColor buttonColor() const;
    // The screens' text colour for an empty label colour, else the label colour's text.
    QColor textColor() const;
};

} // namespace brevane
