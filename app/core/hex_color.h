#pragma once

#include <QColor>
#include <QRgb>
#include <QString>

#include <optional>

namespace brevane {

// Colours from the colour texts of the server's records and of the colour tables: six hex digits
// RRGGBB (alpha FF) or eight digits AARRGGBB, letters in either case, with or without "#".
class HexColor
{
public:
    // The 32-bit ARGB value of `text`: upper-cased, every "#" removed, "FF" put in front when six
    // characters remain. None when what remains is not six or eight hex digits.
    static std::optional<QRgb> getColorFromHex(const QString &text);

    // A button colour: white when the text is empty or not a colour.
    static QColor button(const QString &text);
    // A label colour: CommonColor::textColor when the text is empty or not a colour.
    static QColor label(const QString &text);
};

// The colour of `text`, or `fallback` when it is empty or not a colour. A bad colour text from
// the server never stops a screen from being built.
QColor hexColor(const QString &text, const QColor &fallback);

} // namespace brevane
