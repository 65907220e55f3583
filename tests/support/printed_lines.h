#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

namespace brevane::test {

// The printed lines of a document, top to bottom: the texts of one row joined by "|" (the
// one-character cells of banners and dash lines joined without it), laid out as for printing.
// Empty texts are left out unless `keepEmpty` (a block printed empty shows as its empty cells).
QStringList printedLines(std::unique_ptr<QWidget> document, bool keepEmpty = false);

} // namespace brevane::test
