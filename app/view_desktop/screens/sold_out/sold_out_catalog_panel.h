#pragma once

#include "app/domain/catalog/product.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace brevane {

class CatalogBloc;
class CommentGrid;

// The catalog side of the restock screen: the products of the chosen category (and
// sub-category) above the category buttons. A tap on a product, on sale or not, picks it.
class SoldOutCatalogPanel : public QWidget
{
    Q_OBJECT
public:
    SoldOutCatalogPanel(CatalogBloc *catalogBloc, std::function<void(const Product &)> onProduct,
                        QWidget *parent = nullptr);

    // The product cells shown now (each behind its role guard), by product code.
    QWidget *productCell(const QString &code) const;
    int productCount() const;
    QWidget *categoryButton(const QString &name) const;

private:
    void rebuild();

    QPointer<CatalogBloc> m_bloc;
    std::function<void(const Product &)> m_onProduct;
    CommentGrid *m_products = nullptr;
    CommentGrid *m_subCategories = nullptr;
    CommentGrid *m_categories = nullptr;
};

} // namespace brevane
