#pragma once

#include "app/core/common_color.h"
#include "app/ui_kit/text_element.h"

#include <QColor>
#include <QFont>

#include <optional>

namespace brevane {

// Named arguments of NotoSansText::createNormalText.
struct NormalTextOptions
{
    std::optional<QColor> color{};
    int fontWeight = 400;
    std::optional<qreal> height{}; // line height as a multiple of the size
    std::optional<bool> isStrikeThrough{};
    qreal letterSpacing = 0;
    int maxLines = 1;
    bool showFullText = false; // true: cut off without an ellipsis
    Qt::Alignment textAlign = Qt::AlignLeft;
};

// Named arguments of NotoSansText::createBoldText.
struct BoldTextOptions
{
    std::optional<QColor> color{};
    qreal height = 0; // 0: the font's own line height
    std::optional<bool> isStrikeThrough{};
    int maxLines = 1;
    Qt::Alignment textAlign = Qt::AlignLeft;
};

// A whole text style that replaces the italic text's own.
struct TextStyle
{
    QFont font{};
    QColor color = QColor(CommonColor::textColor);
};

// Named arguments of NotoSansText::createItalicText.
struct ItalicTextOptions
{
    std::optional<QColor> color{};
    int maxLines = 1;
    std::optional<TextStyle> textStyle{};
};

// The one place where screens make their texts: one font family ("Noto Sans"), one default
// colour (CommonColor::textColor), one weight scheme and one overflow rule. Sizes are logical
// pixels, already scaled by the caller. Each operation returns a new element for the caller to
// place (and own).
class NotoSansText
{
public:
    static constexpr const char *kFamily = "Noto Sans";
    static QColor defaultColor() { return QColor(CommonColor::textColor); }

    static TextElement *createNormalText(const QString &text, qreal size,
                                         const NormalTextOptions &options = {});
    static TextElement *createBoldText(const QString &text, qreal size,
                                       const BoldTextOptions &options = {});
    static TextElement *createItalicText(const QString &text, qreal size,
                                         const ItalicTextOptions &options = {});

    // The family at a size in logical pixels and a CSS-like weight (100-900).
    static QFont font(qreal size, int weight = 400);
    // The family at `size`, made smaller a pixel at a time (down to `leastScale` of it) until
    // `text` fits in `width`. A text still too wide at the least size is the caller's to elide.
    static QFont fittedFont(const QString &text, qreal size, int weight, qreal width,
                            qreal leastScale = kLeastFittedScale);
    static constexpr qreal kLeastFittedScale = 0.7;
    // Keeps `element`'s text whole as its width changes: at each resize its font (of `size` and
    // `weight`) is made as small as it needs, down to the least scale, before the ellipsis.
    static void keepFitted(TextElement *element, qreal size, int weight);
    // Shows `text` in `element` with the font (of `size` and `weight`) made as small as the text
    // needs at the element's present width, down to the least scale: for a text that changes in
    // an element kept fitted, whose width stays.
    static void setFittedText(TextElement *element, const QString &text, qreal size, int weight);
};

} // namespace brevane
