#pragma once

#include "app/application/catalog/catalog_state.h"
#include "app/domain/catalog/product.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QScrollArea;

namespace brevane {
class CatalogBloc;
}

namespace brevane::mobile {

class GradientButtonMb;

// The catalog view of a state that carries the category tree (the loaded catalog, a category or
// sub-category chosen, the categories alone); none for the others.
const CatalogView *catalogViewOf(const CatalogState &state);

// The catalog's retry text: shown when the catalog could not be loaded; a tap loads it again.
QLabel *catalogRetryText(CatalogBloc &catalog, QWidget *parent);

// The handheld menu settings, each with its fallback: the product grid's columns (at least one),
// the tile text size, and whether the categories show as a grid.
int catalogMenuColumns();
double catalogMenuTextSize();
bool catalogCategoryExpand();

// The category buttons of the order-add screen: every category of the catalog, the selected one
// highlighted, as a 4-column grid when "CATEGORY_EXPAND" is on, else as one scrolling row. A tap
// selects the category.
class CategoryGroup : public QWidget
{
    Q_OBJECT
public:
    explicit CategoryGroup(CatalogBloc &catalog, QWidget *parent = nullptr);

    bool isGridLayout() const { return m_grid; }
    const QList<GradientButtonMb *> &buttons() const { return m_buttons; }
    QLabel *retryText() const { return m_retry; }
    // The names on the buttons, in order.
    QStringList names() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void fitGridHeight();

    QPointer<CatalogBloc> m_catalog;
    QScrollArea *m_scroll;
    QLabel *m_retry = nullptr;
    QList<GradientButtonMb *> m_buttons;
    bool m_grid = false;
    int m_gridRows = 0;
};

// The sub-category strip: shown only for an expanded category, one scrolling row of its
// sub-categories, the selected one highlighted. A tap shows the sub-category's products.
class SubCategoryGroup : public QWidget
{
    Q_OBJECT
public:
    explicit SubCategoryGroup(CatalogBloc &catalog, QWidget *parent = nullptr);

    const QList<GradientButtonMb *> &buttons() const { return m_buttons; }
    QLabel *retryText() const { return m_retry; }
    QStringList names() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    QPointer<CatalogBloc> m_catalog;
    QScrollArea *m_scroll;
    QLabel *m_retry = nullptr;
    QList<GradientButtonMb *> m_buttons;
};

// One product tile of the grid.
class CatalogProductTile : public QWidget
{
    Q_OBJECT
public:
    CatalogProductTile(const Product &product, const QString &label, double textSize, bool selected,
                       QWidget *parent = nullptr);

    const Product &product() const { return m_product; }
    GradientButtonMb *button() const { return m_button; }
    QLabel *label() const { return m_label; }

Q_SIGNALS:
    void tapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Product m_product;
    GradientButtonMb *m_button;
    QLabel *m_label;
};

// The product grid: the shown products of the current sub-category ("COLUMN_MENU" columns, tiles
// half again as wide as high) named in the handheld's display mode, a counted product with what
// is left, a sold-out one struck through. A tap on a sold-out tile only tells so; another tap
// highlights the tile and hands the product to the owner.
class ProductGroup : public QWidget
{
    Q_OBJECT
public:
    ProductGroup(CatalogBloc &catalog, std::function<void(const Product &)> onProduct,
                 QWidget *parent = nullptr);

    const QList<CatalogProductTile *> &tiles() const { return m_tiles; }
    CatalogProductTile *tileOf(const QString &code) const;
    QLabel *retryText() const { return m_retry; }
    QLabel *noProductText() const { return m_noProduct; }
    bool isBusy() const;
    int columns() const { return m_columns; }
    QString lastTappedCode() const { return m_lastCode; }

    // The tile's label: the product's name in `mode`, with " (x<left>)" for a counted product.
    static QString tileLabel(const Product &product, const QString &mode);

private:
    void rebuild();
    void tap(const Product &product);

    QPointer<CatalogBloc> m_catalog;
    std::function<void(const Product &)> m_onProduct;
    QScrollArea *m_scroll;
    QProgressBar *m_busy;
    QLabel *m_retry = nullptr;
    QLabel *m_noProduct = nullptr;
    QList<CatalogProductTile *> m_tiles;
    QString m_lastCode;
    int m_columns = 4;
};

} // namespace brevane::mobile
