/*
 * Turns a laid-out document back into lines of text by the positions of its text elements: they
 * are sorted into rows by height, then by x within a row, and each row is joined into one string.
 */
#include "tests/support/printed_lines.h"

#include "app/printing/document_renderer.h"
#include "app/ui_kit/text_element.h"

#include <gtest/gtest.h>

#include <map>

namespace brevane::test {

QStringList printedLines(std::unique_ptr<QWidget> document, bool keepEmpty)
{
    // Taken before the move empties `document`; the renderer stays alive while the widgets are
    // read.
    QWidget *root = document.get();
    const DocumentRenderer renderer(std::move(document));
    EXPECT_FALSE(renderer.size().isEmpty());
    std::map<int, std::multimap<int, QString>> rows;
    for (TextElement *text : root->findChildren<TextElement *>()) {
        if (!text->isVisibleTo(root) || (!keepEmpty && text->text().isEmpty()))
            continue;
        const QPoint at = text->mapTo(root, QPoint(0, 0));
        const int middle = at.y() + text->height() / 2;
        // A row is keyed by the middle of its first text and takes others within 3 pixels: a row
        // at 100 accepts 97 to 103, and 104 starts a new one.
        auto row = rows.lower_bound(middle - 3);
        if (row == rows.end() || row->first > middle + 3)
            row = rows.emplace(middle, std::multimap<int, QString>()).first;
        row->second.emplace(at.x(), text->text());
    }
    QStringList lines;
    for (const auto &[middle, cells] : rows) {
        bool characters = cells.size() > 1;
        QStringList texts;
        for (const auto &[x, text] : cells) {
            characters = characters && text.size() <= 1;
            texts << text;
        }
        // A banner: its words stand in one cell between the one-character asterisks.
        const bool banner = texts.size() > 2 && texts.front() == QLatin1String("*") &&
                            texts.back() == QLatin1String("*");
        lines << texts.join(characters || banner ? QString() : QStringLiteral("|"));
    }
    return lines;
}

} // namespace brevane::test
