/*
 * Shows the products of the selected subcategory as a scrolling grid beside the subcategory list,
 * and passes taps on to a callback or, for sold-out items, to a notice. Catalog states enter
 * through onState() and stock changes through refreshStock(); both run the products through
 * shownProducts(), compare the result with what is drawn, and call rebuildGrid() only on a
 * difference. m_shownProducts and m_shownSubCategory record what is drawn, so they have to be
 * updated with every rebuild. The nested Grid places the cells itself and sets its own minimum
 * height, which is what makes the scroll area scroll.
 */
#include "app/view_desktop/screens/order/catalog/products_group_widget.h"

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/order_action_button/order_action_button_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_desktop/screens/order/catalog/product_cell.h"
#include "app/view_desktop/screens/order/catalog/sub_category_widget.h"
#include "app/view_desktop/view_desktop_log.h"
#include "app/widgets/window_helper.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

namespace brevane {

// The grid's body: lays its cells out in rows of `columns`, each cell half as high as wide, and
// is as high as its rows.
class ProductsGroupWidget::Grid : public QWidget
{
public:
    // At least one column, since the row and cell sizes divide by this number.
    Grid(qint64 columns, QWidget *parent) : QWidget(parent), m_columns(std::max<qint64>(1, columns))
    {
        setObjectName(QStringLiteral("gridview_product"));
    }
    // Only records the cell; its place is set in the next resizeEvent(). The grid is therefore
    // filled before it goes into the scroll area.
    void add(QWidget *cell) { m_cells.append(cell); }
    int rows() const { return int((m_cells.size() + m_columns - 1) / m_columns); }
    int heightFor(int width) const
    {
        // Rounded up so that the last row is not cut. With 7 cells in 3 columns and a width of
        // 300, there are 3 rows of cells 100 wide; at half that height each, the grid is 150 high.
        return int(std::ceil(rows() * (width / double(m_columns)) / kCellAspectRatio));
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightFor(width); }
    QSize sizeHint() const override { return {width(), heightFor(width())}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const double cellWidth = width() / double(m_columns);
        const double cellHeight = cellWidth / kCellAspectRatio;
        // Both edges of a cell are rounded from their exact positions and the size is their
        // difference, so neighbours share an edge without gaps or overlaps. A width of 100 in 3
        // columns has edges at 0, 33, 67 and 100, giving cells 33, 34 and 33 wide.
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            const int row = int(i / m_columns);
            const int column = int(i % m_columns);
            const int left = int(std::lround(column * cellWidth));
            const int top = int(std::lround(row * cellHeight));
            m_cells[i]->setGeometry(left, top, int(std::lround((column + 1) * cellWidth)) - left,
                                    int(std::lround((row + 1) * cellHeight)) - top);
        }
        // The scroll area stretches its widget to the viewport but not below this minimum, so rows
        // that do not fit can be scrolled to. Setting it only when it differs avoids needless
        // layout passes from within a resize.
        const int wanted = heightFor(width());
        if (minimumHeight() != wanted)
            setMinimumHeight(wanted);
    }

private:
    qint64 m_columns;
    QList<QWidget *> m_cells;
};

namespace {

// Whether two product lists draw the same cells. Products compare by name, code, price and
// options only; a cell also shows the stock, the sold-out mark, the short names and the colours.
bool productGridCellsSame(const QList<Product> &a, const QList<Product> &b)
{
    if (a.size() != b.size())
        return false;
    // Compared place by place, so the same products in another order count as different. A field
    // that a cell newly draws has to be added here, or a change to it alone would leave the old
    // cells up.
    for (qsizetype i = 0; i < a.size(); ++i) {
        const Product &x = a[i];
        const Product &y = b[i];
        if (!(x == y) || x.display != y.display || x.isSoldOut != y.isSoldOut ||
            x.remainingQuantity != y.remainingQuantity || x.aboveShortName != y.aboveShortName ||
            x.belowShortName != y.belowShortName || x.color != y.color ||
            x.txtColor != y.txtColor || x.taxValue != y.taxValue || x.serviceFlag != y.serviceFlag)
            return false;
    }
    return true;
}

} // namespace

ProductsGroupWidget::ProductsGroupWidget(CatalogBloc &catalogBloc, ProductTap onPressProduct,
                                         bool isShowSoldOut, SoldOutNotice notifySoldOutItem,
                                         OrderActionButtonBloc *soldOutMode, QWidget *parent)
    : QWidget(parent), m_catalog(&catalogBloc), m_soldOutMode(soldOutMode),
      m_onPressProduct(std::move(onPressProduct)), m_notify(std::move(notifySoldOutItem)),
      m_showSoldOut(isShowSoldOut)
{
    setObjectName(QStringLiteral("productsGroup"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(WindowHelper::adaptiveSize(4));
    m_subCategories = new SubCategoryWidget(catalogBloc, this);
    row->addWidget(m_subCategories);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("productGridArea"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The single arg() fills %1; the two-value arg() then fills %2 with the border colour and %3
    // with the background. The object name in the selector keeps the style off the widgets inside
    // the area.
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea#productGridArea{background:%3;border:%1px solid %2;}")
            .arg(WindowHelper::adaptiveSize(1))
            .arg(QColor(CommonColor::greyBorder).name(), QColor(CommonColor::white).name()));
    row->addWidget(m_scroll, 1);
    connect(m_catalog, &BlocBase::stateChanged, this, &ProductsGroupWidget::onState);
    onState();
}

void ProductsGroupWidget::tapProduct(const Product &product)
{
    // A sold-out product is stopped here only if there is a notice to show and sold-out mode is
    // off; a missing mode holder counts as off. In that mode, or without a notice, the tap goes
    // through like any other.
    if (product.isSoldOut && m_notify) {
        const bool soldOutMode = m_soldOutMode && m_soldOutMode->isSoldOutMode();
        if (!soldOutMode) {
            m_notify(brevane::tr(QStringLiteral("clientNotification.itemSoldOut")));
            return;
        }
    }
    if (m_onPressProduct)
        m_onPressProduct(product);
}

void ProductsGroupWidget::setStockShown(StockShown shown)
{
    m_stockShown = std::move(shown);
    refreshStock();
}

void ProductsGroupWidget::refreshStock()
{
    // Nothing is redrawn before a grid is up or during a fetch; onState() applies the stock
    // function itself when the result arrives.
    if (!m_catalog || !m_shown || !m_shownSubCategory ||
        holds_alternative<CatalogFetching>(m_catalog->state()))
        return;
    const QList<Product> products = shownProducts(viewOf(m_catalog->state()).products);
    if (productGridCellsSame(m_shownProducts, products))
        return;
    // The subcategory has not changed, so its column count is reused, and the grid is not sent to
    // the top as it is after a selection.
    rebuildGrid(products, m_shownSubCategory->totalColumns);
    m_shownProducts = products;
}

QList<Product> ProductsGroupWidget::shownProducts(const QList<Product> &products) const
{
    if (!m_stockShown)
        return products;
    QList<Product> shown;
    shown.reserve(products.size());
    // Empty grid places skip the stock function but stay in the list, since each cell's position
    // follows from its index.
    for (const Product &product : products)
        shown.append(product.display ? m_stockShown(product) : product);
    return shown;
}

void ProductsGroupWidget::onState()
{
    if (!m_catalog)
        return;
    const CatalogState &state = m_catalog->state();
    // The fetching state carries no view: the grid stays as it is until the result arrives.
    if (holds_alternative<CatalogFetching>(state))
        return;
    const CatalogView &view = viewOf(state);
    // The order of the tests matters: the column count is read only once a subcategory is known to
    // be selected.
    const bool show = view.selectedCategory && view.selectedSubCategory &&
                      view.selectedSubCategory->totalColumns > 0;
    if (!show) {
        if (const auto *failure = get_if<ProductFetchFailure>(&state))
            qCInfo(lcViewDesktop).noquote() << "products not loaded:" << failure->error;
        if (m_shown || m_grid) {
            // Taken out of the scroll area first, so that the grid belongs to this panel when it
            // is deleted. The cells are its children and go with it, hence the clearing of
            // m_cells.
            m_scroll->takeWidget();
            delete m_grid;
            m_grid = nullptr;
            m_cells.clear();
            m_shownProducts.clear();
            m_shownSubCategory.reset();
        }
        m_shown = false;
        return;
    }
    const QList<Product> products = shownProducts(view.products);
    // The lists are compared after the stock function, as m_shownProducts holds what was drawn,
    // not what the catalog sent. Another subcategory forces a rebuild even with equal products,
    // because its column count may differ.
    if (!m_shown || !productGridCellsSame(m_shownProducts, products) ||
        m_shownSubCategory != view.selectedSubCategory) {
        rebuildGrid(products, view.selectedSubCategory->totalColumns);
        m_shownProducts = products;
        m_shownSubCategory = view.selectedSubCategory;
        m_shown = true;
    }
    // Only these two results move the grid to the top, whether or not it was rebuilt; other states
    // start no scrolling.
    if (holds_alternative<CategorySelectRequestSuccess>(state) ||
        holds_alternative<GetListProductByClassRequestedSuccess>(state))
        scrollToTop();
}

void ProductsGroupWidget::rebuildGrid(const QList<Product> &products, qint64 columns)
{
    m_scroll->takeWidget();
    delete m_grid;
    m_cells.clear();
    m_grid = new Grid(columns, nullptr);
    // Each tap holds its own copy of the product and a guarded pointer to the panel, so it does
    // nothing once the panel is gone.
    QPointer<ProductsGroupWidget> self(this);
    for (const Product &product : products) {
        auto *cell = new ProductCell(
            product, m_showSoldOut,
            [self, product] {
                if (self)
                    self->tapProduct(product);
            },
            m_grid);
        m_grid->add(cell);
        m_cells.append(cell);
    }
    // Handed over only when filled, so the first layout already knows the number of rows. The
    // scroll area owns the grid from here.
    m_scroll->setWidget(m_grid);
}

void ProductsGroupWidget::scrollToTop()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Created on first use and then reused, so there is only one animation writing to the scroll
    // bar.
    if (!m_scrollAnimation) {
        m_scrollAnimation = new QVariantAnimation(this);
        m_scrollAnimation->setDuration(kScrollToTopMs);
        // Fast out, slow in.
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
        m_scrollAnimation->setEasingCurve(curve);
        connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) {
                    m_scroll->verticalScrollBar()->setValue(value.toInt());
                });
    }
    // Stopped before the position is read, so a run still under way cannot move the bar between
    // here and the new start. A second selection in mid-scroll continues from where the bar
    // stands, say from 120 to 0.
    m_scrollAnimation->stop();
    if (bar->value() == 0)
        return;
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(0);
    m_scrollAnimation->start();
}

} // namespace brevane
