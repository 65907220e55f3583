/*
 * Checks how a text element breaks, cuts, measures and styles its text. The tests ask for the
 * visible lines, the truncation, the height at a width and the natural width, and compare these
 * with one another or with a second element. Since layouts are kept between calls and shared
 * between elements, the later tests change an element, ask it for many widths in turn, or set it
 * beside a differing one, to show that no stale or foreign layout is returned. The last test
 * bounds the work done for enormous texts.
 */
#include "app/printing/document_renderer.h"
#include "app/widgets/noto_sans_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace brevane;

namespace {

// The words are parted by single spaces, so wrapped lines joined with a space can be compared with
// the whole text.
const QString kLong = QStringLiteral(
    "Grilled salmon with lemon butter, seasonal vegetables and a side of garlic rice");
constexpr QChar kEllipsis(0x2026);

} // namespace

TEST(NotoSansText, LongTextInANarrowBoxIsOneLineWithAnEllipsis)
{
    // Without options the text gets one line and an ellipsis; the tests below change one or both
    // of these.
    std::unique_ptr<TextElement> text(NotoSansText::createNormalText(kLong, 16));
    const QStringList lines = text->visibleLines(120);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().endsWith(kEllipsis)) << lines.front().toStdString();
    EXPECT_EQ(text->heightForWidth(120), text->linePixelHeight());
    // The cut affects what is shown, while the stored text stays whole.
    EXPECT_EQ(text->text(), kLong);
}

TEST(NotoSansText, FullTextIsCutWithoutEllipsisOrWrappedWhenMoreLinesAreAllowed)
{
    // Showing the full text does not lift the limit of one line: it drops the ellipsis, so what is
    // left must be a plain beginning of the text.
    std::unique_ptr<TextElement> cut(
        NotoSansText::createNormalText(kLong, 16, {.showFullText = true}));
    const QStringList one = cut->visibleLines(120);
    ASSERT_EQ(one.size(), 1);
    EXPECT_FALSE(one.front().contains(kEllipsis));
    EXPECT_TRUE(kLong.startsWith(one.front()));

    std::unique_ptr<TextElement> wrapped(
        NotoSansText::createNormalText(kLong, 16, {.maxLines = 20, .showFullText = true}));
    const QStringList all = wrapped->visibleLines(120);
    EXPECT_GT(all.size(), 2);
    // simplified() removes spaces left at the line ends, so the comparison finds lost or repeated
    // words and not a difference in spacing.
    EXPECT_EQ(all.join(QLatin1Char(' ')).simplified(), kLong);
    EXPECT_FALSE(wrapped->isTruncated(120));

    // A limit above one still ends in an ellipsis when the text does not fit, here on the third
    // line.
    std::unique_ptr<TextElement> three(NotoSansText::createNormalText(kLong, 16, {.maxLines = 3}));
    const QStringList atMostThree = three->visibleLines(120);
    EXPECT_EQ(atMostThree.size(), 3);
    EXPECT_TRUE(atMostThree.back().endsWith(kEllipsis));
}

// The line height is measured once and kept: a new font or line height must be measured again.
TEST(TextElement, TheLineHeightFollowsAChangedFontOrLineHeight)
{
    TextElement text(QStringLiteral("Total"));
    text.setTextFont(NotoSansText::font(12));
    // Measuring before the font changes matters: it makes the element keep a height that the next
    // call must drop.
    const int small = text.linePixelHeight();
    text.setTextFont(NotoSansText::font(36));
    // The type is three times as large, so a factor of two leaves room for rounding in the font's
    // metrics.
    EXPECT_GT(text.linePixelHeight(), small * 2);
    EXPECT_EQ(text.heightForWidth(400), text.linePixelHeight());
    // The line height is a factor of the pixel size: 2.0 × 36 = 72.
    text.setLineHeight(2.0);
    EXPECT_EQ(text.linePixelHeight(), 72);
    // Clearing the factor returns to the font's own line height, which has to be measured again
    // and not stay at 72.
    text.setLineHeight(std::nullopt);
    EXPECT_LT(text.linePixelHeight(), 72);
}

TEST(NotoSansText, StylesFollowTheirOptions)
{
    std::unique_ptr<TextElement> normal(
        NotoSansText::createNormalText(QStringLiteral("Total"), 20));
    EXPECT_EQ(normal->textFont().family(), QStringLiteral("Noto Sans"));
    EXPECT_EQ(normal->color(), QColor(0x21, 0x21, 0x21));
    EXPECT_EQ(normal->textFont().weight(), QFont::Normal);
    EXPECT_FALSE(normal->textFont().strikeOut());

    // Passing false must give the same font as leaving the option out.
    std::unique_ptr<TextElement> notStruck(
        NotoSansText::createNormalText(QStringLiteral("Total"), 20, {.isStrikeThrough = false}));
    EXPECT_EQ(notStruck->textFont(), normal->textFont());

    std::unique_ptr<TextElement> bold(NotoSansText::createBoldText(QStringLiteral("Total"), 20));
    EXPECT_EQ(bold->textFont().weight(), QFont::Bold);
    // Mixed bold and normal texts in a row line up because the weight leaves the line height
    // alone.
    EXPECT_EQ(bold->linePixelHeight(), normal->linePixelHeight());
    EXPECT_EQ(bold->overflow(), TextElement::Overflow::Ellipsis);

    std::unique_ptr<TextElement> spaced(
        NotoSansText::createNormalText(QStringLiteral("Total"), 20, {.height = 2.0}));
    EXPECT_EQ(spaced->linePixelHeight(), 40);

    // A given style wins over the other arguments: its 30 pixels replace the 12, its red replaces
    // the blue, and its upright font replaces the italic.
    TextStyle style{NotoSansText::font(30), Qt::red};
    std::unique_ptr<TextElement> italic(NotoSansText::createItalicText(
        QStringLiteral("note"), 12, {.color = Qt::blue, .textStyle = style}));
    EXPECT_EQ(italic->textFont().pixelSize(), 30);
    EXPECT_FALSE(italic->textFont().italic());
    EXPECT_EQ(italic->color(), QColor(Qt::red));

    std::unique_ptr<TextElement> plainItalic(
        NotoSansText::createItalicText(QStringLiteral("n"), 12));
    EXPECT_TRUE(plainItalic->textFont().italic());
    EXPECT_EQ(plainItalic->textFont().pixelSize(), 12);
}

TEST(NotoSansText, EllipsisIsDrawn)
{
    // The element draws what visibleLines() says: a narrow box shows less ink than a wide one.
    auto narrow = std::unique_ptr<QWidget>(NotoSansText::createNormalText(kLong, 16));
    // Both elements get the same width, so only the line limit and the overflow can make their
    // heights differ.
    narrow->setFixedWidth(120);
    DocumentRenderer small(std::move(narrow));
    auto wide = std::unique_ptr<QWidget>(
        NotoSansText::createNormalText(kLong, 16, {.maxLines = 10, .showFullText = true}));
    wide->setFixedWidth(120);
    DocumentRenderer tall(std::move(wide));
    EXPECT_LT(small.size().height(), tall.size().height());
}

TEST(NotoSansText, LayoutsKeptForSeveralWidthsFollowEveryChange)
{
    // Layouts ask for a few widths in turn; what is kept for each must follow every change.
    std::unique_ptr<TextElement> text(
        NotoSansText::createNormalText(kLong, 16, {.maxLines = 20, .showFullText = true}));
    // 120 and 300 come twice with other widths between them, so they are asked for again after
    // others have taken their place.
    const QList<int> widths = {120, 300, 2000, 80, 120, 300};
    auto linesAt = [&text](int width) { return text->visibleLines(width).size(); };
    // More widths than are kept: the oldest are laid out again when asked for.
    for (int width : widths)
        text->heightForWidth(width);
    // The line count before any change, which later steps compare against.
    const qsizetype narrowLines = linesAt(120);
    EXPECT_GT(narrowLines, linesAt(300));
    EXPECT_EQ(linesAt(2000), 1);

    struct Change
    {
        const char *name;
        std::function<void(TextElement &)> apply;
        std::function<void(TextElement &)> check;
    };
    const QString shortText = QStringLiteral("Tea");
    // The steps build on one another and their order matters: they run on one element, and each
    // starts from the state the step before left.
    const std::vector<Change> changes = {
        {"text", [&](TextElement &t) { t.setText(shortText); },
         [&](TextElement &t) {
             // The earlier long layouts at these widths must be gone, and the short text fits on
             // one line at each of them.
             for (int width : widths)
                 EXPECT_EQ(t.visibleLines(width), QStringList{shortText}) << width;
             EXPECT_LT(t.sizeHint().width(), 120);
         }},
        {"back to the long text", [&](TextElement &t) { t.setText(kLong); },
         [&](TextElement &t) {
             // The count must equal the one taken at the start, which shows that nothing of the
             // short text was kept.
             EXPECT_EQ(t.visibleLines(120).size(), narrowLines);
             EXPECT_GT(t.sizeHint().width(), 300);
         }},
        {"line limit", [](TextElement &t) { t.setMaxLines(1); },
         [&](TextElement &t) {
             for (int width : {120, 300})
                 EXPECT_EQ(t.visibleLines(width).size(), 1) << width;
             EXPECT_EQ(t.heightForWidth(120), t.linePixelHeight());
         }},
        {"larger font",
         [](TextElement &t) {
             // Lifts the limit of one line set by the previous step; with it in place the count
             // would stay 1 and could not exceed the first one.
             t.setMaxLines(0);
             t.setTextFont(NotoSansText::font(32));
         },
         [&](TextElement &t) { EXPECT_GT(t.visibleLines(120).size(), narrowLines); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(*text);
        change.check(*text);
    }
}

TEST(TextElement, AWiderWidthAfterOneLineLaysOutAsAFreshElementWould)
{
    // A text found to fit on one line at some width is given that line at wider widths without
    // laying it out again; each answer must be what an element asked only for that width says,
    // also for a width just past the text's end and for italic type, whose last glyph may
    // overhang its advance.
    struct Case
    {
        const char *name;
        QString text;
        QFont font;
        int maxLines;
    };
    QFont italic = NotoSansText::font(20);
    italic.setItalic(true);
    // A limit of 0 means no limit. The texts with line breaks matter because fitting the width
    // does not make them one line.
    const std::vector<Case> cases = {
        {"short", QStringLiteral("Tea"), NotoSansText::font(16), 0},
        {"long, wrapping", kLong, NotoSansText::font(16), 0},
        {"long, one line at most", kLong, NotoSansText::font(16), 1},
        {"italic ending in f", QStringLiteral("Beef pho with leaf"), italic, 2},
        {"ending in a line break", QStringLiteral("Total\n"), NotoSansText::font(16), 0},
        {"two lines", QStringLiteral("Total\nDue"), NotoSansText::font(16), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // This element answers for all widths in turn, so its later answers may rest on earlier
        // ones; the fresh element below is asked for one width only.
        TextElement asked(c.text);
        asked.setTextFont(c.font);
        asked.setMaxLines(c.maxLines);
        const int natural = asked.sizeHint().width();
        QList<int> widths;
        // Steps pixel by pixel across the point where the text begins to fit: a natural width of
        // 30 would give 18 to 42.
        for (int width = natural - 12; width <= natural + 12; ++width)
            widths << width;
        // Then jumps far wider, back to narrow widths, and ends just below and at the natural
        // width. A line found to fit at a wide width must not be given at a narrower one.
        widths << natural * 2 << 20 << natural / 2 << natural - 1 << natural;
        for (int width : widths) {
            TextElement fresh(c.text);
            fresh.setTextFont(c.font);
            fresh.setMaxLines(c.maxLines);
            EXPECT_EQ(asked.visibleLines(width), fresh.visibleLines(width)) << width;
            EXPECT_EQ(asked.isTruncated(width), fresh.isTruncated(width)) << width;
            EXPECT_EQ(asked.heightForWidth(width), fresh.heightForWidth(width)) << width;
        }
    }
}

// Layouts and natural widths are kept for all elements: elements with the same text at the same
// width that differ in type, spacing, line limit or overflow must each get their own.
TEST(TextElement, ElementsThatDifferInHowTheyLayOutShareNoLayout)
{
    constexpr int kWidth = 200;
    struct Case
    {
        const char *name;
        std::function<void(TextElement &)> apply;
        std::function<void(const TextElement &, const QStringList &plain)> check;
    };
    // Each call builds a new element with the same text and font, so two of them may share a
    // layout while a changed one may not.
    const auto plainElement = [] {
        auto text = std::make_unique<TextElement>(kLong);
        text->setTextFont(NotoSansText::font(16));
        return text;
    };
    // Taken before any changed element exists, so the plain layout has already been worked out
    // when the changed ones ask at the same width.
    const QStringList plainLines = plainElement()->visibleLines(kWidth);
    const int plainNatural = plainElement()->sizeHint().width();
    // The text must wrap at this width, or the line limit below would have nothing to cut.
    ASSERT_GT(plainLines.size(), 1);
    const std::vector<Case> cases = {
        {"larger type", [](TextElement &t) { t.setTextFont(NotoSansText::font(24)); },
         [&](const TextElement &t, const QStringList &plain) {
             EXPECT_GT(t.visibleLines(kWidth).size(), plain.size());
             EXPECT_GT(t.sizeHint().width(), plainNatural);
         }},
        {"bold type", [](TextElement &t) { t.setTextFont(NotoSansText::font(16, 700)); },
         [&](const TextElement &t, const QStringList &) {
             EXPECT_GT(t.sizeHint().width(), plainNatural);
         }},
        {"letter spacing", [](TextElement &t) { t.setLetterSpacing(4); },
         [&](const TextElement &t, const QStringList &plain) {
             EXPECT_GT(t.visibleLines(kWidth).size(), plain.size());
             EXPECT_GT(t.sizeHint().width(), plainNatural);
         }},
        {"line limit", [](TextElement &t) { t.setMaxLines(1); },
         [](const TextElement &t, const QStringList &plain) {
             // Without an ellipsis the limit keeps the first plain line as it is and drops the
             // rest.
             EXPECT_EQ(t.visibleLines(kWidth), QStringList{plain.front()});
             EXPECT_TRUE(t.isTruncated(kWidth));
         }},
        {"line limit with an ellipsis",
         [](TextElement &t) {
             // The limit is that of the case before; only the overflow differs, so the two would
             // be mixed up if overflow were left out of the comparison.
             t.setMaxLines(1);
             t.setOverflow(TextElement::Overflow::Ellipsis);
         },
         [](const TextElement &t, const QStringList &) {
             ASSERT_EQ(t.visibleLines(kWidth).size(), 1);
             EXPECT_TRUE(t.visibleLines(kWidth).front().endsWith(kEllipsis));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The changed element is asked first and the plain one after it, so a layout shared by
        // mistake would show in either direction.
        auto changed = plainElement();
        c.apply(*changed);
        c.check(*changed, plainLines);
        // And the plain text's layout is not the changed one's.
        auto plain = plainElement();
        EXPECT_EQ(plain->visibleLines(kWidth), plainLines);
        EXPECT_EQ(plain->sizeHint().width(), plainNatural);
    }
}

// A text of millions of characters (a damaged or forged name) is laid out and measured only as
// far as its lines can show: cut with its ellipsis at once, never laid out whole.
TEST(TextElement, AHugeTextIsCutAtTheLinesShown)
{
    constexpr qsizetype kHuge = 5'000'000;
    // One character outside the basic plane takes two UTF-16 units, so half as many repeats reach
    // the same length.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        {"one word", QString(kHuge, QLatin1Char('x'))},
        {"words", QStringLiteral("ab ").repeated(kHuge / 3)},
        {"line breaks", QStringLiteral("a\n").repeated(kHuge / 2)},
        {"zero-width characters", QString(kHuge, QChar(0x200B))},
        {"surrogate pairs", emoji.repeated(kHuge / 2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TextElement> limited(
            NotoSansText::createNormalText(c.text, 16, {.maxLines = 2}));
        const QStringList lines = limited->visibleLines(200);
        ASSERT_FALSE(lines.isEmpty());
        // At most two and not exactly two, since the count depends on where each kind of text can
        // break.
        EXPECT_LE(lines.size(), 2);
        EXPECT_TRUE(limited->isTruncated(200));
        EXPECT_TRUE(lines.back().endsWith(kEllipsis)) << lines.back().left(40).toStdString();
        for (const QString &line : lines) {
            EXPECT_LT(line.size(), 1000);
            // A high surrogate at the end of a line would mean the cut fell inside a pair and left
            // half a character.
            EXPECT_FALSE(line.isEmpty() || line.back().isHighSurrogate());
        }
        // The natural width must still be usable for layout, though the text is measured only in
        // part.
        EXPECT_GT(limited->sizeHint().width(), 0);
        EXPECT_EQ(limited->text().size(), c.text.size()) << "the text itself is kept whole";

        // Without a line limit too, what is laid out stays within what any screen shows.
        std::unique_ptr<TextElement> unlimited(
            NotoSansText::createNormalText(c.text, 16, {.maxLines = 0, .showFullText = true}));
        // Even with no limit and full text asked for, the element has to report that it left
        // something out.
        EXPECT_TRUE(unlimited->isTruncated(200));
        // The lines are joined so the bound holds for all of them together: fewer than 30000 units
        // out of about five million.
        EXPECT_LT(unlimited->visibleLines(200).join(QString()).size(), 30000);
    }
}
