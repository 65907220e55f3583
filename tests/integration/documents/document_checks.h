#pragma once

// Checks of printed documents: the printed lines of a document, and comparisons with the golden
// pictures and values kept beside the tests. Setting BREVANE_UPDATE_GOLDENS=1 writes the goldens
// anew instead of comparing.

#include "app/core/json_support.h"
#include "tests/support/printed_lines.h"
#include "tests/unit/domain_records/qt_printers.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <ostream>

namespace brevane::test {

// The picture matches the golden one: same size, and no more than a couple of dozen pixels
// differ clearly.
void expectMatchesGoldenImage(const QImage &image, const QString &name);
// The values equal the golden ones, key order included.
void expectMatchesGoldenJson(const Json &values, const QString &name);

} // namespace brevane::test
