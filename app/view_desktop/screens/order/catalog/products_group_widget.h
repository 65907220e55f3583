#pragma once

#include "app/domain/catalog/product.h"
#include "app/domain/catalog/sub_category.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVariantAnimation;

namespace brevane {

class CatalogBloc;
class OrderActionButtonBloc;
class ProductCell;
class SubCategoryWidget;

// The products panel: the sub-category column (for an expanded category) beside the product
// grid of the current sub-category, `total_columns` cells to a row, each twice as wide as high.
// After a category or sub-category is chosen the grid scrolls back to the top.
//
// A product tap passes the order-level guard; then a sold-out product only shows the sold-out
// notice (when the panel has one and sold-out mode is off), and every other tap goes to
// `onPressProduct`.
class ProductsGroupWidget : public QWidget
{
    Q_OBJECT
public:
    using ProductTap = std::function<void(const Product &product)>;
    using SoldOutNotice = std::function<void(const QString &message)>;

    // `soldOutMode` is the order screen's sold-out mode (none on screens without one).
    ProductsGroupWidget(CatalogBloc &catalogBloc, ProductTap onPressProduct, bool isShowSoldOut,
                        SoldOutNotice notifySoldOutItem = {},
                        OrderActionButtonBloc *soldOutMode = nullptr, QWidget *parent = nullptr);

    QScrollArea *grid() const { return m_scroll; }
    SubCategoryWidget *subCategories() const { return m_subCategories; }
    QList<ProductCell *> cells() const { return m_cells; }
    // Runs the tap rule for `product`, as a tap on its cell does once the guard let it through.
    void tapProduct(const Product &product);
    // How a catalog product is shown and tapped: the order screen shows the stock its open
    // order leaves. Call refreshStock() when that changes.
    using StockShown = std::function<Product(const Product &product)>;
    void setStockShown(StockShown shown);
    void refreshStock();

    static constexpr double kCellAspectRatio = 2.0;
    static constexpr int kScrollToTopMs = 200;

private:
    class Grid;
    void onState();
    void rebuildGrid(const QList<Product> &products, qint64 columns);
    void scrollToTop();

    QList<Product> shownProducts(const QList<Product> &products) const;

    QPointer<CatalogBloc> m_catalog;
    StockShown m_stockShown;
    QPointer<OrderActionButtonBloc> m_soldOutMode;
    ProductTap m_onPressProduct;
    SoldOutNotice m_notify;
    bool m_showSoldOut;
    SubCategoryWidget *m_subCategories;
    QScrollArea *m_scroll;
    Grid *m_grid = nullptr;
    QList<ProductCell *> m_cells;
    QVariantAnimation *m_scrollAnimation = nullptr;
    // What the grid shows, so that states that change nothing in it leave the cells alone.
    QList<Product> m_shownProducts;
    std::optional<SubCategory> m_shownSubCategory;
    bool m_shown = false;
};

} // namespace brevane
