#pragma once

#include "app/core/record_fields.h"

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

// The first keys of both kinds of sub-category; the name, rows and columns are compared.
inline constexpr auto kBaseSubCategoryFields = record::fields(
    record::field(&BaseSubCategory::name, "class_name", record::Compared | record::NullIsEmpty),
    record::field(&BaseSubCategory::totalRows, "total_rows", record::Required | record::Compared),
    record::field(&BaseSubCategory::totalColumns, "total_columns",
                  record::Required | record::Compared),
    record::field(&BaseSubCategory::color, "color"),
    record::field(&BaseSubCategory::txtColor, "text_color"));

} // namespace brevane
