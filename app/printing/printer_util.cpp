/*
 * Builds the parts of printed documents as widgets: text lines, tables, store headers, item lists
 * and the numbers on them. The text makers set font and alignment, GridRow places the texts on a
 * 40-column grid, and createColumn stacks finished rows on a white background; splitImage cuts a
 * picture into strips for the printer. Rows are handed on as unique_ptr, and ownership passes to
 * the parent widget when they are added. Item amounts are formatted with the currency of the Pos,
 * so a missing currency prints without decimals and without a symbol.
 */
#include "app/printing/printer_util.h"

#include "app/core/app_data.h"
#include "app/core/clock.h"
#include "app/core/custom_exception.h"
#include "app/core/file_reader.h"
#include "app/core/number_format.h"
#include "app/core/pipe.h"
#include "app/core/platform.h"
#include "app/core/translator.h"
#include "app/printing/document_renderer.h"
#include "app/printing/grid_row.h"
#include "app/printing/image_strips.h"
#include "app/printing/print_image.h"
#include "app/printing/receipt_config.h"
#include "app/ui_kit/text_element.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace brevane {

// Returns the configured printer or throws, so a caller never gets an empty type or an empty
// address. A handheld reads the app data, other platforms the receipt settings, and an unset value
// is treated like an empty one.
PrinterSettings PrinterUtil::getPrinterInfo()
{
    std::optional<QString> type;
    std::optional<QString> information;
    if (Platform::isHandheld()) {
        type = AppData::instance().printerType;
        information = AppData::instance().printerInformation;
    } else {
        // The shared pointer keeps this set of settings alive while both values are read from it.
        const std::shared_ptr<const ReceiptConfig::Settings> settings = ReceiptConfig::settings();
        type = settings->printerType;
        information = settings->printerInfo;
    }
    if (!type || type->isEmpty() || !information || information->isEmpty())
        throw CustomException(tr(QStringLiteral("clientError.printerInfoEmpty")));
    return {*type, *information};
}

QList<QImage> PrinterUtil::splitImage(const QImage &image)
{
    // The width is the paper's and a strip holds up to 500 rows, so a picture of 1001 rows becomes
    // three strips, the last with a single row.
    return splitIntoStrips(image, 550, 500);
}

// ---- Grid and presets ----

namespace {

// Turns column counts into dots. With 13.75 dots per column, {16, 10, 14} becomes 220, 137.5 and
// 192.5, together 550; the counts of a preset must add up to 40 for a table to fill the paper.
QList<double> columns(std::initializer_list<int> counts)
{
    QList<double> widths;
    for (int count : counts)
        widths.push_back(count * PrinterUtil::widthPerColumn());
    return widths;
}

const double kHalf = PrinterUtil::kPaperWidth / 2.0;

// Base of the text makers here. It sets font, colour, alignment, line limit and overflow, so a
// caller that wants another value has to change it afterwards, as aligned and nameText do.
std::unique_ptr<TextElement> styledText(const QString &text, const QFont &font,
                                        Qt::Alignment alignment = Qt::AlignLeft, int maxLines = 0)
{
    auto element = std::make_unique<TextElement>(text);
    element->setTextFont(font);
    element->setColor(Qt::black);
    element->setTextAlignment(alignment);
    element->setMaxLines(maxLines);
    element->setOverflow(TextElement::Overflow::Clip);
    return element;
}

std::unique_ptr<TextElement> nameText(const QString &text)
{
    auto element = styledText(text, PrinterUtil::printFont(24));
    // Must follow styledText, which has just set the overflow to clipping and the line limit to 0.
    PrinterUtil::cutAsName(*element);
    return element;
}

std::unique_ptr<TextElement> aligned(std::unique_ptr<TextElement> text, Qt::Alignment alignment)
{
    text->setTextAlignment(alignment);
    return text;
}

// One character per grid column, the row centred on the paper. A character wider than its
// column (capitals such as "D" or "M") is narrowed so that it prints whole instead of cut at the
// column's edges.
std::unique_ptr<QWidget> characterCells(const QString &text)
{
    // Called before the metrics are made, since the measured advances decide which characters are
    // narrowed.
    DocumentRenderer::installFontFamilies();
    const double cell = PrinterUtil::widthPerColumn();
    const QFont normal = PrinterUtil::printFont(24);
    const QFontMetricsF metrics(normal);
    auto row = std::make_unique<GridRow>();
    for (const QChar c : text) {
        auto glyph = aligned(PrinterUtil::createText(QString(c)), Qt::AlignHCenter);
        const double advance = metrics.horizontalAdvance(c);
        if (advance > cell) {
            QFont smaller = normal;
            // The stretch is a percentage, rounded down so that the character stays within its
            // column: an advance of 16 on 13.75 dots gives 85, about 13.6 dots. The lower bound of
            // 1 keeps the value in the range QFont accepts.
            smaller.setStretch(std::max(1, int(std::floor(100 * cell / advance))));
            glyph->setTextFont(smaller);
        }
        row->addCell(glyph.release(), cell, Qt::AlignHCenter);
    }
    return row;
}

// Splits the paper into two equal cells. Either side may be null: its cell stays empty but keeps
// its width, so the other text does not move.
std::unique_ptr<QWidget> halves(std::unique_ptr<QWidget> left, std::unique_ptr<QWidget> right)
{
    auto row = std::make_unique<GridRow>();
    row->addCell(left.release(), kHalf, Qt::AlignLeft);
    row->addCell(right.release(), kHalf, Qt::AlignRight);
    return row;
}

std::unique_ptr<QWidget> gap(int width, int height)
{
    auto spacer = std::make_unique<QWidget>();
    spacer->setFixedSize(width, height);
    return spacer;
}

} // namespace

// The size presets each add up to 40 columns, here 16 + 10 + 14. A preset and the alignment list
// used with it both need an entry for each cell of a row, because addTablePrinting pairs them by
// index.
QList<double> PrinterUtil::threeColumnSizeDefault()
{
    return columns({16, 10, 14});
}

QList<double> PrinterUtil::threeColumnSizeMiddle()
{
    return columns({10, 18, 12});
}

QList<double> PrinterUtil::deleteOrderItemTableSize()
{
    return columns({23, 3, 14});
}

QList<double> PrinterUtil::deleteTableSize()
{
    return columns({16, 7, 3, 14});
}

const QList<Qt::Alignment> PrinterUtil::threeColumnAlignDefault{Qt::AlignLeft, Qt::AlignRight,
                                                                Qt::AlignRight};
const QList<Qt::Alignment> PrinterUtil::deleteOrderItemTableAlign{Qt::AlignLeft, Qt::AlignRight,
                                                                  Qt::AlignRight};
const QList<Qt::Alignment> PrinterUtil::cashInOutAlignment{Qt::AlignRight, Qt::AlignRight,
                                                           Qt::AlignRight};
const QList<Qt::Alignment> PrinterUtil::deleteTableAlign{Qt::AlignLeft, Qt::AlignLeft,
                                                         Qt::AlignRight, Qt::AlignRight};

// ---- Text styles ----

QFont PrinterUtil::printFont(double size, bool bold, const QString &family)
{
    QFont font(family);
    // Sizes are in pixels, so the text does not depend on the screen's resolution setting. The
    // lower bound matters for sizes under 0.5, which round to 0, a pixel size QFont rejects.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

std::unique_ptr<TextElement> PrinterUtil::createText(const QString &text)
{
    return styledText(text, printFont(24));
}

std::unique_ptr<TextElement> PrinterUtil::createBoldText(const QString &text)
{
    return styledText(text, printFont(35, true, QStringLiteral("Noto Sans")));
}

std::unique_ptr<TextElement> PrinterUtil::createTextWithLetterSpacing(const QString &text)
{
    return styledText(text, printFont(23), Qt::AlignHCenter);
}

std::unique_ptr<TextElement> PrinterUtil::createHeaderText(const QString &text)
{
    return styledText(text, printFont(24, false, QStringLiteral("Noto Sans")));
}

// ---- Single lines ----

std::unique_ptr<QWidget> PrinterUtil::addCenterText(const QString &text)
{
    // Callers add the result without testing it, so an empty text gives a widget of no size rather
    // than null; createColumn dereferences each row it gets.
    if (text.isEmpty())
        return gap(0, 0);
    auto row = std::make_unique<GridRow>();
    row->addCell(createTextWithLetterSpacing(text).release(), kPaperWidth, Qt::AlignHCenter);
    return row;
}

std::unique_ptr<QWidget> PrinterUtil::addCenterBoldText(const QString &text)
{
    auto row = std::make_unique<GridRow>();
    // The cell is 10 dots short of the paper and an empty cell makes up the rest, so the text is
    // centred at 270 dots instead of 275.
    row->addCell(styledText(text, printFont(35), Qt::AlignHCenter).release(), kPaperWidth - 10,
                 Qt::AlignHCenter);
    row->addCell(nullptr, 10);
    return row;
}

std::unique_ptr<QWidget> PrinterUtil::addCenterRightText(const QString &text)
{
    return halves(nullptr, aligned(createText(text), Qt::AlignRight));
}

std::unique_ptr<QWidget> PrinterUtil::rowSpacing(const QString &left, const QString &right)
{
    return halves(createText(left), aligned(createText(right), Qt::AlignRight));
}

std::unique_ptr<QWidget> PrinterUtil::breakLine()
{
    return gap(0, 20);
}

std::unique_ptr<QWidget> PrinterUtil::breakColumn()
{
    return gap(10, 0);
}

std::unique_ptr<QWidget> PrinterUtil::createDashLine()
{
    return characterCells(QString(kColumns, QLatin1Char('-')));
}

QString PrinterUtil::bannerText(const QString &text)
{
    // "Reprint" has 7 characters, so (40 - 7) / 2 gives 16 stars on each side and 39 characters in
    // total; the odd column is left over. A text longer than the grid can give a negative count,
    // which becomes 0.
    const int n = (kColumns - int(text.size())) / 2;
    const QString stars(std::max(0, n), QLatin1Char('*'));
    return stars + text + stars;
}

std::unique_ptr<QWidget> PrinterUtil::posPrinterStatus(const QString &text)
{
    // The asterisks take one column each; the words take as many columns as they have characters
    // but are set as one text, so that narrow letters keep their natural spacing ("Reprint",
    // not "Repr int").
    DocumentRenderer::installFontFamilies();
    const double cell = widthPerColumn();
    const int n = std::max(0, (kColumns - int(text.size())) / 2);
    // For "Reprint" the row holds 32 stars and 7 columns of words, 39 * 13.75 = 536.25 dots, and
    // relies on createColumn to centre it.
    auto row = std::make_unique<GridRow>();
    const auto star = [&] {
        row->addCell(aligned(createText(QStringLiteral("*")), Qt::AlignHCenter).release(), cell,
                     Qt::AlignHCenter);
    };
    for (int i = 0; i < n; ++i)
        star();
    // Words of more than 40 characters are limited to the paper's width; the star count above is
    // then 0.
    const double width = std::min(double(kPaperWidth), cell * double(text.size()));
    auto words = aligned(createText(text), Qt::AlignHCenter);
    words->setObjectName(QStringLiteral("bannerWords"));
    const QFont normal = printFont(24);
    const double advance = QFontMetricsF(normal).horizontalAdvance(text);
    // Narrows the words only when they do not fit their columns: 50 characters measuring 600 dots
    // get 550, so the stretch is 91.67 rounded down to 91. The test for a positive width covers an
    // empty text.
    if (advance > width && width > 0) {
        QFont narrower = normal;
        narrower.setStretch(std::max(1, int(std::floor(100 * width / advance))));
        words->setTextFont(narrower);
    }
    row->addCell(words.release(), width, Qt::AlignHCenter);
    for (int i = 0; i < n; ++i)
        star();
    return row;
}

std::unique_ptr<QWidget> PrinterUtil::createLogoReceipt()
{
    auto row = std::make_unique<GridRow>();
    auto logo = std::make_unique<PrintImage>(QImage(QStringLiteral(":/images/printerlogo.bmp")));
    // GridRow uses the maximum width to place the logo by its alignment. A picture wider than the
    // paper is limited to it and scaled down by PrintImage; one that did not load has width 0, and
    // the lower bound then makes the widget 1 dot wide and no dots high.
    logo->setMaximumWidth(std::min(kPaperWidth, std::max(1, logo->sizeHint().width())));
    row->addCell(logo.release(), kPaperWidth, Qt::AlignHCenter);
    return row;
}

std::unique_ptr<QWidget> PrinterUtil::addDatetime(const QString &text,
                                                  std::optional<QDateTime> datetimeValue)
{
    const QDateTime when = datetimeValue.value_or(Clock::instance().now());
    const QString pattern =
        ReceiptConfig::settings()->dateTimeFormat.value_or(QStringLiteral("dd/MM/yyyy h:mm a"));
    return halves(createText(Pipe::formatPattern(when, pattern)),
                  aligned(createText(text), Qt::AlignRight));
}

std::unique_ptr<QWidget> PrinterUtil::addPaymentInformation(const QString &label,
                                                            const QString &value, bool bold)
{
    // Bold text is also larger, 35 instead of 24 pixels, so label and value switch together.
    auto left = bold ? createBoldText(label) : createText(label);
    auto right = bold ? createBoldText(value) : createText(value);
    return halves(std::move(left), aligned(std::move(right), Qt::AlignRight));
}

// ---- Tables ----

std::unique_ptr<QWidget> PrinterUtil::addTablePrinting(const QList<QStringList> &rows,
                                                       const QList<Qt::Alignment> &alignments,
                                                       const QList<double> &widths)
{
    PrintRows out;
    for (const QStringList &cells : rows) {
        // Checked before the cells are read, because widths and alignments are indexed by cell.
        // Fewer cells are accepted, but the row is then narrower and createColumn centres it, so
        // its columns do not line up with those of full rows; empty strings keep the place.
        if (cells.size() > widths.size() || cells.size() > alignments.size())
            throw std::invalid_argument("a table row has more cells than the table has columns");
        auto row = std::make_unique<GridRow>();
        for (qsizetype i = 0; i < cells.size(); ++i)
            row->addCell(styledText(cells[i], printFont(24), alignments[i], 2).release(), widths[i],
                         alignments[i]);
        out.push_back(std::move(row));
    }
    return createColumn(std::move(out));
}

// ---- Headers ----

std::optional<Currency> PrinterUtil::currencyOf(const Pos &pos)
{
    // Both the currency and its origin can be unset, and either case counts as no currency.
    if (!pos.currency || !pos.currency->origin)
        return std::nullopt;
    return pos.currency->origin;
}

PrintRows PrinterUtil::createPosHeader(const Pos &pos)
{
    PrintRows rows;
    rows.push_back(addCenterText(pos.storeName));
    // The prefix makes this text non-empty, so the line takes up paper even without a phone
    // number, while the other fields take none when empty.
    rows.push_back(addCenterText(QStringLiteral("TEL ") + pos.storePhone));
    rows.push_back(addCenterText(pos.firstLineStoreAddress));
    rows.push_back(addCenterText(pos.secondLineStoreAddress));
    rows.push_back(addCenterText(pos.storeWebsite));
    return rows;
}

PrintRows PrinterUtil::posHeader(const Pos &pos, const User &user, bool isShowStoreInfo,
                                 const std::optional<QString> &settleNumber)
{
    PrintRows rows;
    // Gives the text the whole paper width, so its alignment counts from the paper's edges; a
    // narrower row would itself be centred by createColumn.
    auto full = [](std::unique_ptr<TextElement> text, Qt::Alignment alignment) {
        text->setTextAlignment(alignment);
        auto row = std::make_unique<GridRow>();
        row->addCell(text.release(), kPaperWidth, alignment);
        return row;
    };
    if (isShowStoreInfo) {
        rows.push_back(full(createHeaderText(pos.storeName), Qt::AlignHCenter));
        rows.push_back(full(createHeaderText(pos.storePhone), Qt::AlignHCenter));
    }
    const QString now =
        Pipe::dateFormat(Clock::instance().now(),
                         FileReader::settings()->dateFormat + QStringLiteral(" (E) h:mm a"));
    rows.push_back(full(createHeaderText(now), Qt::AlignRight));

    // This line carries the short name when the full name is printed above, and the full name when
    // it is not.
    const QString store = tr(QStringLiteral("printTemplate.settleReport.store")) +
                          QStringLiteral(": ") +
                          (isShowStoreInfo ? pos.storeShortName : pos.storeName);
    rows.push_back(rowSpacing(store, QStringLiteral("R-") + pos.id.value_or(QString())));

    // The accounting date is kept as yyyyMMdd; a date that cannot be read prints as it is.
    const QDate openDate = QDate::fromString(pos.currentOpenDate, QStringLiteral("yyyyMMdd"));
    const QString accountingDate = openDate.isValid()
                                       ? Pipe::dateFormat(QDateTime(openDate, QTime(0, 0)))
                                       : pos.currentOpenDate;
    QString settle;
    // A missing number and "0" both leave the right half blank; "42" prints as 00042.
    if (settleNumber && *settleNumber != QLatin1String("0"))
        settle = tr(QStringLiteral("printTemplate.settleReport.settleNumber")) +
                 QStringLiteral(". ") + padded(*settleNumber, 5);
    rows.push_back(halves(createHeaderText(tr(QStringLiteral("printTemplate.settleReport.acDate")) +
                                           QStringLiteral(": ") + accountingDate),
                          aligned(createHeaderText(settle), Qt::AlignRight)));
    rows.push_back(full(createHeaderText(tr(QStringLiteral("printTemplate.settleReport.staff")) +
                                         QStringLiteral(": ") + user.displayName),
                        Qt::AlignLeft));
    return rows;
}

// ---- Item blocks ----

std::unique_ptr<QWidget> PrinterUtil::createHeaderItemList()
{
    // The heads take 12, 8, 6 and 14 columns. The amount rows of items and discounts also end
    // their price at column 20 (6 + 14 and 8 + 12), so quantity and total stand below their heads;
    // change these widths together.
    const double w = widthPerColumn();
    auto row = std::make_unique<GridRow>();
    row->addCell(createText(tr(QStringLiteral("printTemplate.settleReport.item"))).release(),
                 12 * w);
    row->addCell(createText(tr(QStringLiteral("printTemplate.settleReport.price"))).release(),
                 8 * w);
    row->addCell(aligned(createText(tr(QStringLiteral("printTemplate.settleReport.quantity"))),
                         Qt::AlignHCenter)
                     .release(),
                 6 * w, Qt::AlignHCenter);
    row->addCell(
        aligned(createText(tr(QStringLiteral("printTemplate.settleReport.total"))), Qt::AlignRight)
            .release(),
        14 * w, Qt::AlignRight);
    return row;
}

// The lines a printed line's name takes at most, as the order and payment screens cut names to
// their lines: a name longer than that (up to millions of characters from a damaged reply) ends
// in an ellipsis there instead of running on down the paper.
constexpr int kNameLines = 3;

void PrinterUtil::cutAsName(TextElement &text)
{
    text.setMaxLines(kNameLines);
    text.setOverflow(TextElement::Overflow::Ellipsis);
}

// Prints one product, option or nested option as two or three rows, each 40 columns wide: tax rate
// and name, the translated name when there is one, then unit price, quantity and total.
PrintRows PrinterUtil::addItemWidget(const QString &name, double unitPrice, qint64 quantity,
                                     double totalPrice, bool optionForm, bool subToppingForm,
                                     const std::optional<Currency> &currency,
                                     const QString &translatedName, double taxRate)
{
    const double w = widthPerColumn();
    // optionForm wins when both flags are set.
    const bool subTopping = subToppingForm && !optionForm;
    PrintRows rows;

    QString prefix;
    if (optionForm)
        prefix = QStringLiteral("    >>");
    else if (subTopping)
        prefix = QStringLiteral("    ") + QStringLiteral("t") + QStringLiteral("  >");
    // The tax rate stands beside the name's first line, however many lines the name takes.
    auto first = std::make_unique<GridRow>();
    first->addCell(aligned(createText(taxRateText(taxRate)), Qt::AlignRight).release(), 4 * w,
                   Qt::AlignRight | Qt::AlignTop);
    first->addCell(nullptr, w);
    // After 4 columns of tax rate and 1 empty one the name starts at column 5, where the
    // translated name's cell starts too.
    first->addCell(nameText(prefix + name).release(), 35 * w, Qt::AlignLeft | Qt::AlignTop);
    rows.push_back(std::move(first));

    if (!translatedName.isEmpty()) {
        // The bracket gets as many characters in front of it as the name's prefix has: 6 for an
        // option's four spaces and ">>", 8 for the nested form.
        QString open = QStringLiteral("(");
        if (optionForm)
            open = QStringLiteral("      (");
        else if (subTopping)
            open = QStringLiteral("        (");
        auto second = std::make_unique<GridRow>();
        second->addCell(nullptr, 5 * w);
        second->addCell(nameText(open + translatedName + QStringLiteral(")")).release(), 35 * w);
        rows.push_back(std::move(second));
    }

    auto third = std::make_unique<GridRow>();
    third->addCell(nullptr, 6 * w);
    third->addCell(
        aligned(createText(amountWithSymbol(unitPrice, currency)), Qt::AlignRight).release(),
        14 * w, Qt::AlignRight);
    third->addCell(aligned(createText(QString::number(quantity)), Qt::AlignHCenter).release(),
                   6 * w, Qt::AlignHCenter);
    third->addCell(
        aligned(createText(amountWithSymbol(totalPrice, currency)), Qt::AlignRight).release(),
        14 * w, Qt::AlignRight);
    rows.push_back(std::move(third));
    return rows;
}

// Prints the discount's label, then its value per unit, quantity and amount in the columns used
// for items. A given percentText replaces the value per unit and leaves the amount as it is.
PrintRows PrinterUtil::addItemDiscountRows(const QString &name,
                                           const std::optional<QString> &percentText,
                                           qint64 quantity, double monetaryValue,
                                           const std::optional<Currency> &currency)
{
    const double w = widthPerColumn();
    PrintRows rows;
    // A dash anywhere in the name is enough to leave out the mark: "Staff" becomes "- Staff",
    // while "Two-for-one" prints as it is.
    const QString label = name.contains(QLatin1Char('-')) ? name : QStringLiteral("- ") + name;
    auto first = std::make_unique<GridRow>();
    first->addCell(createText(label).release(), kPaperWidth);
    rows.push_back(std::move(first));

    // A quantity of 0 has no value per unit: the discount's own amount stands for it.
    const QString perUnit =
        percentText
            ? *percentText
            : amountWithSymbol(quantity != 0 ? monetaryValue / double(quantity) : monetaryValue,
                               currency);
    auto second = std::make_unique<GridRow>();
    second->addCell(nullptr, 8 * w);
    second->addCell(aligned(createText(perUnit), Qt::AlignHCenter).release(), 12 * w,
                    Qt::AlignHCenter);
    second->addCell(aligned(createText(QString::number(quantity)), Qt::AlignHCenter).release(),
                    6 * w, Qt::AlignHCenter);
    // The amount prints as a deduction whichever sign it arrives with: 6 and -6 both give -6.
    second->addCell(
        aligned(createText(amountWithSymbol(-std::abs(monetaryValue), currency)), Qt::AlignRight)
            .release(),
        14 * w, Qt::AlignRight);
    rows.push_back(std::move(second));
    return rows;
}

PrintRows PrinterUtil::addItemDiscountWidget(const Promotion &promotion, const Pos &pos)
{
    const std::optional<Currency> currency = currencyOf(pos);
    std::optional<QString> percent;
    // Any other value type leaves percent unset, and addItemDiscountRows then divides the amount
    // by the quantity: 6 for 3 units prints 2 per unit.
    if (promotion.valueType == QLatin1String("percent"))
        percent = promotion.getDisplayValue(currency ? currency->decimalDigit : 0);
    return addItemDiscountRows(promotion.name, percent, promotion.quantity,
                               promotion.applyValueInclude, currency);
}

// Lists the lines of an order between a header and a closing dash line. Options can arrive in two
// forms, toppingItems and toppings, and both are followed to one level below the option; anything
// nested deeper does not print.
PrintRows PrinterUtil::createItemList(const QList<OrderItem> &items, const Pos &pos)
{
    const std::optional<Currency> currency = currencyOf(pos);
    PrintRows rows;
    // Rows are move-only, so append takes the list by value and moves each one over.
    auto append = [&rows](PrintRows more) {
        for (auto &row : more)
            rows.push_back(std::move(row));
    };
    rows.push_back(createHeaderItemList());
    rows.push_back(createDashLine());
    for (const OrderItem &line : items) {
        append(addItemWidget(line.product ? line.product->name : QString(), line.price,
                             line.quantity, line.totalPrice, false, false, currency, line.translate,
                             line.taxValue));
        for (const OrderItem &topping : line.toppingItems) {
            // A sent line's options are topping lines, an option's own options (a salad's
            // croutons) topping lines of it: they print as those of a line not sent yet do.
            if (topping.price > 0 || !topping.toppingItems.isEmpty())
                append(addItemWidget(topping.menuName, topping.price, topping.quantity,
                                     topping.totalPrice, true, false, currency, topping.translate,
                                     topping.taxValue));
            // Nested options print only when they cost something, although a free one is enough to
            // make its parent print.
            for (const OrderItem &nested : topping.toppingItems)
                if (nested.price > 0)
                    append(addItemWidget(nested.menuName, nested.price, nested.quantity,
                                         nested.totalPrice, false, true, currency, nested.translate,
                                         nested.taxValue));
        }
        for (const ProductOption &group : line.toppings) {
            for (const ProductOptionItem &option : group.items) {
                // An option's own options (a salad's croutons) are part of the line's price: they
                // print under it, and it prints for them even when it costs nothing itself, as the
                // stored receipt's reprint lists them.
                const bool hasOwnOptions =
                    std::any_of(option.toppings.cbegin(), option.toppings.cend(),
                                [](const ProductOption &g) { return !g.items.isEmpty(); });
                // The item's price is for one piece, so the total is worked out here: 2 pieces at
                // 1.50 print 3.00.
                if (option.price > 0 || hasOwnOptions)
                    append(addItemWidget(option.name, option.price, option.quantity,
                                         option.price * double(option.quantity), true, false,
                                         currency, option.translate, option.taxValue));
                for (const ProductOption &nestedGroup : option.toppings)
                    for (const ProductOptionItem &nested : nestedGroup.items)
                        if (nested.price > 0)
                            append(addItemWidget(nested.name, nested.price, nested.quantity,
                                                 nested.price * double(nested.quantity), false,
                                                 true, currency, nested.translate,
                                                 nested.taxValue));
            }
        }
        for (const PromotionPtr &promotion : line.promotions) {
            // A null pointer and other promotion types are passed over.
            if (promotion && promotion->type == QLatin1String("ItemDiscount")) {
                append(addItemDiscountWidget(*promotion, pos));
                break; // only the first item discount prints
            }
        }
    }
    rows.push_back(createDashLine());
    return rows;
}

// Maps a stored receipt discount to the same two rows as an order's promotion. With a percentage
// the sign of the amount does not matter, since it is then used only for the total, which
// addItemDiscountRows makes negative.
PrintRows PrinterUtil::addReceiptItemDiscountWidget(const ReceiptItemDiscount &discount,
                                                    const Pos &pos)
{
    const std::optional<Currency> currency = currencyOf(pos);
    std::optional<QString> percent;
    if (discount.valueType == QLatin1String("percent"))
        percent = discount.getPaymentValueDisplay(currency ? currency->decimalDigit : 0);
    // The value per unit of a receipt discount is printed without its sign.
    return addItemDiscountRows(discount.paymentName, percent, discount.quantity,
                               percent ? discount.monetaryValue : std::abs(discount.monetaryValue),
                               currency);
}

// Prints stored lines in the layout of createItemList, with the totals taken as they were stored
// rather than multiplied out.
PrintRows PrinterUtil::createReceiptItemList(const QList<ReceiptMainItem> &items, const Pos &pos)
{
    const std::optional<Currency> currency = currencyOf(pos);
    PrintRows rows;
    auto append = [&rows](PrintRows more) {
        for (auto &row : more)
            rows.push_back(std::move(row));
    };
    rows.push_back(createHeaderItemList());
    rows.push_back(createDashLine());
    for (const ReceiptMainItem &line : items) {
        append(addItemWidget(line.menuName, line.price, line.quantity, line.totalPrice, false,
                             false, currency, line.translate, line.taxValue));
        // A stored line's toppings are its options and topping lines as the store kept them:
        // they print under their line with ">>", as the receipt printed at the payment has them.
        for (const ReceiptItem &topping : line.toppings) {
            // A free topping is skipped unless it has toppings of its own, in which case it prints
            // as their heading.
            if (topping.price <= 0 && topping.toppings.isEmpty())
                continue;
            append(addItemWidget(topping.menuName, topping.price, topping.quantity,
                                 topping.totalPrice, true, false, currency, topping.translate,
                                 topping.taxValue));
            for (const ReceiptItem &nested : topping.toppings)
                if (nested.price > 0)
                    append(addItemWidget(nested.menuName, nested.price, nested.quantity,
                                         nested.totalPrice, false, true, currency, nested.translate,
                                         nested.taxValue));
        }
        // The first promotion prints whatever its type, whereas createItemList looks for the first
        // "ItemDiscount".
        if (!line.promotions.isEmpty())
            append(addReceiptItemDiscountWidget(line.promotions.first(), pos));
    }
    rows.push_back(createDashLine());
    return rows;
}

// ---- Amounts and numbers ----

QString PrinterUtil::amountWithSymbol(double amount, const std::optional<Currency> &currency)
{
    const int digits = currency ? currency->decimalDigit : 0;
    const std::shared_ptr<const ReceiptConfig::Settings> settings = ReceiptConfig::settings();
    // A symbol needs both the setting and a known currency.
    const bool symbol = settings->isShowCurrency && currency;
    return Pipe::currencyFormat(amount, digits, symbol,
                                currency ? std::optional<QString>(currency->unit) : std::nullopt,
                                currencyPositionOf(settings->currencyPosition));
}

QString PrinterUtil::plainAmount(double amount, const std::optional<Currency> &currency)
{
    return Pipe::currencyFormat(amount, currency ? currency->decimalDigit : 0);
}

bool PrinterUtil::hasDestinationCurrency(const CurrencyRate *rate)
{
    // The test for a positive origin value also keeps convertedAmount from dividing by 0.
    return rate && rate->destination && rate->originCurrencyValue > 0;
}

std::optional<QString> PrinterUtil::convertedAmount(double amount, const CurrencyRate *rate)
{
    if (!hasDestinationCurrency(rate))
        return std::nullopt;
    // An amount of 50 with a destination value of 1 and an origin value of 25 gives 50 * 1 / 25 =
    // 2, formatted with the decimals of the destination currency.
    const double converted = amount * rate->destinationCurrencyValue / rate->originCurrencyValue;
    return Pipe::currencyFormat(converted, rate->destination->decimalDigit);
}

QString PrinterUtil::taxRateText(double rate)
{
    return trailingZero(rate) + QLatin1Char('%');
}

QString PrinterUtil::padded(const QString &text, int length)
{
    // Pads on the left only: "42" to length 6 gives "000042", while a longer text is kept whole,
    // not cut.
    return text.size() >= length ? text : QString(length - text.size(), QLatin1Char('0')) + text;
}

QString PrinterUtil::getNoNumber(qint64 orderSequence, const QString &posCode)
{
    return padded(QString::number(orderSequence), 6) + QLatin1Char(':') + posCode;
}

QString PrinterUtil::orderSequenceText(const Order &order)
{
    // The code may be text or a number. Integers are tested before the general number case, which
    // they would match too, so large ones do not pass through a double; a fraction is rounded
    // away, and any other kind gives an empty text.
    const Json &sequence = order.orderCode;
    if (sequence.is_string())
        return json::toQString(sequence);
    if (sequence.is_number_integer() || sequence.is_number_unsigned())
        return QString::number(sequence.get<qint64>());
    if (sequence.is_number())
        return QString::number(sequence.get<double>(), 'f', 0);
    return QString();
}

QString PrinterUtil::getNoNumber(const Order &order)
{
    // An order without a readable code gets "000000:" in front of its posId.
    return padded(orderSequenceText(order), 6) + QLatin1Char(':') + order.posId;
}

QString PrinterUtil::getOrderSequence(const Order &order)
{
    return padded(orderSequenceText(order), 5);
}

QString PrinterUtil::getCheckNoNumber(qint64 checkNumber)
{
    // Numbers below 1 give an empty text instead of a row of zeros.
    return checkNumber < 1 ? QString() : padded(QString::number(checkNumber), 6);
}

QString PrinterUtil::getOrderSequence(qint64 orderSequence)
{
    return padded(QString::number(orderSequence), 5);
}

// ---- Documents ----

std::unique_ptr<QWidget> PrinterUtil::createColumn(PrintRows rows)
{
    // Each row must be non-null, because its size policy is read below. The layout makes the
    // column the parent of each widget it is given, so the released rows are deleted with the
    // column.
    auto column = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(column.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto &row : rows) {
        QWidget *child = row.release();
        // A nested column, such as a table from addTablePrinting, has an expanding policy and
        // takes the full width. A GridRow has a fixed policy and is centred, which puts a row
        // narrower than the paper in its middle.
        if (child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)
            layout->addWidget(child);
        else
            layout->addWidget(child, 0, Qt::AlignHCenter);
    }
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Filling uses the palette's Window colour, so both settings are needed for a white
    // background.
    column->setAutoFillBackground(true);
    QPalette palette = column->palette();
    palette.setColor(QPalette::Window, Qt::white);
    column->setPalette(palette);
    return column;
}

} // namespace brevane
