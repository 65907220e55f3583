#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QPainter;

namespace brevane {

// A block of text that wraps inside its width and shows at most a given number of lines. Text
// that does not fit either ends in an ellipsis or is cut off at the last line shown. Screens get
// their texts from NotoSansText; printed documents use it directly with their own styles.
class TextElement : public QWidget
{
    Q_OBJECT
public:
    enum class Overflow { Ellipsis, Clip };

    explicit TextElement(const QString &text = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    void setTextFont(const QFont &font);
    QFont textFont() const { return m_font; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    // Horizontal placement of the lines inside the element (Qt::AlignLeft, AlignRight,
    // AlignHCenter, AlignJustify).
    void setTextAlignment(Qt::Alignment alignment);
    Qt::Alignment textAlignment() const { return m_alignment; }
    // 0 shows every line.
    void setMaxLines(int lines);
    int maxLines() const { return m_maxLines; }
    void setOverflow(Overflow overflow);
    Overflow overflow() const { return m_overflow; }
    // Line height as a multiple of the font size; none (or 0) uses the font's own line height.
    void setLineHeight(std::optional<qreal> factor);
    std::optional<qreal> lineHeight() const { return m_lineHeight; }
    void setStrikeThrough(bool on);
    bool strikeThrough() const { return m_strikeThrough; }
    void setLetterSpacing(qreal spacing);

    // The colour the element is shown on, when it is one opaque colour all over (what its parents
    // paint under it): its face is then drawn once per look and size and kept. Invalid (as by
    // default) paints the text in place every time.
    void setGround(const QColor &ground);
    QColor ground() const { return m_ground; }

    // The lines drawn at the given width, after the line limit and the ellipsis.
    QStringList visibleLines(int width) const;
    QStringList visibleLines() const { return visibleLines(width()); }
    // Whether the text had to be shortened at the given width.
    bool isTruncated(int width) const;
    // Height of one line in pixels.
    int linePixelHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Laid
    {
        QStringList lines;
        bool truncated = false;
    };
    const Laid &layOut(int width) const;
    // Keeps `laid` as the one-line layout when the text fits on one line at `width`.
    void keepOneLine(int width, const Laid &laid) const;
    // The font as laid-out texts are shared under: spelled out once per font.
    const QString &fontKey() const;
    void changed();
    // Paints the lines with `font`, the element's font as the painter is to resolve it.
    void paintText(QPainter &painter, const QFont &font) const;

    // Laying out text is the costly part. Layouts ask for the same few widths over and over,
    // taking turns (a scroll area measures its content with and without its scroll bar, a row
    // at its natural and at its given width), so a handful of widths are kept, the most recent
    // first; any change of what is laid out forgets them all.
    static constexpr int kCachedWidths = 4;
    struct CachedLayout
    {
        int width = -1;
        Laid laid;
    };
    mutable std::array<CachedLayout, kCachedWidths> m_cached;
    // A text laid out on one line at some width stays on that one line at any wider width, so
    // the narrowest such width is kept with its layout and wider ones cost nothing; negative
    // until a width gave one line.
    mutable int m_oneLineFrom = -1;
    mutable Laid m_oneLine;
    // The width of the longest line when nothing wraps; negative until measured. The advance of
    // the whole text as measured for it serves to place a one-line text from the right or the
    // centre without measuring it again.
    mutable int m_naturalWidth = -1;
    mutable qreal m_textAdvance = -1;
    // Measuring the font is costly too, and layouts ask for the line height on every query;
    // negative until measured, forgotten with the layouts.
    mutable int m_linePixelHeight = -1;

    // fontKey(); empty until asked for, forgotten with a change of font.
    mutable QString m_fontKey;

    // What painted lines are shaped for (see paintEvent()).
    mutable QFont m_shapedFont;
    mutable int m_shapedDpi = -1;
    mutable Qt::LayoutDirection m_shapedDirection = Qt::LeftToRight;
    mutable QString m_shapedPrefix;

    QString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_maxLines = 0;
    Overflow m_overflow = Overflow::Clip;
    std::optional<qreal> m_lineHeight;
    bool m_strikeThrough = false;
    QColor m_ground;
    // The look its kept face is drawn under (see paintEvent()) and what it was spelled out for;
    // empty until painted on a ground, forgotten with any change of what is laid out.
    QString m_faceLook;
    QFont m_faceFont;
    QColor m_faceColor;
    Qt::Alignment m_faceAlignment;
    Qt::LayoutDirection m_faceDirection = Qt::LeftToRight;
    int m_faceDpi = -1;
};

// How much of `text` can show in `lines` lines of `width` pixels (0 lines: any number of them):
// a text far longer than what it is shown in (a name of millions of characters from a damaged or
// forged reply) is laid out, measured and drawn only that far. No glyph is narrower than a
// pixel, so lines of `width` pixels hold fewer characters than `width`; without a line limit, a
// text is taken up to kLongestLaidOut characters, more than any screen or printout shows. The
// cut never splits a surrogate pair.
constexpr qsizetype kLongestLaidOut = 20000;
qsizetype shownLength(const QString &text, int width, int lines);
// `text` as far as `lines` lines of `width` pixels can show it (shownLength()), ending in an
// ellipsis where it was cut: what a label measures, fits, elides and draws in place of a text
// that may be far longer than it can ever show.
QString shownText(const QString &text, int width, int lines = 1);

// QFont::key() of `font`, kept for the fonts last asked for: spelling a key out costs about as
// much as drawing a short line from its kept shape.
QString keyOfFont(const QFont &font);

// Draws `text` on one line in `area`, placed as QPainter::drawText(area, alignment, text) places
// it (and cut at the area when wider), from a shaped line kept for all callers as text elements
// keep theirs: shaping is most of what drawing a short text costs. For texts without line
// breaks, tabs or mnemonics.
void drawShapedText(QPainter &painter, const QRectF &area, Qt::Alignment alignment,
                    const QString &text);

} // namespace brevane
