#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/cash/cash_in_out.h"
#include "app/domain/order/promotion.h"
#include "app/domain/pos.h"

#include <QList>
#include <QString>

#include "app/bloc/one_of.h"

namespace brevane {

// Events. Lines are found by payment code; the first line with the code wins.
struct ParsePaymentMasterDataToCashInOutEvent
{
    QList<Promotion> masters; // one line per master, in this order
    Pos pos;
    bool operator==(const ParsePaymentMasterDataToCashInOutEvent &) const = default;
};
struct UpdateSelectedCashInOutItemEvent
{
    QString paymentCode; // "" unselects
    bool operator==(const UpdateSelectedCashInOutItemEvent &) const = default;
};
struct UpdateQuantityCashInOutItemEvent
{
    QString paymentCode;
    qint64 quantity = 0;
    bool operator==(const UpdateQuantityCashInOutItemEvent &) const = default;
};
struct UpdatePriceCashInOutItemEvent
{
    QString paymentCode;
    double value = 0.0;
    bool operator==(const UpdatePriceCashInOutItemEvent &) const = default;
};
struct AutoIncreaseQuantityCashInOutItemEvent
{
    QString paymentCode;
    bool operator==(const AutoIncreaseQuantityCashInOutItemEvent &) const = default;
};
struct AutoDecreaseQuantityCashInOutItemEvent
{
    QString paymentCode;
    bool operator==(const AutoDecreaseQuantityCashInOutItemEvent &) const = default;
};
struct ResetCashInOutListEvent
{
    QString paymentType;
    bool operator==(const ResetCashInOutListEvent &) const = default;
};
using CashInOutEvent = OneOf<ParsePaymentMasterDataToCashInOutEvent,
                             UpdateSelectedCashInOutItemEvent, UpdateQuantityCashInOutItemEvent,
                             UpdatePriceCashInOutItemEvent, AutoIncreaseQuantityCashInOutItemEvent,
                             AutoDecreaseQuantityCashInOutItemEvent, ResetCashInOutListEvent>;

// States: the lines and the selected payment code ("" when none). Every emission reaches the
// screens, also one carrying the same lines: the panels redraw from each.
struct CashInOutInitial
{
    static constexpr bool kAlwaysEmit = true;
    QList<CashInOut> lines;
    QString selectedCode;
};
struct CashInOutListChangedState
{
    static constexpr bool kAlwaysEmit = true;
    QList<CashInOut> lines;
    QString selectedCode;
};
struct SelectedCashInOutChangedState
{
    static constexpr bool kAlwaysEmit = true;
    QList<CashInOut> lines;
    QString selectedCode;
};
using CashInOutState =
    OneOf<CashInOutInitial, CashInOutListChangedState, SelectedCashInOutChangedState>;

// The counted cash lines of one cash screen: one line per payment master (a note or coin of
// "Cash", a reason of "CashIn" or "CashOut") with its count, unit value and amount. The lines
// live in memory only; the screens send them through the POS holder. Every handler is
// synchronous, so the events of one tap apply in the order they were added.
class CashInOutBloc : public Bloc<CashInOutEvent, CashInOutState>
{
public:
    explicit CashInOutBloc(QObject *parent = nullptr);

    const QList<CashInOut> &lines() const;
    const QString &selectedCode() const;
    bool isInitial() const { return holds_alternative<CashInOutInitial>(state()); }

    // The line of one master for the POS: stamped with the POS and its business date, count 0.
    static CashInOut convertMasterDataToCashInOut(const Promotion &promotion, const Pos &pos);
    // The sum of the amounts of the lines of one payment type, in list order, unrounded.
    static double totalOfType(const QList<CashInOut> &lines, const QString &paymentType);

private:
    // The first line with the code, or null.
    CashInOut *lineOf(const QString &code);
    void emitListChanged(Emitter &emit);

    QList<CashInOut> m_lines;
    QString m_selectedCode;
    int m_decimalPlaces = 0;
};

} // namespace brevane
