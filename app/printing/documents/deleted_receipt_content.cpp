/*
 * Prepares the slip of a deleted receipt from the pos and receipt stored at construction. build()
 * chooses between the template, fed by parseParamsToDeleteReceipt, and the column of rows from
 * builtInRows. Both take the receipt's figures from ReceiptPrintValues and the order sequence from
 * sequenceText, so that number is formatted alike in the two forms.
 */
#include "app/printing/documents/deleted_receipt_content.h"

#include "app/printing/documents/document_money.h"
#include "app/printing/documents/document_rows.h"
#include "app/printing/documents/receipt_print_values.h"
#include "app/printing/receipt_config.h"
#include "app/printing/render_element.h"

namespace brevane {

namespace {

QString sequenceText(const Receipt &receipt)
{
    return PrinterUtil::formatSequence(QString::number(receipt.orderSequence));
}

} // namespace

DeletedReceiptContent::DeletedReceiptContent(Pos pos, Receipt receipt)
    : m_pos(std::move(pos)), m_receipt(std::move(receipt))
{
}

std::unique_ptr<QWidget> DeletedReceiptContent::build() const
{
    // Kept in a local so that the settings, and the template inside them, stay alive while the
    // document is built.
    const std::shared_ptr<const ReceiptConfig::Settings> settings = ReceiptConfig::settings();
    if (settings->isUseTemplate)
        return buildTemplateDocument(settings->deleteReceiptTemplate, parseParamsToDeleteReceipt());
    return PrinterUtil::createColumn(builtInRows());
}

// The order of the pushes is the order on paper, from the logo down to the order sequence.
PrintRows DeletedReceiptContent::builtInRows() const
{
    const DocumentMoney money(m_pos);
    const Receipt &r = m_receipt;
    PrintRows rows;
    rows.push_back(PrinterUtil::createLogoReceipt());
    rows.push_back(PrinterUtil::posPrinterStatus(
        QStringLiteral(" ") + DocumentRows::label("deletedSlip") + QStringLiteral(" ")));
    DocumentRows::append(rows, PrinterUtil::createPosHeader(m_pos));
    DocumentRows::append(rows, ReceiptPrintValues::headRows(r, m_pos));
    DocumentRows::append(rows, ReceiptPrintValues::amountRows(r, money));
    // The second text is empty because guests and table are all this line has to show.
    rows.push_back(PrinterUtil::addPaymentInformation(
        DocumentRows::guestAndTable(QString::number(r.guest), r.tableName), QString()));
    rows.push_back(PrinterUtil::addCenterRightText(QStringLiteral("[") + sequenceText(r) +
                                                   QStringLiteral("]")));
    return rows;
}

Json DeletedReceiptContent::parseParamsToDeleteReceipt() const
{
    const DocumentMoney money(m_pos);
    // Gathers the common receipt values first; only the keys named below are passed on. A key that
    // addCommonParams gains later stays out of this template until it is listed here as well.
    Json common;
    ReceiptPrintValues::addCommonParams(common, m_receipt, m_pos, money);

    Json p;
    // Names are copied unchanged, so each has to match the spelling used by addCommonParams; the
    // compiler cannot check these strings.
    for (const char *key : {"storeName",
                            "storePhone",
                            "firstLineStoreAddress",
                            "secondLineStoreAddress",
                            "storeWebsite",
                            "noNumber",
                            "timePayment",
                            "username",
                            "checkNumber",
                            "subTotal",
                            "subTotalConvert",
                            "discountBillName",
                            "discountBillValue",
                            "discountBillConvertValue",
                            "orderList",
                            "taxList",
                            "total",
                            "totalConvert",
                            "voucherList",
                            "paymentList",
                            "serviceChargeName",
                            "serviceChargeValue",
                            "serviceChargeConvertValue",
                            "changeValue",
                            "changeConvertValue",
                            "cashTipValue",
                            "cashTipConvertValue",
                            "creditTipValue",
                            "creditTipConvertValue",
                            "guest",
                            "tableName"})
        p[key] = common[key];
    // Comes from the receipt itself and not from common, with the same text as in the built-in
    // layout but without its square brackets.
    p["orderSequence"] = json::str(sequenceText(m_receipt));
    // Copied the same way as the first list, so the rule on matching names holds here too.
    for (const char *key :
         {"originCurrency", "destinationCurrency", "exchangeRate", "origin", "destination"})
        p[key] = common[key];
    return p;
}

} // namespace brevane
