/*
 * Builds the small text rows, labels and store values that several printed documents have in
 * common. The row builders style a text element first and then hand it to a GridRow whose cell
 * widths add up to the paper width. The label and time helpers read the translations, the printer
 * settings and the application clock when called, so nothing is kept between calls.
 */
#include "app/printing/documents/document_rows.h"

#include "app/core/clock.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/printing/grid_row.h"
#include "app/printing/qr_code_widget.h"
#include "app/printing/receipt_config.h"
#include "app/ui_kit/text_element.h"

namespace brevane {

namespace {

constexpr double kHalf = PrinterUtil::kPaperWidth / 2.0;

} // namespace

void DocumentRows::append(PrintRows &rows, PrintRows more)
{
    // Rows are owned by unique pointers and can't be copied; taking `more` by value lets each one
    // be moved out.
    for (auto &row : more)
        rows.push_back(std::move(row));
}

std::unique_ptr<QWidget> DocumentRows::fullWidthText(const QString &text)
{
    auto row = std::make_unique<GridRow>();
    // release() ends the unique pointer's ownership because addCell takes a plain pointer; nothing
    // here deletes the element afterwards.
    row->addCell(PrinterUtil::createText(text).release(), PrinterUtil::kPaperWidth);
    return row;
}

std::unique_ptr<QWidget> DocumentRows::leftHalfText(const QString &text)
{
    auto row = std::make_unique<GridRow>();
    row->addCell(PrinterUtil::createText(text).release(), kHalf);
    // The empty cell keeps the second half of the paper reserved, so the text wraps within its own
    // half.
    row->addCell(nullptr, kHalf);
    return row;
}

std::unique_ptr<QWidget> DocumentRows::title(const QString &text)
{
    auto element = PrinterUtil::createText(text);
    // The font has to be set before release(), which leaves `element` null.
    element->setTextFont(PrinterUtil::printFont(30, true));
    auto row = std::make_unique<GridRow>();
    row->addCell(element.release(), PrinterUtil::kPaperWidth);
    return row;
}

std::unique_ptr<QWidget> DocumentRows::halves(const QString &left, const QString &right)
{
    auto value = PrinterUtil::createText(right);
    // Aligns the lines inside the element; the alignment passed to addCell below is given for the
    // cell as well.
    value->setTextAlignment(Qt::AlignRight);
    auto row = std::make_unique<GridRow>();
    row->addCell(PrinterUtil::createText(left).release(), kHalf);
    row->addCell(value.release(), kHalf, Qt::AlignRight);
    return row;
}

PrintRows DocumentRows::footer(const QStringList &lines)
{
    PrintRows rows;
    for (const QString &line : lines)
        rows.push_back(PrinterUtil::addCenterText(line));
    return rows;
}

std::unique_ptr<QWidget> DocumentRows::qrCode(const QString &text)
{
    // A fixed-size square; the document's column centres it.
    return std::make_unique<QrCodeWidget>(text, 200, 20);
}

QDateTime DocumentRows::now()
{
    return Clock::instance().now();
}

QString DocumentRows::dateTimeText(const QDateTime &time)
{
    // The fallback pattern applies just when the setting is unset.
    return Pipe::formatPattern(time, ReceiptConfig::settings()->dateTimeFormat.value_or(
                                         QStringLiteral("dd/MM/yyyy h:mm a")));
}

QString DocumentRows::label(const char *name)
{
    return tr(QStringLiteral("printTemplate.settleReport.") + QLatin1String(name));
}

QString DocumentRows::guestAndTable(const QString &guest, const QString &tableName)
{
    return label("guest") + QStringLiteral(": ") + guest + QStringLiteral(" ") + label("table") +
           QStringLiteral(": ") + tableName;
}

} // namespace brevane

namespace brevane {

void DocumentRows::putStoreParams(Json &params, const Pos &pos)
{
    // These keys are the names templates look up, so renaming one here empties that field in a
    // template still using the old name.
    params["storeName"] = json::str(pos.storeName);
    params["storePhone"] = json::str(pos.storePhone);
    params["firstLineStoreAddress"] = json::str(pos.firstLineStoreAddress);
    params["secondLineStoreAddress"] = json::str(pos.secondLineStoreAddress);
    params["storeWebsite"] = json::str(pos.storeWebsite);
}

} // namespace brevane
