#pragma once

#include "app/domain/pos.h"
#include "app/domain/receipt/receipt.h"
#include "app/printing/printer_util.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace brevane {

// A stored receipt printed again from the receipt list, under a framed reprint title with the
// time of printing; a deleted receipt also carries the deleted marker and its order sequence,
// and never its QR code. The built-in layout, or the reprint template when IS_USE_TEMPLATE is on.
class RePrintContent
{
public:
    RePrintContent(Receipt receipt, Pos pos, QString guest, QString tableName);

    // Throws TemplateFormatError when the reprint template itself is faulty.
    std::unique_ptr<QWidget> build() const;
    PrintRows builtInRows() const;
    // The named values of the reprint template, with the given time of printing.
    Json parseParamsToRePrintReceipt(const QString &currentDateTimeString) const;

private:
    Receipt m_receipt;
    Pos m_pos;
    QString m_guest;
    QString m_tableName;
};

} // namespace brevane
