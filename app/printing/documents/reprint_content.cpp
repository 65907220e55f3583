/*
 * Lays out a second print of a stored receipt, either from the configured template or as built-in
 * rows. build() picks the path from the settings: the template gets the map from
 * parseParamsToRePrintReceipt, the other path stacks builtInRows into a column. Both take the
 * receipt's content from ReceiptPrintValues and add what belongs to the reprint itself: the time
 * of printing, the deleted marker and the QR code. The object only reads its own copies, so it can
 * build more than once, with a fresh time on each call.
 */
#include "app/printing/documents/reprint_content.h"

#include "app/core/translator.h"
#include "app/printing/documents/document_money.h"
#include "app/printing/documents/document_rows.h"
#include "app/printing/documents/receipt_print_values.h"
#include "app/printing/receipt_config.h"
#include "app/printing/render_element.h"

namespace brevane {

RePrintContent::RePrintContent(Receipt receipt, Pos pos, QString guest, QString tableName)
    : m_receipt(std::move(receipt)), m_pos(std::move(pos)), m_guest(std::move(guest)),
      m_tableName(std::move(tableName))
{
}

std::unique_ptr<QWidget> RePrintContent::build() const
{
    // Held for the whole call, so the flag and the template come from the same settings object and
    // the template text stays alive while it is used.
    const std::shared_ptr<const ReceiptConfig::Settings> settings = ReceiptConfig::settings();
    if (settings->isUseTemplate)
        return buildTemplateDocument(
            settings->reprintTemplate,
            parseParamsToRePrintReceipt(DocumentRows::dateTimeText(DocumentRows::now())));
    return PrinterUtil::createColumn(builtInRows());
}

PrintRows RePrintContent::builtInRows() const
{
    const DocumentMoney money(m_pos);
    const Receipt &r = m_receipt;
    PrintRows rows;
    rows.push_back(PrinterUtil::createLogoReceipt());
    rows.push_back(PrinterUtil::posPrinterStatus(
        QStringLiteral(" ") + tr(QStringLiteral("action.reprint")) + QStringLiteral(" ")));
    // This is the time of this print; the time of payment follows further down, in the rows from
    // headRows.
    rows.push_back(PrinterUtil::addCenterText(DocumentRows::dateTimeText(DocumentRows::now())));
    if (r.isDeleted)
        rows.push_back(PrinterUtil::posPrinterStatus(
            QStringLiteral(" ") + DocumentRows::label("deletedSlip") + QStringLiteral(" ")));
    DocumentRows::append(rows, PrinterUtil::createPosHeader(m_pos));
    DocumentRows::append(rows, ReceiptPrintValues::headRows(r, m_pos));
    DocumentRows::append(rows, ReceiptPrintValues::amountRows(r, money));
    // Guests and table fill the label side, and the amount side stays empty. They come from the
    // constructor arguments, while the template reads them from the receipt; printReprint passes
    // the receipt's own values, which keeps both layouts equal.
    rows.push_back(PrinterUtil::addPaymentInformation(
        DocumentRows::guestAndTable(m_guest, m_tableName), QString()));
    if (r.isDeleted)
        rows.push_back(PrinterUtil::addCenterRightText(
            QStringLiteral("[") + PrinterUtil::formatSequence(QString::number(r.orderSequence)) +
            QStringLiteral("]")));
    DocumentRows::append(rows, DocumentRows::footer(ReceiptConfig::settings()->contentFooter));
    // Needs both a stored QR text and a receipt that is not deleted; the template's "qrString"
    // follows the same condition.
    if (r.qrString && !r.isDeleted)
        rows.push_back(DocumentRows::qrCode(*r.qrString));
    return rows;
}

Json RePrintContent::parseParamsToRePrintReceipt(const QString &currentDateTimeString) const
{
    const DocumentMoney money(m_pos);
    Json common;
    ReceiptPrintValues::addCommonParams(common, m_receipt, m_pos, money);

    Json p;
    p["currentdateTimeString"] = json::str(currentDateTimeString);
    // This text goes to the template as it stands, untranslated, unlike the marker row of the
    // built-in layout, which uses a label.
    p["subTitle"] = m_receipt.isDeleted ? json::str(QStringLiteral("DeletedSlip")) : Json();
    // Copies the shared values one by one, so a key newly added to addCommonParams does not reach
    // the reprint template until it is listed here too.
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
                            "serviceChargeName",
                            "serviceChargeValue",
                            "serviceChargeConvertValue",
                            "orderList",
                            "taxList",
                            "total",
                            "totalConvert",
                            "voucherList",
                            "paymentList",
                            "changeValue",
                            "changeConvertValue",
                            "cashTipValue",
                            "cashTipConvertValue",
                            "creditTipValue",
                            "creditTipConvertValue",
                            "guest",
                            "tableName",
                            "originCurrency",
                            "destinationCurrency",
                            "exchangeRate",
                            "origin",
                            "destination"})
        p[key] = common[key];
    p["qrString"] =
        m_receipt.qrString && !m_receipt.isDeleted ? json::str(*m_receipt.qrString) : Json();
    return p;
}

} // namespace brevane
