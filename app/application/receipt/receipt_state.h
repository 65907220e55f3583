#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/order/order.h"
#include "app/domain/receipt/receipt.h"
#include "app/domain/table/table.h"

#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// What every receipt state shows: the day's receipts, their net sales and the receipt whose
// panels are drawn. States compare over these alone; the extra fields of a state never make two
// states differ.
struct ReceiptView
{
    QList<Receipt> receipts;
    double total = 0.0;
    std::optional<Receipt> receipt;

    bool sameView(const ReceiptView &other) const
    {
        return receipts == other.receipts && total == other.total && receipt == other.receipt;
    }
};

#define BREVANE_RECEIPT_STATE(Name)                                                                \
    static constexpr const char *kName = #Name;                                                    \
    bool operator==(const Name &other) const                                                       \
    {                                                                                              \
        return sameView(other);                                                                    \
    }

struct ReceiptInitial : ReceiptView
{
    BREVANE_RECEIPT_STATE(ReceiptInitial)
};
struct ReceiptLoading : ReceiptView
{
    BREVANE_RECEIPT_STATE(ReceiptLoading)
};
struct ReceiptLoaded : ReceiptView
{
    BREVANE_RECEIPT_STATE(ReceiptLoaded)
};
struct FetchReceiptListFailed : ReceiptView
{
    BREVANE_RECEIPT_STATE(FetchReceiptListFailed)
};
struct ReceiptRequestFailure : ReceiptView
{
    QString message; // translated
    BREVANE_RECEIPT_STATE(ReceiptRequestFailure)
};
struct ReceiptConfirmDelete : ReceiptView
{
    BREVANE_RECEIPT_STATE(ReceiptConfirmDelete)
};
struct ReceiptConfirmRecall : ReceiptView
{
    BREVANE_RECEIPT_STATE(ReceiptConfirmRecall)
};
// The receipt was recalled: its order is open again on `table`.
struct RecallRequestSuccess : ReceiptView
{
    QString openDate;
    Table table;
    qint64 orderCode = 0;
    BREVANE_RECEIPT_STATE(RecallRequestSuccess)
};
// The order behind a check-bill receipt, recomputed, for the check-bill screen.
struct ReceiptCheckBillNavigation : ReceiptView
{
    Order order;
    BREVANE_RECEIPT_STATE(ReceiptCheckBillNavigation)
};
struct FetchingReceiptDetail : ReceiptView
{
    BREVANE_RECEIPT_STATE(FetchingReceiptDetail)
};
struct FetchReceiptDetailSuccess : ReceiptView
{
    BREVANE_RECEIPT_STATE(FetchReceiptDetailSuccess)
};
struct FetchReceiptDetailFailed : ReceiptView
{
    BREVANE_RECEIPT_STATE(FetchReceiptDetailFailed)
};

#undef BREVANE_RECEIPT_STATE

using ReceiptState = OneOf<ReceiptInitial, ReceiptLoading, ReceiptLoaded, FetchReceiptListFailed,
                           ReceiptRequestFailure, ReceiptConfirmDelete, ReceiptConfirmRecall,
                           RecallRequestSuccess, ReceiptCheckBillNavigation, FetchingReceiptDetail,
                           FetchReceiptDetailSuccess, FetchReceiptDetailFailed>;

// The view every receipt state carries.
inline const ReceiptView &receiptViewOf(const ReceiptState &state)
{
    return visit([](const auto &s) -> const ReceiptView & { return s; }, state);
}

// The state's kind, for logs and tests.
inline QString receiptStateName(const ReceiptState &state)
{
    return visit([](const auto &s) { return QString::fromLatin1(s.kName); }, state);
}

} // namespace brevane
