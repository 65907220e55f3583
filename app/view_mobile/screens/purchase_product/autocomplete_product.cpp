/*
 * Sets up the generic type-ahead field for products by filling one options object with the
 * functions that match, sort, draw and submit a suggestion. The constructor hands these options to
 * the base class and then only dresses the line edit. The owner's two callbacks live on inside the
 * option functions and may be empty, so they are tested before each call.
 */
#include "app/view_mobile/screens/purchase_product/autocomplete_product.h"

#include "app/core/common_color.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/screens/order_detail/amount_row.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

QLabel *suggestionText(const QString &text, bool struck, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps a name that contains markup characters from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font = NotoSansText::font(14);
    font.setStrikeOut(struck);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(CommonColor::textColor));
    label->setPalette(palette);
    return label;
}

AutoCompleteTextField<Product>::Options
productOptions(std::function<void(const Product &)> onProduct, QList<Product> suggestions,
               std::function<void()> onDone)
{
    AutoCompleteTextField<Product>::Options options;
    options.hint = brevane::tr(QStringLiteral("placeholder.searchProduct")) + QLatin1Char(':');
    options.suggestions = std::move(suggestions);
    options.suggestionsAmount = 8;
    // The typed text is lowered here, so filterByText receives "TEA" as "tea".
    options.itemFilter = [](const Product &product, const QString &text) {
        return product.filterByText(text.toLower());
    };
    options.itemSorter = [](const Product &a, const Product &b) {
        if (a.name.isNull() || b.name.isNull())
            return 0;
        // Compares by character code with case counted, so "Zebra" sorts before "apple".
        return QString::compare(a.name, b.name);
    };
    // Two columns: the short names span the first row, the name and the price share the second,
    // and a line closes the third. The stretch on the first column pushes the price to the right
    // edge.
    options.itemBuilder = [](const Product &product, QWidget *parent) {
        auto *box = new QWidget(parent);
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(8, 4, 8, 0);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(2);
        grid->addWidget(
            suggestionText(product.aboveShortName + QLatin1Char(' ') + product.belowShortName,
                           product.isSoldOut, box),
            0, 0, 1, 2);
        grid->addWidget(suggestionText(product.name + QLatin1Char(' '), product.isSoldOut, box), 1,
                        0);
        QLabel *price =
            suggestionText(Pipe::currencyFormat(product.price, AmountRow::decimalDigits()),
                           product.isSoldOut, box);
        price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(price, 1, 1);
        grid->setColumnStretch(0, 1);
        grid->addWidget(lineBorderCommon(box), 2, 0, 1, 2);
        return box;
    };
    // A sold-out product cannot be picked: its tap leaves the field as it is.
    options.itemEnabled = [](const Product &product) { return !product.isSoldOut; };
    // The product goes out first, so the owner already has it when the done action runs.
    options.itemSubmitted = [onProduct, onDone](const Product &product) {
        if (onProduct)
            onProduct(product);
        if (onDone)
            onDone();
    };
    // Gaining focus does nothing. Nothing here remembers an earlier run, so `onDone` has to stand
    // being called again, for instance when focus leaves after a pick.
    options.onFocusChanged = [onDone](bool focused) {
        if (!focused && onDone)
            onDone();
    };
    return options;
}

} // namespace

AutocompleteProduct::AutocompleteProduct(std::function<void(const Product &)> onProduct,
                                         QList<Product> suggestions, std::function<void()> onDone,
                                         QWidget *parent)
    : AutoCompleteTextField<Product>(
          productOptions(std::move(onProduct), std::move(suggestions), std::move(onDone)), parent)
{
    setObjectName(QStringLiteral("AutocompleteProduct"));
    lineEdit()->addAction(VectorIcon::icon(VectorIconKind::Search, QColor(CommonColor::kTextColor)),
                          QLineEdit::LeadingPosition);
    lineEdit()->setTextMargins(0, 0, 0, 0);
}

} // namespace brevane::mobile
