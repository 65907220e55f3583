#pragma once

#include "app/domain/catalog/product.h"

#include <QWidget>

#include <functional>

namespace brevane {

// One cell of the product grid. A product shows its short names (the stock left as " (xN)" when
// it is counted), struck through when sold out and the panel shows that, on its own colour, with
// a small amber tax label in the bottom-left corner ("10% [S]" with the service charge). An empty
// grid place is a white-bordered box that takes no taps. Product taps pass the order-level guard.
class ProductCell : public QWidget
{
    Q_OBJECT
public:
    ProductCell(const Product &product, bool showSoldOut, std::function<void()> onTap,
                QWidget *parent = nullptr);

    // The cell's two lines: the second is empty when the product has no lower short name.
    static QString firstLine(const Product &product);
    static QString secondLine(const Product &product);
    // "10%", "8%" for 8.5, "10% [S]" with the service charge.
    static QString taxLabel(const Product &product);

    const Product &product() const { return m_product; }
    bool isStruckThrough() const { return m_struck; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Product m_product;
    QWidget *m_tax = nullptr;
    bool m_struck = false;
};

} // namespace brevane
