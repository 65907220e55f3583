#pragma once

#include "app/printing/printer_util.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace brevane {

// Small pieces shared by the shift printouts (opening, cash and settlement slips).
namespace PrintDocument {

// Lays the rows out, top to bottom on white, as the whole content of `document`.
void fill(QWidget *document, PrintRows rows);
// An empty gap of `height` dots.
std::unique_ptr<QWidget> gap(int height);
// A label at the left edge and a value at the right edge in the header text style (24 dots, the
// default family), as the opening cash line of the opening slip.
std::unique_ptr<QWidget> headerLabelRow(const QString &label, const QString &value);
// Two label rows side by side, each filling half the paper less a 10-dot gap between them.
std::unique_ptr<QWidget> pairRow(const QString &leftLabel, const QString &leftValue,
                                 const QString &rightLabel, const QString &rightValue);

} // namespace PrintDocument

} // namespace brevane
