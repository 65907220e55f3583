/*
 * Turns a settle report and the POS record into six label and value pairs, or shows a busy bar
 * when there is no report. All of it happens once in the constructor, so a report that arrives
 * later needs a new widget. The pairs are kept in m_rows, and each becomes a SummaryItem that the
 * horizontal list lays out.
 */
#include "app/widgets/summary/pos_summary.h"

#include "app/application/pos/pos_bloc.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/widgets/summary/summary_item.h"
#include "app/widgets/summary/summary_list_horizontal.h"

#include <QDate>
#include <QProgressBar>
#include <QVBoxLayout>

namespace brevane {

QString PosSummary::formatAmount(double value, int decimalDigits)
{
    // Negative zero compares equal to 0.0, so its sign never reaches the formatter. Zero shows
    // without decimals whatever the currency.
    if (value == 0.0)
        return QStringLiteral("0");
    return Pipe::currencyFormat(value, decimalDigits);
}

PosSummary::PosSummary(PosBloc *pos, std::optional<Settle> report, double netSale, double tOpenCash,
                       double bankDeposit, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("posSummary"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!report) {
        // An indefinite bar: the report is on its way.
        auto *progress = new QProgressBar;
        progress->setObjectName(QStringLiteral("posSummaryProgress"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        layout->addWidget(progress, 0, Qt::AlignCenter);
        // From here on rows() is empty and list() is null, so callers must test the list before
        // using it.
        return;
    }
    const Pos record = pos ? pos->pos() : Pos{};
    const int digits =
        record.currency && record.currency->origin ? record.currency->origin->decimalDigit : 0;
    // Text that does not match the pattern gives an invalid date, shown as a blank value.
    const QDate openDate = QDate::fromString(record.currentOpenDate, QStringLiteral("yyyyMMdd"));
    m_rows = {
        {brevane::tr(QStringLiteral("acDate")),
         openDate.isValid() ? Pipe::dateFormat(openDate.startOfDay()) : QString()},
        {brevane::tr(QStringLiteral("guest")), QString::number(report->guest)},
        {brevane::tr(QStringLiteral("payment.netSale")), formatAmount(netSale, digits)},
        {brevane::tr(QStringLiteral("payment.openCash")), formatAmount(record.openCash, digits)},
        {brevane::tr(QStringLiteral("payment.tOpenCash")), formatAmount(tOpenCash, digits)},
        {brevane::tr(QStringLiteral("bankDeposit")), formatAmount(bankDeposit, digits)},
    };
    QList<SummaryItem *> items;
    for (const auto &[label, value] : m_rows)
        items.append(new SummaryItem(label, value));
    // Six items make three cells of two, which fill exactly one line of the grid.
    m_list = new SummaryListHorizontal(items, 28);
    layout->addWidget(m_list);
}

} // namespace brevane
