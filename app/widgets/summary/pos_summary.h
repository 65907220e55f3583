#pragma once

#include "app/domain/settlement/settle.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace brevane {

class PosBloc;
class SummaryListHorizontal;

// The summary strip of the settle and daily report screens: the accounting date, the guests, the
// net sale, today's and tomorrow's opening cash and the bank deposit, three cells across. A
// progress indicator stands in while the report is absent.
class PosSummary : public QWidget
{
    Q_OBJECT
public:
    PosSummary(PosBloc *pos, std::optional<Settle> report, double netSale, double tOpenCash,
               double bankDeposit, QWidget *parent = nullptr);

    // An amount as the strip shows it: 0 for zero, negative zero included.
    static QString formatAmount(double value, int decimalDigits);

    // The label and value pairs shown, in order; empty while the report is absent.
    QList<std::pair<QString, QString>> rows() const { return m_rows; }
    SummaryListHorizontal *list() const { return m_list; }

private:
    QList<std::pair<QString, QString>> m_rows;
    SummaryListHorizontal *m_list = nullptr;
};

} // namespace brevane
