#pragma once

#include "app/domain/pos.h"
#include "app/domain/settlement/settle_report.h"
#include "app/domain/user.h"
#include "app/printing/printer_util.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace brevane {

// The settlement report of a shift (settlement, system settlement or daily report): sales,
// discounts and taxes, each means of payment with its masters, cash movements, tips, the drawer
// count, deletions, time slots, table types, categories, classes and the counted notes. The
// three report kinds print the same sections; only the banner and the heading differ.
class SettlePrintingContent : public QWidget
{
public:
    static constexpr const char *kDailyReport = "daily_report";

    // `headingText` is the daily report's heading (the time slot, or "Total" for the whole day);
    // `reportKind` "daily_report" selects the daily report's banner and heading.
    SettlePrintingContent(const Pos &pos, const User &user, const SettleReport &report,
                          const std::optional<QString> &headingText = std::nullopt,
                          const std::optional<QString> &reportKind = std::nullopt,
                          QWidget *parent = nullptr);

    static PrintRows rows(const Pos &pos, const User &user, const SettleReport &report,
                          const std::optional<QString> &headingText,
                          const std::optional<QString> &reportKind);
};

} // namespace brevane
