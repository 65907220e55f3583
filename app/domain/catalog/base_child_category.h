#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace brevane {

// The colour and label rules shared by every cell of a catalog grid (products, option items and
// kitchen comments). A cell's colours arrive as texts of six hexadecimal digits; an empty (or
// absent) button colour draws a white button and an empty label colour the screens' text colour.
struct BaseChildCategory
{
    static QColor buttonColor(const std::optional<QString> &color);
    static QColor textColor(const QString &txtColor);
};

} // namespace brevane
