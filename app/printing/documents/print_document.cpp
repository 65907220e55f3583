/*
 * Builds the small Qt widgets that slip layouts are assembled from: a white page of stacked rows,
 * a blank gap, and label-and-value lines. The two row builders share labelValue, which
 * headerLabelRow calls once and pairRow twice, for its two halves. New widgets come back without a
 * parent; releasing one into a layout hands its ownership to Qt.
 */
#include "app/printing/documents/print_document.h"

#include "app/ui_kit/text_element.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

namespace brevane::PrintDocument {

void fill(QWidget *document, PrintRows rows)
{
    // Qt refuses a second layout on the same widget, so `document` must arrive without one.
    auto *layout = new QVBoxLayout(document);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PrinterUtil::createColumn(std::move(rows)).release());
    document->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The white Window colour set below is painted for a child widget only with this flag on, so
    // the two belong together.
    document->setAutoFillBackground(true);
    QPalette palette = document->palette();
    palette.setColor(QPalette::Window, Qt::white);
    document->setPalette(palette);
}

std::unique_ptr<QWidget> gap(int height)
{
    auto spacer = std::make_unique<QWidget>();
    spacer->setFixedHeight(height);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return spacer;
}

namespace {

// A label at the left and a value at the right of one box.
std::unique_ptr<QWidget> labelValue(std::unique_ptr<TextElement> label,
                                    std::unique_ptr<TextElement> value)
{
    auto row = std::make_unique<QWidget>();
    auto *layout = new QHBoxLayout(row.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    value->setTextAlignment(Qt::AlignRight);
    // Stretch 1 against 0 gives the spare width to the label's cell, so the value keeps its own
    // width at the right edge.
    layout->addWidget(label.release(), 1, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(value.release(), 0, Qt::AlignRight | Qt::AlignVCenter);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return row;
}

} // namespace

std::unique_ptr<QWidget> headerLabelRow(const QString &label, const QString &value)
{
    return labelValue(PrinterUtil::createHeaderText(label), PrinterUtil::createHeaderText(value));
}

std::unique_ptr<QWidget> pairRow(const QString &leftLabel, const QString &leftValue,
                                 const QString &rightLabel, const QString &rightValue)
{
    auto row = std::make_unique<QWidget>();
    auto *layout = new QHBoxLayout(row.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both halves get stretch 1 and the gap none: of 510 dots, less the 10-dot gap, each half
    // takes 250.
    layout->addWidget(
        labelValue(PrinterUtil::createText(leftLabel), PrinterUtil::createText(leftValue))
            .release(),
        1);
    layout->addWidget(PrinterUtil::breakColumn().release());
    layout->addWidget(
        labelValue(PrinterUtil::createText(rightLabel), PrinterUtil::createText(rightValue))
            .release(),
        1);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return row;
}

} // namespace brevane::PrintDocument
