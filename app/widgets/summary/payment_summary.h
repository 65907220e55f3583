#pragma once

#include "app/domain/cash/cash_in_out.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QGridLayout;
class QVBoxLayout;

namespace brevane {

class CashInOutBloc;
class PaymentMasterBloc;
class PosBloc;
class TextElement;

// The counted total of each payment method of a cash screen, one card a method; only methods
// whose lines add up to more than 0 are shown and counted in the heading. A card tap unselects
// the cash line and hands the method's type to the screen. Nothing shows until the masters of
// the screen have arrived.
class PaymentSummary : public QWidget
{
    Q_OBJECT
public:
    PaymentSummary(CashInOutBloc *cashInOut, PaymentMasterBloc *paymentMaster, PosBloc *pos,
                   std::function<void(const QString &type)> onChangeScreenStatus,
                   QWidget *parent = nullptr);

    // The total of one payment type over the lines: 0 when no line has it.
    static double getTotalValue(const QList<CashInOut> &lines, const QString &type);

    // The heading text shown, or "" while nothing shows.
    QString headingText() const;
    // The cards shown, in order (object names "paymentSummary_" + type).
    QList<QWidget *> cards() const;
    int columnCount() const { return m_columns; }

    static constexpr double kCardWidth = 132;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    QPointer<CashInOutBloc> m_cashInOut;
    QPointer<PaymentMasterBloc> m_paymentMaster;
    QPointer<PosBloc> m_pos;
    std::function<void(const QString &)> m_onChange;
    QWidget *m_content = nullptr;
    TextElement *m_heading = nullptr;
    QList<QWidget *> m_cards;
    int m_columns = 0;
};

} // namespace brevane
