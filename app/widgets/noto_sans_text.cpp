/*
 * Builds text elements in one font family and shrinks fonts to fit a width. The create methods
 * turn their options into calls on a new element and fit nothing themselves. Fitting goes through
 * fittedFont, which measures the text at falling sizes; refit applies the result to an element.
 * keepFitted repeats that at each resize through an event filter, while setFittedText does it once
 * for a new text.
 */
#include "app/widgets/noto_sans_text.h"

#include <QEvent>
#include <QFontMetricsF>

#include <cmath>

namespace brevane {

QFont NotoSansText::font(qreal size, int weight)
{
    QFont font(QString::fromLatin1(kFamily));
    // QFont takes only pixel sizes above 0, so a size of 0.3, which rounds to 0, becomes 1. The
    // weight is held to the range QFont accepts.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    return font;
}

QFont NotoSansText::fittedFont(const QString &text, qreal size, int weight, qreal width,
                               qreal leastScale)
{
    // Size 16 at scale 0.7 gives a least size of 11.2: the loop tries 16, 15, 14, 13, 12 and then
    // 11.2, which font() rounds to 11 pixels. The std::max below lands the last step exactly on
    // the least size, and that ends the loop.
    const qreal least = size * leastScale;
    QFont fitted = font(size, weight);
    // A text longer than the width could ever show is measured only that far: it is too wide
    // at any size all the same.
    const QString measured = shownText(text, int(std::ceil(std::max<qreal>(width, 0))), 1);
    for (qreal current = size;
         QFontMetricsF(fitted).horizontalAdvance(measured) > width && current > least;) {
        current = std::max(least, current - 1);
        fitted = font(current, weight);
    }
    return fitted;
}

namespace {

// Gives `element` the font of `size` and `weight` made as small as its text needs at its width.
void refit(TextElement *element, qreal size, int weight)
{
    // Fitting starts from the full size each time, not from the font in place, so the text grows
    // back when the element widens.
    const QFont font =
        NotoSansText::fittedFont(element->text(), size, weight, std::max(1, element->width()));
    if (font != element->textFont())
        element->setTextFont(font);
}

// Refits its element's font whenever the element is resized.
class NotoSansFitOnResize : public QObject
{
public:
    // As a child of the element, the filter is deleted with it, so m_element stays valid as long
    // as the filter can be called. The first fit is made here, without waiting for a resize.
    NotoSansFitOnResize(TextElement *element, qreal size, int weight)
        : QObject(element), m_element(element), m_size(size), m_weight(weight)
    {
        element->installEventFilter(this);
        refit(element, size, weight);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_element && event->type() == QEvent::Resize)
            refit(m_element, m_size, m_weight);
        // The resize is only observed: the base class returns false, so the element still handles
        // it.
        return QObject::eventFilter(watched, event);
    }

private:
    TextElement *m_element;
    qreal m_size;
    int m_weight;
};

} // namespace

// Meant to be called once per element, as each call adds another filter with its own size and
// weight.
void NotoSansText::keepFitted(TextElement *element, qreal size, int weight)
{
    if (element)
        new NotoSansFitOnResize(element, size, weight);
}

// Pass the same size and weight as to keepFitted, since its filter refits with its own values at
// the next resize.
void NotoSansText::setFittedText(TextElement *element, const QString &text, qreal size, int weight)
{
    if (!element)
        return;
    element->setText(text);
    refit(element, size, weight);
}

TextElement *NotoSansText::createNormalText(const QString &text, qreal size,
                                            const NormalTextOptions &options)
{
    auto *element = new TextElement(text);
    element->setTextFont(font(size, options.fontWeight));
    element->setColor(options.color.value_or(defaultColor()));
    element->setLetterSpacing(options.letterSpacing);
    element->setLineHeight(options.height);
    element->setStrikeThrough(options.isStrikeThrough.value_or(false));
    element->setMaxLines(options.maxLines);
    element->setOverflow(options.showFullText ? TextElement::Overflow::Clip
                                              : TextElement::Overflow::Ellipsis);
    element->setTextAlignment(options.textAlign);
    return element;
}

TextElement *NotoSansText::createBoldText(const QString &text, qreal size,
                                          const BoldTextOptions &options)
{
    auto *element = new TextElement(text);
    element->setTextFont(font(size, 700));
    element->setColor(options.color.value_or(defaultColor()));
    element->setLineHeight(options.height > 0 ? std::optional<qreal>(options.height)
                                              : std::nullopt);
    element->setStrikeThrough(options.isStrikeThrough.value_or(false));
    element->setMaxLines(options.maxLines);
    element->setOverflow(TextElement::Overflow::Ellipsis);
    element->setTextAlignment(options.textAlign);
    return element;
}

TextElement *NotoSansText::createItalicText(const QString &text, qreal size,
                                            const ItalicTextOptions &options)
{
    auto *element = new TextElement(text);
    // A given style replaces everything: the size and colour arguments are then ignored, and the
    // font is italic only if the style's font is.
    if (options.textStyle) {
        element->setTextFont(options.textStyle->font);
        element->setColor(options.textStyle->color);
    } else {
        QFont italic = font(size, 400);
        italic.setItalic(true);
        element->setTextFont(italic);
        element->setColor(options.color.value_or(defaultColor()));
    }
    element->setMaxLines(options.maxLines);
    element->setOverflow(TextElement::Overflow::Ellipsis);
    element->setTextAlignment(Qt::AlignLeft);
    return element;
}

} // namespace brevane
