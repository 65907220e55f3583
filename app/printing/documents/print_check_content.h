#pragma once

#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/domain/reference/app_feature.h"
#include "app/domain/user.h"
#include "app/printing/printer_util.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

namespace brevane {

// The bill the guests check before they pay: lines, sub-total, bill discount, taxes, total,
// guests, table and order number, and the check footer. The built-in layout, or the print-check
// template when IS_USE_TEMPLATE is on. The template lists only the lines already sent, equal
// lines merged, and leaves out lines worth nothing unless the store's feature
// "PRINT_ZERO_VALUE_ITEM" is on.
class PrintCheckContent
{
public:
    PrintCheckContent(Order order, Pos pos, std::optional<User> user, QString guest,
                      QString tableName, QList<AppFeature> features = {});

    // Throws TemplateFormatError when the print-check template itself is faulty.
    std::unique_ptr<QWidget> build() const;
    PrintRows builtInRows() const;
    // The named values of the print-check template, with the given time of printing.
    Json parseParamsToPrintCheck(const QString &dateTimeString) const;
    // The sent lines as the template lists them: equal lines merged into the first (quantities,
    // totals and item discounts added up), lines that come to nothing dropped, and lines worth
    // nothing dropped unless `keepZeroValue`. The order's own lines are not changed.
    static QList<OrderItem> mergedSentLines(const QList<OrderItem> &items, bool keepZeroValue);

private:
    Order m_order;
    Pos m_pos;
    std::optional<User> m_user;
    QString m_guest;
    QString m_tableName;
    QList<AppFeature> m_features;
};

} // namespace brevane
