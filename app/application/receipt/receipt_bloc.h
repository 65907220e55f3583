#pragma once

#include "app/application/receipt/receipt_event.h"
#include "app/application/receipt/receipt_state.h"
#include "app/bloc/bloc.h"
#include "app/domain/pos.h"
#include "app/domain/receipt/receipt.h"
#include "app/domain/reference/reason_message.h"

#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// The receipts of one business day of this POS, and what can be done to one of them: select it,
// delete or recall it for a reason, print it again, enter its tips, and pay a checked bill on the
// check-bill screen. The receipt list screen creates one for as long as it is open.
//
// The selected receipt always follows the latest list: after every fetch it is the fresh record
// with the same check number, or none once the receipt is gone, so the screen never offers an
// action on a receipt that has changed meanwhile (a deleted one, say).
class ReceiptBloc : public Bloc<ReceiptEvent, ReceiptState>
{
public:
    // The busy texts of the long steps.
    static constexpr const char *kDeleting = "Deleting...";
    static constexpr const char *kRecalling = "Recalling...";
    static constexpr const char *kLoadingOrder = "Loading Order...";

    explicit ReceiptBloc(Pos pos, QObject *parent = nullptr);

    const Pos &pos() const { return m_pos; }
    int decimalDigits() const;
    const std::optional<Receipt> &selectedReceipt() const { return m_selectedReceipt; }
    const std::optional<ReasonMessage> &reasonMessage() const { return m_reasonMessage; }
    const QString &openDate() const { return m_openDate; }
    const QList<Receipt> &receipts() const { return m_receipts; }
    double total() const { return m_total; }

    // Derives the cash received and the change of a receipt from its cash tip, after the tip
    // entry: a tip beside a card (or other) payment is paid in cash on top of what the card did
    // not cover; on a cash-only bill it is taken from the cash received, vouchers counting as
    // paid. The credit tip plays no part here.
    static void recomputeCashForTip(Receipt &receipt);

private:
    template <class S> S makeState(std::optional<Receipt> receipt = std::nullopt) const;
    // Fetches the list of `m_openDate` into the holder; emits FetchReceiptListFailed and answers
    // false when it does not come.
    // Reads the day's receipts; on failure the list is emptied (FetchReceiptListFailed) unless
    // `emptyOnFailure` is false, when it stays as it was.
    QCoro::Task<bool> loadList(Emitter &emit, bool emptyOnFailure = true);
    void followSelection();

    QCoro::Task<> fetchReceiptList(FetchReceiptList event, Emitter &emit);
    QCoro::Task<> fetchReceiptDetail(FetchReceiptDetail event, Emitter &emit);
    QCoro::Task<> deleteReceipt(DeleteReceiptRequest event, Emitter &emit);
    QCoro::Task<> recallReceipt(RecallReceiptRequest event, Emitter &emit);
    // Leaves on the recalled order, on the server, the payments of its other live receipts and
    // no other (those receipts read under every POS they may be filed under); where they cannot
    // be read or do not make up the rest of the bill, changes nothing and tells staff so.
    QCoro::Task<> dropVoidedPayments(Receipt voided, qint64 orderCode, QString openDate);
    QCoro::Task<> prepare(bool forRecall, Emitter &emit);
    QCoro::Task<> rePrint(Emitter &emit);
    QCoro::Task<> updateTip(UpdateTipRequest event, Emitter &emit);
    QCoro::Task<> navigateToCheckBill(Emitter &emit);

    Pos m_pos;
    std::optional<Receipt> m_selectedReceipt;
    QString m_openDate;
    double m_total = 0.0;
    QList<Receipt> m_receipts;
    std::optional<ReasonMessage> m_reasonMessage;
    bool m_loadingOrder = false;
    // A reprint is being checked or printed; another tap meanwhile prints nothing.
    bool m_reprinting = false;
};

} // namespace brevane
