#pragma once

#include "app/core/json_support.h"

#include <QColor>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace brevane {

// A kitchen comment cell (a cooking instruction or another note), chosen for an order line or an
// option item, and laid out in the grid of a comment sub-category. Comments are told apart by
// their code alone.
struct Comment
{
    std::optional<QString> name;
    QString code;
    std::optional<qint64> row;
    std::optional<qint64> column;
    std::optional<QString> color;
    std::optional<QString> aboveShortName;
    std::optional<QString> belowShortName;
    QString txtColor;
    qint64 zIndex = 0;
    // False for the placeholders that fill the empty cells of a comment grid.
    bool display = true;

    static Comment fromJson(const Json &j);
    Json toJson() const;

    // The empty cell (row, column) of a comment grid.
    static Comment placeholder(qint64 row, qint64 column);

    QColor buttonColor() const;
    QColor textColor() const;
    // The first label line, followed by a blank and the second when there is one.
    QString displayName() const;

    bool operator==(const Comment &other) const;
};

size_t qHash(const Comment &r, size_t seed = 0);

} // namespace brevane
