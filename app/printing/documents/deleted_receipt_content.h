#pragma once

#include "app/domain/pos.h"
#include "app/domain/receipt/receipt.h"
#include "app/printing/printer_util.h"

#include <QWidget>

#include <memory>

namespace brevane {

// The slip of a deleted or recalled receipt: the receipt as it was stored, under the framed
// deleted-slip title, ending with its order sequence; no footer and no QR code. The built-in
// layout, or the delete-receipt template when IS_USE_TEMPLATE is on.
class DeletedReceiptContent
{
public:
    DeletedReceiptContent(Pos pos, Receipt receipt);

    // Throws TemplateFormatError when the delete-receipt template itself is faulty.
    std::unique_ptr<QWidget> build() const;
    PrintRows builtInRows() const;
    // The named values of the delete-receipt template.
    Json parseParamsToDeleteReceipt() const;

private:
    Pos m_pos;
    Receipt m_receipt;
};

} // namespace brevane
