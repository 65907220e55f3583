/*
 * Lists the catalog's sold-out products in a numbered table that a keyword can narrow. Each change
 * of the catalog's state and each submitted keyword lead to rebuild, which discards the parts on
 * show and builds those for the current state: a busy bar, a retry text, or the table with an
 * optional no-data text. The keyword in use is kept apart from the field's text, so unfinished
 * typing doesn't affect a rebuild. The part pointers are null while their part is not shown, which
 * rows() relies on.
 */
#include "app/view_mobile/screens/soldout/soldout_list_screen.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/screens/purchase_product/catalog_groups.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// Takes a shown part away at once and deletes it once the event being handled is over: the part
// may be the one whose tap caused the change.
template <class W> void soldoutDropLater(W *&part)
{
    if (part) {
        part->hide();
        part->deleteLater();
    }
    // The parameter is a reference to the member itself, so clearing it here makes the accessors
    // report the part as gone before its deletion takes place.
    part = nullptr;
}

constexpr int kSoldoutMargin = 10;
constexpr int kSoldoutNoWidth = 50;

// Used to test whether a name has visible content: "  " becomes empty, while "Iced Tea" becomes
// "IcedTea". The text is taken by value, so the caller's name is unchanged.
QString blanksRemoved(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

} // namespace

SoldoutListScreen::SoldoutListScreen(CatalogBloc &catalog, QWidget *parent)
    : QWidget(parent), m_catalog(&catalog)
{
    setObjectName(QStringLiteral("SoldoutListScreen"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar(brevane::tr(QStringLiteral("title.soldoutListScreen")), false, this);
    layout->addWidget(m_bar);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(kSoldoutMargin, kSoldoutMargin, kSoldoutMargin, kSoldoutMargin);
    body->setSpacing(5);
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName(QStringLiteral("soldoutKeyword"));
    m_keyword->setPlaceholderText(brevane::tr(QStringLiteral("placeholder.keyword")));
    m_keyword->setText(m_keywordText);
    m_keyword->setFont(NotoSansText::font(15));
    QAction *search = m_keyword->addAction(
        VectorIcon::icon(VectorIconKind::Search, QColor(CommonColor::kTextColor)),
        QLineEdit::TrailingPosition);
    search->setObjectName(QStringLiteral("soldoutSearch"));
    // addAction makes a tool button inside the line edit, so this lookup has to come after it. It
    // is kept so that searchButton() can return the button.
    m_search = m_keyword->findChild<QToolButton *>();
    // The icon and the Enter key share one handler; typing alone does not filter.
    connect(search, &QAction::triggered, this, &SoldoutListScreen::submitKeyword);
    connect(m_keyword, &QLineEdit::returnPressed, this, &SoldoutListScreen::submitKeyword);
    body->addWidget(m_keyword);

    m_area = new QWidget(this);
    auto *area = new QVBoxLayout(m_area);
    area->setContentsMargins(0, 0, 0, 0);
    m_busy = new QProgressBar(m_area);
    m_busy->setObjectName(QStringLiteral("soldoutBusy"));
    // Equal minimum and maximum make the bar show endless activity instead of a percentage.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedWidth(100);
    area->addWidget(m_busy, 0, Qt::AlignHCenter | Qt::AlignTop);
    body->addWidget(m_area, 1);
    layout->addLayout(body, 1);

    // The signal reports later changes only, so the state the catalog already has is drawn by the
    // direct call that follows.
    connect(&catalog, &BlocBase::stateChanged, this, &SoldoutListScreen::rebuild);
    rebuild();
}

QList<Product> SoldoutListScreen::soldOutProducts(const CatalogBloc &catalog)
{
    QList<Product> products;
    // Walks categories, subcategories and products in their stored order. Nothing removes
    // duplicates, so a product held by two subcategories appears twice.
    for (const Category &category : viewOf(catalog.state()).categories) {
        for (const SubCategory &sub : category.subCategories) {
            for (const Product &product : sub.products) {
                if (product.isSoldOut)
                    products.append(product);
            }
        }
    }
    return products;
}

// Only the product's side is lowered here, so a keyword with capitals would miss. The names are
// tested separately: with "Green" and "Tea", the keyword "tea" matches but "green tea" does not,
// although the name cell reads "Green Tea".
bool SoldoutListScreen::matches(const Product &product, const QString &keyword)
{
    if (keyword.isEmpty())
        return true;
    return product.aboveShortName.toLower().contains(keyword) ||
           product.belowShortName.toLower().contains(keyword);
}

QString SoldoutListScreen::nameOf(const Product &product)
{
    // The stripped copy is just for the test; the name is appended as it stands. "Green" and "Tea"
    // give "Green Tea", while "Green" and "  " give "Green" without a trailing blank.
    if (!blanksRemoved(product.belowShortName).isEmpty())
        return product.aboveShortName + QLatin1Char(' ') + product.belowShortName;
    return product.aboveShortName;
}

void SoldoutListScreen::submitKeyword()
{
    // Lowered once here, as matches expects. Rebuilds caused by the catalog use this stored text,
    // not what is being typed.
    m_keywordText = m_keyword->text().toLower();
    rebuild();
}

QList<QStringList> SoldoutListScreen::rows() const
{
    QList<QStringList> rows;
    if (!m_table)
        return rows;
    // Both items can be read without a null check because rebuild fills the two cells of each row
    // it creates.
    for (int r = 0; r < m_table->rowCount(); ++r)
        rows.append({m_table->item(r, 0)->text(), m_table->item(r, 1)->text()});
    return rows;
}

bool SoldoutListScreen::isBusy() const
{
    // isVisibleTo asks whether the bar would show if this screen did, so the answer holds even
    // while the screen itself is hidden.
    return m_busy->isVisibleTo(this);
}

void SoldoutListScreen::rebuild()
{
    // Old parts go first, whatever the new state, so parts of two states never show together. The
    // busy bar is a lasting widget and is just hidden.
    soldoutDropLater(m_table);
    soldoutDropLater(m_noData);
    soldoutDropLater(m_retry);
    m_busy->hide();
    // The catalog is held by a guarded pointer; once it has been destroyed the area stays empty.
    if (!m_catalog)
        return;
    auto *area = static_cast<QVBoxLayout *>(m_area->layout());
    const CatalogState &state = m_catalog->state();
    if (holds_alternative<CatalogFetching>(state)) {
        m_busy->show();
        return;
    }
    if (holds_alternative<CatalogFetchFailure>(state)) {
        m_retry = catalogRetryText(*m_catalog, m_area);
        area->addWidget(m_retry, 1);
        return;
    }
    // Every state that carries the category tree lists it, not only the resting one.
    if (!catalogViewOf(state) && viewOf(state).categories.isEmpty())
        return;

    // A loaded catalog gets here even with no categories and then shows the empty table; a state
    // with neither a loaded view nor categories has already returned with a blank area.
    QList<Product> shown;
    for (const Product &product : soldOutProducts(*m_catalog)) {
        if (matches(product, m_keywordText))
            shown.append(product);
    }
    m_table = new QTableWidget(int(shown.size()), 2, m_area);
    m_table->setObjectName(QStringLiteral("soldoutTable"));
    m_table->setHorizontalHeaderLabels(
        {brevane::tr(QStringLiteral("soldoutListScreen.table.no")),
         brevane::tr(QStringLiteral("soldoutListScreen.table.name"))});
    m_table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; font-weight: bold; "
                       "padding: 6px; border: none; }")
            .arg(QColor(CommonColor::yellowOrange).name(), QColor(CommonColor::black).name()));
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->setColumnWidth(0, kSoldoutNoWidth);
    m_table->verticalHeader()->hide();
    // Editing, selection and focus are all switched off, so the table is for reading and scrolling
    // and doesn't take the keyboard focus from the keyword field.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setWordWrap(true);
    m_table->setFont(NotoSansText::font(14));
    // Numbers follow the filtered list, not the catalog: if 3 of 10 sold-out products match, they
    // are numbered 1 to 3.
    for (int r = 0; r < shown.size(); ++r) {
        auto *number = new QTableWidgetItem(QString::number(r + 1));
        number->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(r, 0, number);
        auto *name = new QTableWidgetItem(nameOf(shown[r]));
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_table->setItem(r, 1, name);
    }
    // Has to follow the font, the word wrap and the filling of the cells, since row heights are
    // measured from them.
    m_table->resizeRowsToContents();
    if (shown.isEmpty()) {
        // With no rows the table shrinks to about its header, for example 32 pixels for a header
        // of 30, so the no-data text can take the rest of the area.
        m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height() + 2);
        area->addWidget(m_table);
        m_noData = new QLabel(brevane::tr(QStringLiteral("noData.noDataToDisplay")), m_area);
        m_noData->setTextFormat(Qt::PlainText);
        m_noData->setObjectName(QStringLiteral("soldoutNoData"));
        m_noData->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_noData->setFont(NotoSansText::font(15));
        m_noData->setContentsMargins(0, 50, 0, 0);
        area->addWidget(m_noData, 1);
        return;
    }
    area->addWidget(m_table, 1);
}

} // namespace brevane::mobile
