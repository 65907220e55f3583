#pragma once

#include "app/domain/order/order.h"
#include "app/domain/order/order_item.h"
#include "app/domain/order/promotion.h"
#include "app/domain/pos.h"
#include "app/domain/receipt/receipt_item_discount.h"
#include "app/domain/receipt/receipt_main_item.h"
#include "app/domain/reference/currency.h"
#include "app/domain/reference/currency_rate.h"
#include "app/domain/user.h"
#include "app/printing/printer_model.h"
#include "app/printing/render_element.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QStringList>

#include <optional>

class QFont;

namespace brevane {

class TextElement;

// Rows and blocks of a printed document, top to bottom; the caller stacks them in its column
// (which takes ownership).
using PrintRows = TemplateWidgets;

// The printing toolbox: the configured printer, strip cutting, template elements, and the
// layout kit of the built-in documents. Documents are 550 dots wide, divided into 40 grid
// columns of 13.75 dots; every size below is in dots of the printed image.
class PrinterUtil
{
public:
    // ---- Printer and pipeline ----

    // The configured printer: on a handheld its own preferences, elsewhere receipt_config.json.
    // Throws CustomException with the translated "clientError.printerInfoEmpty" when the type or
    // the address is missing or empty.
    static PrinterSettings getPrinterInfo();
    // Strips of at most 550 × 500 pixels, top to bottom; the last holds the remaining rows.
    static QList<QImage> splitImage(const QImage &image);
    // The screen elements of one template element with the document's params.
    static TemplateWidgets renderComponent(const Json &element, const Json &params)
    {
        return RenderElement::renderComponent(element, params);
    }

    // ---- Grid and presets ----

    static constexpr int kPaperWidth = 550;
    static constexpr int kColumns = 40;
    static double widthPerColumn() { return double(kPaperWidth) / kColumns; }
    static QList<double> threeColumnSizeDefault();               // 16, 10, 14 columns
    static QList<double> threeColumnSizeMiddle();                // 10, 18, 12
    static QList<double> deleteOrderItemTableSize();             // 23, 3, 14
    static QList<double> deleteTableSize();                      // 16, 7, 3, 14
    static const QList<Qt::Alignment> threeColumnAlignDefault;   // left, right, right
    static const QList<Qt::Alignment> deleteOrderItemTableAlign; // left, right, right
    static const QList<Qt::Alignment> cashInOutAlignment;        // right, right, right
    static const QList<Qt::Alignment> deleteTableAlign;          // left, left, right, right

    // ---- Text styles ----

    // The font of printed text: family "printer" unless `family` says otherwise.
    static QFont printFont(double size, bool bold = false,
                           const QString &family = QStringLiteral("printer"));
    // Normal text: 24 dots, "printer", wrapping in its cell.
    static std::unique_ptr<TextElement> createText(const QString &text);
    // Bold text: 35 dots, the default family, bold, wrapping.
    static std::unique_ptr<TextElement> createBoldText(const QString &text);
    // Centred-line text: 23 dots, "printer", centred.
    static std::unique_ptr<TextElement> createTextWithLetterSpacing(const QString &text);
    // Header text: 24 dots, the default family.
    static std::unique_ptr<TextElement> createHeaderText(const QString &text);

    // ---- Single lines ----

    // The text centred on the paper in the centred-line style; nothing for an empty text.
    static std::unique_ptr<QWidget> addCenterText(const QString &text);
    // The text centred in the large style (35 dots, "printer", not bold), 10 dots of margin on
    // its right.
    static std::unique_ptr<QWidget> addCenterBoldText(const QString &text);
    // An empty left half, the text right-aligned in the right half.
    static std::unique_ptr<QWidget> addCenterRightText(const QString &text);
    // Two texts at the left and the right edge of the paper.
    static std::unique_ptr<QWidget> rowSpacing(const QString &left, const QString &right);
    // An empty vertical gap of 20 dots.
    static std::unique_ptr<QWidget> breakLine();
    // An empty horizontal gap of 10 dots.
    static std::unique_ptr<QWidget> breakColumn();
    // 40 "-" characters, one per grid column, across the paper.
    static std::unique_ptr<QWidget> createDashLine();
    // The text framed by asterisks (n = (40 - length) / 2 on each side), one character per grid
    // column, centred on the paper.
    static std::unique_ptr<QWidget> posPrinterStatus(const QString &text);
    static QString bannerText(const QString &text);
    // The logo "images/printerlogo.bmp", centred, scaled down to the paper width when wider.
    static std::unique_ptr<QWidget> createLogoReceipt();
    // Left half: the date and time (now when none) in the DATE_TIME_FORMAT pattern; right half:
    // the text, right-aligned.
    static std::unique_ptr<QWidget>
    addDatetime(const QString &text, std::optional<QDateTime> datetimeValue = std::nullopt);
    // Left half the label, right half the value right-aligned; both bold when asked.
    static std::unique_ptr<QWidget> addPaymentInformation(const QString &label,
                                                          const QString &value, bool bold = false);

    // ---- Tables ----

    // One row per list of texts; cell i has the i-th width and alignment, table-cell style
    // (24 dots, "printer", at most 2 lines). A row may have fewer cells than widths; more is a
    // caller's error (std::invalid_argument).
    static std::unique_ptr<QWidget> addTablePrinting(const QList<QStringList> &rows,
                                                     const QList<Qt::Alignment> &alignments,
                                                     const QList<double> &widths);

    // ---- Headers ----

    // Five centred lines: store name; "TEL " and the phone; the two address lines; the website
    // (an empty line prints nothing; "TEL " always prints).
    static PrintRows createPosHeader(const Pos &pos);
    // The header of the cash, open-POS and settlement printouts: store name and phone (when
    // shown), the current date and time, store and POS number, accounting date and settle
    // number (when given and not "0"), staff.
    static PrintRows posHeader(const Pos &pos, const User &user, bool isShowStoreInfo = true,
                               const std::optional<QString> &settleNumber = std::nullopt);
    // The main currency of the POS: the origin of its currency rate, when it has one.
    static std::optional<Currency> currencyOf(const Pos &pos);

    // ---- Item blocks ----

    // Cuts a printed line's name (or translated name) as the screens cut names: at most three
    // lines, ending in an ellipsis where cut. The built-in item rows and the templates' name
    // texts both print names through it.
    static void cutAsName(TextElement &text);
    // The heading row of an item block: item, price, quantity, total.
    static std::unique_ptr<QWidget> createHeaderItemList();
    // The two or three rows of one line: tax rate and name; the translated name when there is
    // one; unit price, quantity and total. The option form wins over the sub-topping form. A
    // name, and a translated name, take at most three lines, ending in an ellipsis where cut;
    // the tax rate stays on the name's first line.
    static PrintRows addItemWidget(const QString &name, double unitPrice, qint64 quantity,
                                   double totalPrice, bool optionForm, bool subToppingForm,
                                   const std::optional<Currency> &currency,
                                   const QString &translatedName, double taxRate);
    // The two rows of an item discount: its name (with "- " in front unless it has a "-"), then
    // the value per unit, the quantity and the negated amount. `percentText` is the display of
    // a percent discount; without it the value per unit is the amount divided by the quantity
    // (the amount itself for a quantity of 0).
    static PrintRows addItemDiscountRows(const QString &name,
                                         const std::optional<QString> &percentText, qint64 quantity,
                                         double monetaryValue,
                                         const std::optional<Currency> &currency);

    // The two rows of the first item discount of an order line.
    static PrintRows addItemDiscountWidget(const Promotion &promotion, const Pos &pos);
    // The item block of an order: heading, dash line, each line with its priced topping lines,
    // priced option items and first item discount, dash line.
    static PrintRows createItemList(const QList<OrderItem> &items, const Pos &pos);
    // The two rows of the first discount of a receipt line.
    static PrintRows addReceiptItemDiscountWidget(const ReceiptItemDiscount &discount,
                                                  const Pos &pos);
    // The item block of a stored receipt: heading, dash line, each line with its toppings
    // (priced ones, and unpriced ones that hold toppings of their own) and first discount, dash
    // line.
    static PrintRows createReceiptItemList(const QList<ReceiptMainItem> &items, const Pos &pos);

    // ---- Amounts and numbers ----

    // An amount with the main currency's decimals, and its symbol when IS_SHOW_CURRENCY is on.
    static QString amountWithSymbol(double amount, const std::optional<Currency> &currency);
    // An amount with the main currency's decimals and no symbol.
    static QString plainAmount(double amount, const std::optional<Currency> &currency);
    // The amount in the second currency (amount × destination value / origin value, with the
    // destination's decimals); none without a usable rate: no rate, no destination, or an origin
    // value of 0 or less.
    static std::optional<QString> convertedAmount(double amount, const CurrencyRate *rate);
    // Whether the rate gives a second currency at all.
    static bool hasDestinationCurrency(const CurrencyRate *rate);
    // A tax rate as printed: no needless fraction ("10%"), a real one kept ("8.5%").
    static QString taxRateText(double rate);
    // "0" characters in front of the text up to `length`; a longer text stays as it is.
    static QString padded(const QString &text, int length);
    // The receipt number: the order sequence padded to 6, ":", the POS code.
    static QString getNoNumber(qint64 orderSequence, const QString &posCode);
    static QString getNoNumber(const Order &order);
    // The check number padded to 6; empty below 1.
    static QString getCheckNoNumber(qint64 checkNumber);
    // The order sequence padded to 5.
    static QString getOrderSequence(qint64 orderSequence);
    static QString getOrderSequence(const Order &order);
    // The order sequence as it travels ("order_sequence" is kept as received).
    static QString orderSequenceText(const Order &order);
    static QString formatSequence(const QString &text) { return padded(text, 6); }

    // ---- Documents ----

    // The rows stacked top to bottom, each centred, on white: a whole document.
    static std::unique_ptr<QWidget> createColumn(PrintRows rows);
};

} // namespace brevane
