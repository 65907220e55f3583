#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace brevane {

// The common part of a sub-category (of products or of comments): its name, the size of its grid
// of cells and its colours.
struct BaseSubCategory
{
    std::optional<QString> name;
    qint64 totalRows = 0;
    qint64 totalColumns = 0;
    QString color;
    QString txtColor;
    qint64 zIndex = 0;

    // White for an empty colour, else the colour's text.
    QColor buttonColor() const;
    // The screens' text colour for an empty label colour, else the label colour's text.
    QColor textColor() const;
};

} // namespace brevane
