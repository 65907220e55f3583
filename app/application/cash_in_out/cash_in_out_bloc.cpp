/*
 * Keeps the cash-in and cash-out lines of one POS in m_lines and answers each event at once,
 * without waiting for anything. Parsing the master data has to come first, since it builds the
 * lines and sets the decimal places that later quantity updates use. Handlers change m_lines or
 * the selected code and then emit copies of both, so lines() and selectedCode() show what was last
 * emitted.
 */
#include "app/application/cash_in_out/cash_in_out_bloc.h"

namespace brevane {

namespace {

// Handlers finish at once; the framework still takes a task.
QCoro::Task<> cashLinesDone()
{
    co_return;
}

int cashLinesDecimalPlaces(const Pos &pos)
{
    // Without a currency, or with one that lacks its origin, amounts have no decimals.
    return pos.currency && pos.currency->origin ? pos.currency->origin->decimalDigit : 0;
}

} // namespace

CashInOutBloc::CashInOutBloc(QObject *parent) : Bloc(CashInOutInitial{}, parent)
{
    on<ParsePaymentMasterDataToCashInOutEvent>(
        [this](const ParsePaymentMasterDataToCashInOutEvent &e, Emitter &emit) {
            m_decimalPlaces = cashLinesDecimalPlaces(e.pos);
            m_lines.clear();
            for (const Promotion &master : e.masters)
                m_lines.append(convertMasterDataToCashInOut(master, e.pos));
            emitListChanged(emit);
            return cashLinesDone();
        });
    on<UpdateSelectedCashInOutItemEvent>(
        [this](const UpdateSelectedCashInOutItemEvent &e, Emitter &emit) {
            // Picking an unused line counts as one piece; a line with quantity 3 stays at 3.
            if (CashInOut *line = lineOf(e.paymentCode); line && line->quantity == 0)
                line->updateQuantity(1, m_decimalPlaces);
            // Recorded even when no line has this code.
            m_selectedCode = e.paymentCode;
            emit(SelectedCashInOutChangedState{m_lines, m_selectedCode});
            return cashLinesDone();
        });
    on<UpdateQuantityCashInOutItemEvent>(
        [this](const UpdateQuantityCashInOutItemEvent &e, Emitter &emit) {
            // An unknown code changes nothing and emits nothing.
            if (CashInOut *line = lineOf(e.paymentCode)) {
                line->updateQuantity(e.quantity, m_decimalPlaces);
                emitListChanged(emit);
            }
            return cashLinesDone();
        });
    on<UpdatePriceCashInOutItemEvent>(
        [this](const UpdatePriceCashInOutItemEvent &e, Emitter &emit) {
            if (CashInOut *line = lineOf(e.paymentCode)) {
                line->updatePaymentValue(e.value);
                emitListChanged(emit);
            }
            return cashLinesDone();
        });
    on<AutoIncreaseQuantityCashInOutItemEvent>(
        [this](const AutoIncreaseQuantityCashInOutItemEvent &e, Emitter &emit) {
            if (CashInOut *line = lineOf(e.paymentCode)) {
                line->updateQuantity(line->quantity + 1, m_decimalPlaces);
                emitListChanged(emit);
            }
            return cashLinesDone();
        });
    on<AutoDecreaseQuantityCashInOutItemEvent>(
        [this](const AutoDecreaseQuantityCashInOutItemEvent &e, Emitter &emit) {
            if (CashInOut *line = lineOf(e.paymentCode)) {
                // Stops at zero: 1 becomes 0 and 0 stays 0.
                line->updateQuantity(std::max<qint64>(line->quantity - 1, 0), m_decimalPlaces);
                emitListChanged(emit);
            }
            return cashLinesDone();
        });
    on<ResetCashInOutListEvent>([this](const ResetCashInOutListEvent &e, Emitter &emit) {
        // Only lines of the given type go back to 0, while the selection is cleared whichever type
        // it belonged to.
        for (CashInOut &line : m_lines) {
            if (line.paymentType == e.paymentType)
                line.updateQuantity(0, m_decimalPlaces);
        }
        m_selectedCode.clear();
        emitListChanged(emit);
        return cashLinesDone();
    });
}

const QList<CashInOut> &CashInOutBloc::lines() const
{
    return visit([](const auto &s) -> const QList<CashInOut> & { return s.lines; }, state());
}

const QString &CashInOutBloc::selectedCode() const
{
    return visit([](const auto &s) -> const QString & { return s.selectedCode; }, state());
}

CashInOut CashInOutBloc::convertMasterDataToCashInOut(const Promotion &promotion, const Pos &pos)
{
    return CashInOut::forPos(pos, promotion.type, promotion.code, promotion.name, promotion.value);
}

// Adds totalAmountByPrice of the matching lines; with none the result is 0.
double CashInOutBloc::totalOfType(const QList<CashInOut> &lines, const QString &paymentType)
{
    double total = 0.0;
    for (const CashInOut &line : lines) {
        if (line.paymentType == paymentType)
            total += line.totalAmountByPrice;
    }
    return total;
}

// Returns the first match, or null. The pointer is good only until m_lines changes its size.
// Looping over the non-const list detaches it from the copies in emitted states, so editing
// through the pointer leaves those states as they were.
CashInOut *CashInOutBloc::lineOf(const QString &code)
{
    for (CashInOut &line : m_lines) {
        if (line.paymentCode == code)
            return &line;
    }
    return nullptr;
}

void CashInOutBloc::emitListChanged(Emitter &emit)
{
    emit(CashInOutListChangedState{m_lines, m_selectedCode});
}

} // namespace brevane
