/*
 * Turns colour texts into colours: getColorFromHex() parses, and hexColor(), which button() and
 * label() share, supplies the fallback.
 */
#include "app/core/hex_color.h"

#include "app/core/common_color.h"

namespace brevane {

std::optional<QRgb> HexColor::getColorFromHex(const QString &text)
{
    QString digits = text.toUpper();
    digits.remove(QLatin1Char('#'));
    // "#1e90ff" is "1E90FF" by now and becomes "FF1E90FF", fully opaque.
    if (digits.size() == 6)
        digits.prepend(QLatin1String("FF"));
    if (digits.size() != 8)
        return std::nullopt;
    // toUInt() alone would accept a "0X" prefix, reading "0XFF0000" as a colour with alpha 0.
    for (const QChar c : digits) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex)
            return std::nullopt;
    }
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QRgb(value);
}

QColor HexColor::button(const QString &text)
{
    return hexColor(text, QColor(Qt::white));
}

QColor HexColor::label(const QString &text)
{
    return hexColor(text, QColor::fromRgba(CommonColor::textColor));
}

QColor hexColor(const QString &text, const QColor &fallback)
{
    const auto rgba = HexColor::getColorFromHex(text);
    // fromRgba() keeps the alpha, which the QColor(QRgb) constructor ignores.
    return rgba ? QColor::fromRgba(*rgba) : fallback;
}

} // namespace brevane
