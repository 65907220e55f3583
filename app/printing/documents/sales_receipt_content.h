#pragma once

#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/domain/user.h"
#include "app/printing/printer_util.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

namespace brevane {

// The receipt of a paid order, one per copy: the built-in layout, or the receipt template when
// IS_USE_TEMPLATE is on.
class PrintReceiptContent
{
public:
    PrintReceiptContent(Pos pos, Order order, std::optional<QString> title,
                        std::optional<User> user, qint64 checkNumber,
                        std::optional<QString> qrString);

    // The document, laid out in the configured form. Throws TemplateFormatError when the
    // receipt template itself is faulty.
    std::unique_ptr<QWidget> build() const;
    PrintRows builtInRows() const;
    // The named values of the receipt template.
    Json parseParamsPrintReceipt(const QString &dateTimeString, const QStringList &taxKeys,
                                 const QString &orderSequence) const;
    // The same with the time of printing, the order's tax rates and its bracketed sequence.
    Json params() const;

private:
    Pos m_pos;
    Order m_order;
    std::optional<QString> m_title;
    std::optional<User> m_user;
    qint64 m_checkNumber = 0;
    std::optional<QString> m_qrString;
};

} // namespace brevane
