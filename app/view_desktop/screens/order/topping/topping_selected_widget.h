#pragma once

#include "app/domain/catalog/product.h"
#include "app/domain/catalog/product_option_item.h"

#include <QPointer>
#include <QWidget>

namespace brevane {

class CatalogBloc;
class KeyButton;

// One chip of the option wizard's strip of chosen items: "x" and the chosen quantity before the
// item's short name (the second short name below when it has one) on a light grey chip with a
// dotted border, and a remove key beside it that takes the item back.
class ToppingSelectedWidget : public QWidget
{
    Q_OBJECT
public:
    ToppingSelectedWidget(Product product, ProductOptionItem item, CatalogBloc &catalogBloc,
                          QWidget *parent = nullptr);

    const ProductOptionItem &item() const { return m_item; }
    // The first line: "x2 Beef".
    QString text() const;
    bool hasSecondLine() const;
    KeyButton *removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Product m_product;
    ProductOptionItem m_item;
    QPointer<CatalogBloc> m_catalogBloc;
    KeyButton *m_remove;
};

} // namespace brevane
