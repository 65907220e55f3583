#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/receipt/receipt.h"
#include "app/domain/reference/reason_message.h"

#include <QString>

namespace brevane {

// What the receipt list and the receipt detail ask of the receipt holder.
struct FetchReceiptList
{
    QString openDate;
};
struct FetchReceiptDetail
{
    QString openDate;
    qint64 checkNumber = 0;
    QString posCode;
};
struct SelectReceiptRequest
{
    Receipt receipt;
};
struct DeleteReceiptRequest
{
    QString openDate;
};
struct RecallReceiptRequest
{
    QString openDate;
};
struct PrepareDeleteReceiptRequest
{
};
struct PrepareRecallReceiptRequest
{
};
struct RePrintReceiptRequest
{
};
struct ReceiptSelectReasonRequest
{
    ReasonMessage reasonMessage;
};
struct ReceiptClearReasonRequest
{
};
// The receipt carries the tips entered in the tip dialog.
struct UpdateTipRequest
{
    Receipt receipt;
};
struct ReceiptCheckBillRequest
{
};

using ReceiptEvent =
    OneOf<FetchReceiptList, FetchReceiptDetail, SelectReceiptRequest, DeleteReceiptRequest,
          RecallReceiptRequest, PrepareDeleteReceiptRequest, PrepareRecallReceiptRequest,
          RePrintReceiptRequest, ReceiptSelectReasonRequest, ReceiptClearReasonRequest,
          UpdateTipRequest, ReceiptCheckBillRequest>;

} // namespace brevane
