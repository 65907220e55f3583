#include "app/ui_kit/text_element.h"

#include "app/ui_kit/face_picture.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace brevane {

namespace {

// Texts laid out at a width, and the natural widths of texts, kept for all elements: the same
// labels come back with every screen of their kind, each element made anew, and laying them out
// again is most of what showing them costs. Keyed by the font (fontKey()), what is laid out and
// how. Elements live on the application's thread only; the caches live as long as the process.
struct SharedLayout
{
    QStringList lines;
    bool truncated = false;
};
struct SharedNaturalWidth
{
    int width = 0;
    qreal advance = -1; // the whole text's advance for a one-line text, else negative
};
constexpr int kSharedLayouts = 2000;

QCache<QString, SharedLayout> &sharedLayouts()
{
    static auto *cache = new QCache<QString, SharedLayout>(kSharedLayouts);
    return *cache;
}

QCache<QString, SharedNaturalWidth> &sharedNaturalWidths()
{
    static auto *cache = new QCache<QString, SharedNaturalWidth>(kSharedLayouts);
    return *cache;
}

} // namespace

qsizetype shownLength(const QString &text, int width, int lines)
{
    qsizetype room = lines > 0 ? qsizetype(lines + 1) * (qsizetype(std::max(width, 1)) + 1)
                               : kLongestLaidOut;
    room = std::min(room, kLongestLaidOut);
    if (text.size() <= room)
        return text.size();
    if (text.at(room - 1).isHighSurrogate())
        --room;
    return room;
}

QString shownText(const QString &text, int width, int lines)
{
    const qsizetype length = shownLength(text, width, lines);
    return length < text.size() ? text.left(length) + QChar(0x2026) : text;
}

// A screen makes and draws its texts in a handful of fonts. Equal fonts have equal keys, and
// comparing two fonts costs a small part of spelling one out.
QString keyOfFont(const QFont &font)
{
    struct Kept
    {
        QFont font;
        QString key;
    };
    constexpr int kKeptKeys = 16;
    static auto *kept = new std::array<Kept, kKeptKeys>();
    static int next = 0;
    for (const Kept &entry : *kept) {
        if (!entry.key.isNull() && entry.font == font)
            return entry.key;
    }
    Kept &slot = (*kept)[next];
    next = (next + 1) % kKeptKeys;
    slot.font = font;
    slot.key = font.key();
    return slot.key;
}

TextElement::TextElement(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    m_font = font();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TextElement::setText(const QString &text)
{
    m_text = text;
    changed();
}

void TextElement::setTextFont(const QFont &font)
{
    m_font = font;
    m_fontKey.clear();
    changed();
}

void TextElement::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TextElement::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TextElement::setMaxLines(int lines)
{
    m_maxLines = std::max(0, lines);
    changed();
}

void TextElement::setOverflow(Overflow overflow)
{
    m_overflow = overflow;
    changed();
}

void TextElement::setLineHeight(std::optional<qreal> factor)
{
    if (factor && *factor <= 0)
        factor.reset();
    m_lineHeight = factor;
    changed();
}

void TextElement::setStrikeThrough(bool on)
{
    m_strikeThrough = on;
    m_font.setStrikeOut(on);
    m_fontKey.clear();
    changed();
}

void TextElement::setLetterSpacing(qreal spacing)
{
    m_font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    m_fontKey.clear();
    changed();
}

void TextElement::changed()
{
    for (CachedLayout &cached : m_cached)
        cached.width = -1;
    m_oneLineFrom = -1;
    m_oneLine = Laid{};
    m_naturalWidth = -1;
    m_textAdvance = -1;
    m_linePixelHeight = -1;
    m_faceLook.clear();
    updateGeometry();
    update();
}

const QString &TextElement::fontKey() const
{
    if (m_fontKey.isEmpty()) {
        m_fontKey = keyOfFont(m_font) + QLatin1Char('\x1f') +
                    m_font.families().join(QLatin1Char(',')) + QLatin1Char('\x1f') +
                    QString::number(int(m_font.hintingPreference())) +
                    QString::number(int(m_font.kerning()));
    }
    return m_fontKey;
}

int TextElement::linePixelHeight() const
{
    if (m_linePixelHeight >= 0)
        return m_linePixelHeight;
    if (m_lineHeight) {
        const qreal size =
            m_font.pixelSize() > 0 ? m_font.pixelSize() : QFontInfo(m_font).pixelSize();
        m_linePixelHeight = std::max(1, int(std::ceil(*m_lineHeight * size)));
    } else {
        m_linePixelHeight = int(std::ceil(QFontMetricsF(m_font).lineSpacing()));
    }
    return m_linePixelHeight;
}

const TextElement::Laid &TextElement::layOut(int width) const
{
    if (m_oneLineFrom >= 0 && width >= m_oneLineFrom)
        return m_oneLine;
    for (int i = 0; i < kCachedWidths; ++i) {
        if (m_cached[i].width != width)
            continue;
        // Moved to the front, so the widths in use push out the ones no longer asked for.
        std::rotate(m_cached.begin(), m_cached.begin() + i, m_cached.begin() + i + 1);
        return m_cached.front().laid;
    }
    std::rotate(m_cached.begin(), m_cached.end() - 1, m_cached.end());
    CachedLayout &slot = m_cached.front();
    slot.width = width;
    slot.laid = Laid{};
    Laid &laid = slot.laid;
    if (m_text.isEmpty())
        return laid;
    // Only what the lines shown can hold is laid out; a text cut here is shortened whatever
    // the lines say.
    const qsizetype length = shownLength(m_text, width, m_maxLines);
    const bool cut = length < m_text.size();
    const QString text = cut ? m_text.left(length) : m_text;
    const QString sharedKey = fontKey() + QLatin1Char('\x1f') + QString::number(width) +
                              QLatin1Char('/') + QString::number(m_maxLines) + QLatin1Char('/') +
                              QString::number(int(m_overflow)) + QLatin1Char('\x1f') + text;
    if (const SharedLayout *shared = sharedLayouts().object(sharedKey)) {
        laid.lines = shared->lines;
        laid.truncated = shared->truncated;
        keepOneLine(width, laid);
        return laid;
    }
    const qreal available = std::max(1, width);
    QTextLayout layout(text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> ranges;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(available);
        ranges.push_back({line.textStart(), line.textLength()});
    }
    layout.endLayout();

    const int shown =
        m_maxLines > 0 ? std::min<int>(m_maxLines, int(ranges.size())) : int(ranges.size());
    laid.truncated = cut || shown < ranges.size();
    for (int i = 0; i < shown; ++i) {
        QString line = text.mid(ranges[i].first, ranges[i].second);
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        laid.lines.push_back(line);
    }
    if (laid.truncated && m_overflow == Overflow::Ellipsis && !laid.lines.isEmpty()) {
        // The last line shown takes the rest of the text, shortened to end in an ellipsis (a
        // text cut before its end ends in one even where what is left of it would fit).
        QString rest = text.mid(ranges[shown - 1].first).simplified();
        if (cut)
            rest += QChar(0x2026);
        laid.lines.back() = QFontMetricsF(m_font).elidedText(rest, Qt::ElideRight, available);
    }
    sharedLayouts().insert(sharedKey, new SharedLayout{laid.lines, laid.truncated});
    keepOneLine(width, laid);
    return laid;
}

void TextElement::keepOneLine(int width, const Laid &laid) const
{
    // One line shown and nothing cut: the whole text fits on one line at this width.
    if (laid.lines.size() == 1 && !laid.truncated && (m_oneLineFrom < 0 || width < m_oneLineFrom)) {
        m_oneLineFrom = std::max(0, width);
        m_oneLine = laid;
    }
}

QStringList TextElement::visibleLines(int width) const
{
    return layOut(width).lines;
}

bool TextElement::isTruncated(int width) const
{
    return layOut(width).truncated;
}

QSize TextElement::sizeHint() const
{
    // The natural width: the longest line when nothing needs to wrap.
    if (m_naturalWidth < 0) {
        // A text too long for any width is measured as far as it could show.
        const qsizetype length = shownLength(m_text, 0, 0);
        const QString measured = m_text.left(length);
        const QString sharedKey =
            fontKey() + QLatin1Char(length < m_text.size() ? '\x1e' : '\x1f') + measured;
        if (const SharedNaturalWidth *shared = sharedNaturalWidths().object(sharedKey)) {
            m_naturalWidth = shared->width;
            m_textAdvance = shared->advance;
        } else {
            const QFontMetricsF metrics(m_font);
            qreal widest = 0;
            const QStringList lines = measured.split(QLatin1Char('\n'));
            for (const QString &line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            if (lines.size() == 1 && length == m_text.size())
                m_textAdvance = widest;
            m_naturalWidth = int(std::ceil(widest)) + 1;
            sharedNaturalWidths().insert(sharedKey,
                                         new SharedNaturalWidth{m_naturalWidth, m_textAdvance});
        }
    }
    return {m_naturalWidth, heightForWidth(m_naturalWidth)};
}

QSize TextElement::minimumSizeHint() const
{
    return {0, m_text.isEmpty() ? 0 : linePixelHeight()};
}

int TextElement::heightForWidth(int width) const
{
    return int(layOut(width).lines.size()) * linePixelHeight();
}

namespace {

// A line of text shaped as a painter draws it: the painter's font (resolved for its device),
// left to right, on one line that nothing wraps. Shaping is most of what drawing a short text
// costs and the same lines are painted again with every frame that shows them, so the shaped
// lines are kept, the most recently drawn ones, for all elements alike.
// The key of the font, resolution and direction lines are shaped for.
QString shapedKeyPrefix(const QFont &font, QPaintDevice *device, Qt::LayoutDirection direction)
{
    const int dpi = device ? device->logicalDpiY() : 0;
    return keyOfFont(font) + QLatin1Char('\x1f') + QString::number(dpi) + QLatin1Char('\x1f') +
           QString::number(int(direction)) + QLatin1Char('\x1f');
}

// `prefix` is shapedKeyPrefix() of the other three arguments.
const QTextLayout &shapedTextLine(const QString &line, const QString &prefix, const QFont &font,
                                  QPaintDevice *device, Qt::LayoutDirection direction)
{
    // Widgets paint on the application's thread only. The cache lives as long as the process:
    // shaped text freed after the application object is gone would release fonts whose engines
    // are gone with it.
    constexpr int kShapedLines = 2000;
    static auto *cache = new QCache<QString, QTextLayout>(kShapedLines);
    QCache<QString, QTextLayout> &shaped = *cache;
    const QString key = prefix + line;
    if (const QTextLayout *found = shaped.object(key))
        return *found;
    auto *layout = new QTextLayout(line, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    layout->createLine().setNumColumns(int(line.size()));
    layout->endLayout();
    shaped.insert(key, layout);
    return *layout;
}

} // namespace

void drawShapedText(QPainter &painter, const QRectF &area, Qt::Alignment alignment,
                    const QString &whole)
{
    if (whole.isEmpty())
        return;
    // No glyph is narrower than a pixel: characters beyond as many as the area has pixels are
    // never seen, and are not shaped (a text of millions of them would stall every frame).
    const qsizetype room = shownLength(whole, int(std::ceil(area.width())), 1);
    const QString text = room < whole.size() ? whole.left(room) : whole;
    const QTextLayout &shaped = shapedTextLine(
        text, shapedKeyPrefix(painter.font(), painter.device(), painter.layoutDirection()),
        painter.font(), painter.device(), painter.layoutDirection());
    const QTextLine line = shaped.lineAt(0);
    // As QPainter::drawText places one line: by the line's advance and its ascent and descent
    // as they are (the line's height is rounded up).
    const qreal advance = line.horizontalAdvance();
    const qreal height = line.ascent() + line.descent();
    qreal x = 0;
    if (alignment & Qt::AlignRight)
        x = area.width() - advance;
    else if (alignment & Qt::AlignHCenter)
        x = (area.width() - advance) / 2;
    qreal y = 0;
    if (alignment & Qt::AlignBottom)
        y = area.height() - height;
    else if (alignment & Qt::AlignVCenter)
        y = (area.height() - height) / 2;
    const bool cut = x < 0 || y < 0 || advance > area.width() || height > area.height();
    if (cut) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
    }
    shaped.draw(&painter, QPointF(area.x() + x, area.y() + y));
    if (cut)
        painter.restore();
}

void TextElement::setGround(const QColor &ground)
{
    m_ground = ground;
    update();
}

void TextElement::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_ground.isValid() || m_ground.alpha() != 255) {
        paintText(painter, m_font);
        return;
    }
    // Drawing the glyphs is most of what painting a text costs, and a text is painted with every
    // frame that shows it and again on the next screen of its kind: on the colour it is shown on,
    // it is drawn once per look and size and kept, the same to the pixel as drawn in place.
    const QChar sep(0x1f);
    const QFont shown = m_font.resolve(font());
    // The look is spelled out once for what the element shows; it is painted with every frame.
    if (m_faceLook.isEmpty() || m_faceFont != shown || m_faceColor != m_color ||
        m_faceAlignment != m_alignment || m_faceDirection != layoutDirection() ||
        m_faceDpi != logicalDpiY()) {
        m_faceFont = shown;
        m_faceColor = m_color;
        m_faceAlignment = m_alignment;
        m_faceDirection = layoutDirection();
        m_faceDpi = logicalDpiY();
        m_faceLook = QStringLiteral("text") + sep + fontKey() + sep + keyOfFont(shown) + sep +
                     QString::number(m_color.rgba()) + sep + QString::number(int(m_alignment)) +
                     sep + QString::number(m_maxLines) + sep +
                     QString::number(int(m_overflow)) + sep +
                     QString::number(m_lineHeight.value_or(0)) + sep +
                     QString::number(int(m_faceDirection)) + sep + QString::number(m_faceDpi) +
                     sep + m_text;
    }
    const QString &look = m_faceLook;
    painter.drawPixmap(0, 0,
                       cachedFacePicture(*this, look, m_ground, [this, &shown](QPainter &face) {
                           // As a painter on the element starts: its direction, and the font
                           // resolved against the element's own.
                           face.setLayoutDirection(layoutDirection());
                           paintText(face, shown);
                       }));
}

void TextElement::paintText(QPainter &painter, const QFont &font) const
{
    painter.setFont(font);
    painter.setPen(m_color);
    const Laid &laid = layOut(width());
    const int lineHeight = linePixelHeight();
    const QFontMetricsF metrics(m_font);
    // Centre the glyphs vertically inside a line height that differs from the font's own.
    const qreal baselineOffset = (lineHeight - metrics.height()) / 2 + metrics.ascent();
    Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    // Spelling out the font's key is a good part of drawing a short line: it is kept for the font,
    // resolution and direction last painted with.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    if (m_shapedPrefix.isEmpty() || m_shapedDpi != dpi ||
        m_shapedDirection != painter.layoutDirection() || m_shapedFont != painter.font()) {
        m_shapedFont = painter.font();
        m_shapedDpi = dpi;
        m_shapedDirection = painter.layoutDirection();
        m_shapedPrefix =
            shapedKeyPrefix(painter.font(), painter.device(), painter.layoutDirection());
    }
    for (int i = 0; i < laid.lines.size(); ++i) {
        const QString &line = laid.lines[i];
        if (line.isEmpty())
            continue;
        // Only a line placed from the right or the centre needs its width measured.
        qreal x = 0;
        if (horizontal & (Qt::AlignRight | Qt::AlignHCenter)) {
            const qreal advance =
                m_textAdvance >= 0 && line.size() == m_text.size() && line == m_text
                    ? m_textAdvance
                    : metrics.horizontalAdvance(line);
            x = horizontal & Qt::AlignRight ? width() - advance : (width() - advance) / 2;
        }
        const QTextLayout &shaped = shapedTextLine(line, m_shapedPrefix, painter.font(),
                                                   painter.device(), painter.layoutDirection());
        // The layout puts its line's baseline its ascent below the point it is drawn at.
        shaped.draw(&painter, QPointF(std::max<qreal>(x, 0),
                                      i * lineHeight + baselineOffset - shaped.lineAt(0).ascent()));
    }
}

} // namespace brevane
