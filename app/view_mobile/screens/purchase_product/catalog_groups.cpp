/*
 * Shows the catalog as three widgets, for categories, sub-categories and products, that follow one
 * catalog holder. Each connects its rebuild to the holder's state changes, and rebuild drops the
 * old buttons and draws new ones from the current state, read through catalogViewOf. A tap on a
 * category or sub-category sends an event to the holder, whose next state redraws the groups,
 * while a product tap goes to the owner's callback. A failed fetch puts a label in each group that
 * reloads the catalog when tapped.
 */
#include "app/view_mobile/screens/purchase_product/catalog_groups.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/mobile_setting/mobile_setting_bloc.h"
#include "app/application/system_variable/system_variable_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/domain/reference/system_variable.h"
#include "app/view_mobile/common/gradient_button_mb.h"
#include "app/view_mobile/screens/topping/topping_screen.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevane::mobile {

namespace {

// Takes a shown part away at once and deletes it once the event being handled is over: the part
// may be the one whose tap caused the change.
template <class W> void catalogDropLater(W *&part)
{
    if (part) {
        part->hide();
        part->deleteLater();
    }
    // Cleared through the reference, so a rebuild that runs before the deletion finds no part to
    // drop a second time.
    part = nullptr;
}

constexpr int kCatalogRowHeight = 32;
constexpr int kCatalogButtonMinWidth = 80;
constexpr int kCatalogGridColumns = 4;
// Width over height: a cell 96 wide is 30 high.
constexpr double kCatalogGridRatio = 3.2;
constexpr int kCatalogGridMinHeight = 50;
constexpr int kCatalogGridMaxHeight = 250;
constexpr double kProductTileRatio = 1.5;

QLabel *catalogLabel(const QString &text, qreal size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(NotoSansText::font(size));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A light grey line of 2 along the bottom of `widget`.
void paintCatalogBottomLine(QWidget *widget)
{
    QPainter painter(widget);
    painter.fillRect(QRect(0, widget->height() - 2, widget->width(), 2),
                     QColor(CommonColor::grey300));
}

// Only one axis may show a bar, chosen by `horizontal`; the category groups change the policies
// afterwards. The content is resized with the viewport, so a strip or grid fills its width.
QScrollArea *catalogScrollArea(QWidget *parent, bool horizontal)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    return scroll;
}

} // namespace

// The success states share the CatalogView base, so the groups read them all alike. The result
// points into `state` and must not outlive it; it is null for other states, such as fetching or
// failure.
const CatalogView *catalogViewOf(const CatalogState &state)
{
    if (const auto *s = get_if<CategorySelectRequestSuccess>(&state))
        return s;
    if (const auto *s = get_if<GetListProductByClassRequestedSuccess>(&state))
        return s;
    if (const auto *s = get_if<ProductFetchSuccess>(&state))
        return s;
    if (const auto *s = get_if<CatalogFetchSuccess>(&state))
        return s;
    return nullptr;
}

QLabel *catalogRetryText(CatalogBloc &catalog, QWidget *parent)
{
    // A label that reloads the catalog when tapped.
    class RetryLabel : public QLabel
    {
    public:
        RetryLabel(CatalogBloc &catalog, QWidget *parent)
            : QLabel(brevane::tr(QStringLiteral("clientError.fetchingErrorAndRetry")), parent),
              m_catalog(&catalog)
        {
            setObjectName(QStringLiteral("catalogRetry"));
            setTextFormat(Qt::PlainText);
            setAlignment(Qt::AlignCenter);
            setWordWrap(true);
            setFont(NotoSansText::font(14));
            setCursor(Qt::PointingHandCursor);
        }

    protected:
        void mouseReleaseEvent(QMouseEvent *event) override
        {
            QLabel::mouseReleaseEvent(event);
            // A release outside the label does not count as a tap, so a finger can slide off to
            // cancel.
            if (m_catalog && rect().contains(event->position().toPoint()))
                m_catalog->add(FetchingAllCategoriesRequested{});
        }

    private:
        QPointer<CatalogBloc> m_catalog;
    };
    return new RetryLabel(catalog, parent);
}

int catalogMenuColumns()
{
    // At least one column, so a setting of 0 gives 1.
    return std::max(1,
                    SystemVariable::columnMenu(App::instance().systemVariableBloc().variables()));
}

double catalogMenuTextSize()
{
    const double size =
        SystemVariable::textSizeMenu(App::instance().systemVariableBloc().variables());
    // Zero, a negative number, NaN or infinity falls back to 10; NaN already fails the first
    // comparison.
    return size > 0 && std::isfinite(size) ? size : 10.0;
}

bool catalogCategoryExpand()
{
    return SystemVariable::categoryExpand(App::instance().systemVariableBloc().variables());
}

// --- CategoryGroup ---------------------------------------------------------------------------

CategoryGroup::CategoryGroup(CatalogBloc &catalog, QWidget *parent)
    : QWidget(parent), m_catalog(&catalog)
{
    setObjectName(QStringLiteral("CategoryGroup"));
    auto *layout = new QVBoxLayout(this);
    // The margin of 2 at the bottom leaves room for the line that paintEvent draws.
    layout->setContentsMargins(0, 0, 0, 2);
    m_scroll = catalogScrollArea(this, true);
    layout->addWidget(m_scroll);
    connect(&catalog, &BlocBase::stateChanged, this, &CategoryGroup::rebuild);
    connect(&App::instance().systemVariableBloc(), &BlocBase::stateChanged, this,
            &CategoryGroup::rebuild);
    // The signals report later changes only, so the first drawing needs a direct call.
    rebuild();
}

QStringList CategoryGroup::names() const
{
    QStringList names;
    // The cast holds because rebuild gives each button a QLabel as its child.
    for (GradientButtonMb *button : m_buttons)
        names << static_cast<QLabel *>(button->child())->text();
    return names;
}

void CategoryGroup::paintEvent(QPaintEvent *)
{
    if (!m_buttons.isEmpty())
        paintCatalogBottomLine(this);
}

void CategoryGroup::fitGridHeight()
{
    // The strip keeps the fixed height that rebuild gave it. After a failure m_grid may still be
    // true, but the empty button list stops a resize from fixing the height again around the retry
    // text.
    if (!m_grid || m_buttons.isEmpty())
        return;
    // As high as the rows need at the present width, between 50 and 250.
    const int rowHeight =
        int(std::lround(std::max(1, width()) / double(kCatalogGridColumns) / kCatalogGridRatio));
    // At a width of 400 a row is 400 / 4 / 3.2 = 31.25, rounded to 31. Three rows need 93 and give
    // 95 with the bottom line; one row is raised to 50 and gives 52; nine rows need 279, are cut
    // to 250 and scroll.
    setFixedHeight(
        std::clamp(m_gridRows * rowHeight, kCatalogGridMinHeight, kCatalogGridMaxHeight) + 2);
}

void CategoryGroup::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The height depends on the width alone, so the resize that this call causes yields the same
    // height and the process settles.
    fitGridHeight();
}

void CategoryGroup::rebuild()
{
    // Emptied before the widgets go, so the list never points to a dropped button.
    m_buttons.clear();
    catalogDropLater(m_retry);
    // Deleted later because the rebuild may have been set off by a tap on one of the buttons
    // inside, whose click is still being handled.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    if (!m_catalog) {
        hide();
        return;
    }
    const CatalogState &state = m_catalog->state();
    if (holds_alternative<CatalogFetchFailure>(state)) {
        m_retry = catalogRetryText(*m_catalog, this);
        layout()->addWidget(m_retry);
        m_scroll->hide();
        // An earlier rebuild may have fixed the height, which sets both limits. Both are released
        // so that the wrapped retry text gets the room it needs.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        show();
        return;
    }
    const CatalogView *view = catalogViewOf(state);
    if (!view) {
        hide();
        return;
    }
    m_grid = catalogCategoryExpand();
    // Null when no category is selected. QString treats null and empty as equal, so the isNull
    // test below keeps a category with an empty name from showing as selected then.
    const QString selected = view->selectedCategory ? view->selectedCategory->name : QString();
    auto makeButton = [&](const Category &category, qreal size, QWidget *parent) {
        QLabel *label = catalogLabel(category.name, size, category.textColor(), nullptr);
        label->setWordWrap(m_grid);
        auto *button = new GradientButtonMb(
            category.buttonColor(), label, !selected.isNull() && selected == category.name, parent);
        button->setObjectName(QStringLiteral("categoryButton"));
        button->setMinimumWidth(kCatalogButtonMinWidth);
        // The category is captured by value, since the state it came from may be replaced before
        // the tap.
        connect(button, &QAbstractButton::clicked, this, [this, category] {
            if (m_catalog)
                m_catalog->add(GetListSubCategoryRequested{category});
        });
        m_buttons.append(button);
        return button;
    };

    if (m_grid) {
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto *grid = new OptionGrid(kCatalogGridColumns, kCatalogGridRatio);
        for (const Category &category : view->categories)
            grid->addTile(makeButton(category, 11, grid));
        m_scroll->setWidget(grid);
        // Rounds up to whole rows: 8 categories give 11 / 4 = 2 and 9 give 12 / 4 = 3.
        m_gridRows = int((view->categories.size() + kCatalogGridColumns - 1) / kCatalogGridColumns);
        // Needs m_gridRows and the filled button list, so it comes after both. A rebuild without a
        // change of width brings no resize event to do this.
        fitGridHeight();
    } else {
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *strip = new QWidget;
        auto *row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (const Category &category : view->categories)
            row->addWidget(makeButton(category, 13, strip));
        // Takes up the spare width, so a few buttons stay together at the left.
        row->addStretch();
        m_scroll->setWidget(strip);
        // The row of 32 plus the 2 of the bottom line. This also replaces the height limits left
        // by the grid or the retry text.
        setFixedHeight(kCatalogRowHeight + 2);
    }
    // A failure before this may have hidden the scroll area, and a state without a view the whole
    // group.
    m_scroll->show();
    show();
    // paintEvent draws the line only while there are buttons, so a changed list needs a repaint.
    update();
}

// --- SubCategoryGroup ------------------------------------------------------------------------

SubCategoryGroup::SubCategoryGroup(CatalogBloc &catalog, QWidget *parent)
    : QWidget(parent), m_catalog(&catalog)
{
    setObjectName(QStringLiteral("SubCategoryGroup"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 2);
    m_scroll = catalogScrollArea(this, true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll);
    // Unlike the other two groups this one reads no system variables, so the catalog is all it
    // follows.
    connect(&catalog, &BlocBase::stateChanged, this, &SubCategoryGroup::rebuild);
    rebuild();
}

QStringList SubCategoryGroup::names() const
{
    QStringList names;
    // As in CategoryGroup, the child of each button is the label made in rebuild.
    for (GradientButtonMb *button : m_buttons)
        names << static_cast<QLabel *>(button->child())->text();
    return names;
}

void SubCategoryGroup::paintEvent(QPaintEvent *)
{
    if (!m_buttons.isEmpty())
        paintCatalogBottomLine(this);
}

void SubCategoryGroup::rebuild()
{
    m_buttons.clear();
    catalogDropLater(m_retry);
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    if (!m_catalog) {
        hide();
        return;
    }
    const CatalogState &state = m_catalog->state();
    if (holds_alternative<CatalogFetchFailure>(state)) {
        m_retry = catalogRetryText(*m_catalog, this);
        layout()->addWidget(m_retry);
        m_scroll->hide();
        // Releases the fixed height of 34 that an earlier strip left.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        show();
        return;
    }
    const CatalogView *view = catalogViewOf(state);
    // As on the desktop: a category lists its sub-categories when it is expanded or has more
    // than one, so every sub-category's products can be reached.
    if (!view || !view->selectedCategory || !view->selectedCategory->listsSubCategories()) {
        hide();
        return;
    }
    // Null both when nothing is selected and when the selected sub-category has no name. The
    // has_value test below tells the two apart, so an unnamed one can still show as selected.
    const QString selected =
        view->selectedSubCategory ? view->selectedSubCategory->name.value_or(QString()) : QString();
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The selected category's own: the tabs the first load leaves may be another category's.
    for (const SubCategory &sub : view->selectedCategory->subCategories) {
        const QString name = sub.name.value_or(QString());
        QLabel *label = catalogLabel(name, 12, sub.textColor(), nullptr);
        auto *button =
            new GradientButtonMb(sub.buttonColor(), label,
                                 view->selectedSubCategory.has_value() && selected == name, strip);
        button->setObjectName(QStringLiteral("subCategoryButton"));
        button->setMinimumWidth(kCatalogButtonMinWidth);
        // Captured by value for the same reason as a category: the state may change before the
        // tap.
        connect(button, &QAbstractButton::clicked, this, [this, sub] {
            if (m_catalog)
                m_catalog->add(GetListProductByClassRequested{sub});
        });
        m_buttons.append(button);
        row->addWidget(button);
    }
    row->addStretch();
    m_scroll->setWidget(strip);
    m_scroll->show();
    setFixedHeight(kCatalogRowHeight + 2);
    show();
    update();
}

// --- CatalogProductTile ----------------------------------------------------------------------

CatalogProductTile::CatalogProductTile(const Product &product, const QString &label,
                                       double textSize, bool selected, QWidget *parent)
    : QWidget(parent), m_product(product)
{
    setObjectName(QStringLiteral("productTile"));
    m_label = catalogLabel(label, textSize, product.textColor(), nullptr);
    m_label->setWordWrap(true);
    QFont font = m_label->font();
    // Must precede setFont, which takes a copy, and the measuring of the line height, which uses
    // the same font.
    font.setStrikeOut(product.isSoldOut);
    m_label->setFont(font);
    // At most three lines.
    m_label->setMaximumHeight(QFontMetrics(font).lineSpacing() * 3);
    m_button = new GradientButtonMb(product.buttonColor(), m_label, selected, this);
    // A sold-out tile still reports its tap; ProductGroup::tap decides what follows.
    connect(m_button, &QAbstractButton::clicked, this, &CatalogProductTile::tapped);
}

void CatalogProductTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The tile has no layout, so the button has to be fitted to it by hand at each resize.
    m_button->setGeometry(rect());
}

// --- ProductGroup ----------------------------------------------------------------------------

ProductGroup::ProductGroup(CatalogBloc &catalog, std::function<void(const Product &)> onProduct,
                           QWidget *parent)
    : QWidget(parent), m_catalog(&catalog), m_onProduct(std::move(onProduct))
{
    setObjectName(QStringLiteral("ProductGroup"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = catalogScrollArea(this, false);
    layout->addWidget(m_scroll, 1);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("productGroupBusy"));
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedWidth(100);
    layout->addWidget(m_busy, 0, Qt::AlignCenter);
    connect(&catalog, &BlocBase::stateChanged, this, &ProductGroup::rebuild);
    // The column count and text size come from the system variables and the kind of name shown
    // from the mobile settings, so a change in either redraws the tiles.
    connect(&App::instance().systemVariableBloc(), &BlocBase::stateChanged, this,
            &ProductGroup::rebuild);
    connect(&App::instance().mobileSettingBloc(), &BlocBase::stateChanged, this,
            &ProductGroup::rebuild);
    rebuild();
}

QString ProductGroup::tileLabel(const Product &product, const QString &mode)
{
    QString label = product.displayName(mode);
    // Tests whether a quantity is present, not its value: 3 gives "Tea (x3)" and 0 gives "Tea
    // (x0)".
    if (product.remainingQuantity)
        label +=
            QStringLiteral(" (x") + QString::number(*product.remainingQuantity) + QLatin1Char(')');
    return label;
}

// Gives the first tile with the code, or null when no shown product has it. The tile lasts only
// until the next rebuild.
CatalogProductTile *ProductGroup::tileOf(const QString &code) const
{
    for (CatalogProductTile *tile : m_tiles) {
        if (tile->product().code == code)
            return tile;
    }
    return nullptr;
}

bool ProductGroup::isBusy() const
{
    // Asks relative to the group, so the answer is right even while the group itself or its window
    // is not shown.
    return m_busy->isVisibleTo(this);
}

void ProductGroup::rebuild()
{
    m_tiles.clear();
    catalogDropLater(m_retry);
    catalogDropLater(m_noProduct);
    // Read while the old grid is still in place, because the scroll range belongs to that content.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The deletion must wait: tap calls rebuild while the tapped tile's signal is still running,
    // and the product it works with is held by that tile's connection.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    // Both start hidden, so each branch below shows just its own part and an early return leaves
    // nothing stale on screen.
    m_scroll->hide();
    m_busy->hide();
    if (!m_catalog)
        return;
    const CatalogState &state = m_catalog->state();
    if (holds_alternative<CatalogFetching>(state)) {
        m_busy->show();
        return;
    }
    if (holds_alternative<CatalogFetchFailure>(state)) {
        m_retry = catalogRetryText(*m_catalog, this);
        // The cast reaches the addWidget overload with a stretch, which QLayout lacks. The stretch
        // lets the text take the height of the hidden grid.
        static_cast<QVBoxLayout *>(layout())->addWidget(m_retry, 1);
        return;
    }
    const CatalogView *view = catalogViewOf(state);
    if (!view)
        return;
    // Filtered before the emptiness test, so a list made up only of hidden or unnamed products
    // also shows the "noData.noProduct" text.
    QList<Product> shown;
    for (const Product &product : view->products) {
        if (product.display && !product.name.isEmpty())
            shown.append(product);
    }
    if (shown.isEmpty()) {
        m_noProduct = catalogLabel(brevane::tr(QStringLiteral("noData.noProduct")), 14,
                                   QColor(CommonColor::textColor), this);
        m_noProduct->setObjectName(QStringLiteral("noProduct"));
        static_cast<QVBoxLayout *>(layout())->addWidget(m_noProduct, 1);
        return;
    }
    m_columns = catalogMenuColumns();
    const double textSize = catalogMenuTextSize();
    const QString mode = App::instance().mobileSettingBloc().data().columnDisplayName;
    auto *grid = new OptionGrid(m_columns, kProductTileRatio);
    grid->setObjectName(QStringLiteral("productGrid"));
    for (const Product &product : shown) {
        // m_lastCode is empty until the first accepted tap. Testing that first keeps a product
        // with an empty code from being marked as chosen.
        auto *tile = new CatalogProductTile(product, tileLabel(product, mode), textSize,
                                            !m_lastCode.isEmpty() && product.code == m_lastCode);
        connect(tile, &CatalogProductTile::tapped, this, [this, product] { tap(product); });
        grid->addTile(tile);
        m_tiles.append(tile);
    }
    m_scroll->setWidget(grid);
    m_scroll->show();
    // The scroll bar bounds the value to its range, so a position beyond the end of a shorter list
    // is cut to the last possible one.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void ProductGroup::tap(const Product &product)
{
    // Returns before m_lastCode changes, so the earlier choice stays marked and the owner hears
    // nothing.
    if (product.isSoldOut) {
        SnackBarUtil::createSnackBar(brevane::tr(QStringLiteral("clientNotification.itemSoldOut")))
            ->showOn(window());
        return;
    }
    // Set before the callback, so that a rebuild the owner sets off from there already marks the
    // new tile.
    m_lastCode = product.code;
    if (m_onProduct)
        m_onProduct(product);
    // A pick need not change any state this group follows, so the mark is moved by a direct call.
    rebuild();
}

} // namespace brevane::mobile
