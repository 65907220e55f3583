#pragma once

#include "app/domain/catalog/product.h"
#include "app/domain/order/order_item.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace brevane {
class PurchaseProductBloc;
}

namespace brevane::mobile {

// One new line of the order-add basket: its quantity in a cell of its own, the product's name,
// the chosen options on two levels with their comments, the line's comments, the line and unit
// prices and a mark in the colour of its print choice. The selected line has a blue border.
// A tap on the row selects it; a tap on an option row selects it too and reports the option.
// The quantity cell keeps its taps. What the row draws is its look: a line with the same look
// is shown by the same row, given the line, its index and the selection.
class ProductMenuRow : public QWidget
{
    Q_OBJECT
public:
    struct Callbacks
    {
        // A tap on the row: the row's index and line.
        std::function<void(qsizetype index, const OrderItem &line)> onTap;
        // A tap on the row of item `itemIndex` of option group `groupIndex`.
        std::function<void(qsizetype groupIndex, qsizetype itemIndex,
                           const ProductOptionItem &item)>
            onOption;
    };

    ProductMenuRow(OrderItem line, qsizetype index, Callbacks callbacks, qsizetype selectedIndex,
                   QString storeCode, QWidget *parent = nullptr);

    // One text under the name: an option row (a first-level item `itemIndex` of group
    // `groupIndex`, or one of its second-level items) or a comment.
    struct Detail
    {
        QString text;
        qreal size = 14;
        int indent = 0;
        bool option = false;
        bool firstLevel = false;
        qsizetype groupIndex = -1;
        qsizetype itemIndex = -1;
        bool operator==(const Detail &) const = default;
    };
    // Everything the row draws of its line, but the selection and the print mark.
    struct Look
    {
        QString quantity;
        QString name;
        QList<Detail> details;
        QString total;
        QString unit;
        bool operator==(const Look &) const = default;
    };
    static Look lookOf(const OrderItem &line);
    const Look &look() const { return m_look; }
    // Shows `line` at `index` with `selectedIndex` selected; the line must have the row's look.
    void setPlace(const OrderItem &line, qsizetype index, qsizetype selectedIndex);

    const OrderItem &line() const { return m_line; }
    qsizetype index() const { return m_index; }
    bool isSelectedLine() const { return m_selectedIndex >= 0 && m_selectedIndex == m_index; }
    QWidget *quantityCell() const { return m_quantity; }
    QString quantityText() const;
    QString nameText() const;
    // The option and comment texts under the name, top to bottom, as drawn.
    QStringList detailTexts() const;
    // The option rows (first level first, then each of its second-level rows), top to bottom.
    const QList<QWidget *> &optionRows() const { return m_optionRows; }
    QString totalText() const;
    QString unitText() const;
    QColor printMarkColor() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    OrderItem m_line;
    Look m_look;
    qsizetype m_index;
    Callbacks m_callbacks;
    qsizetype m_selectedIndex;
    QString m_storeCode;
    QWidget *m_quantity = nullptr;
    QLabel *m_name = nullptr;
    QList<QLabel *> m_details;
    QList<QWidget *> m_optionRows;
    QLabel *m_total = nullptr;
    QLabel *m_unit = nullptr;
    bool m_pressed = false;
};

// The basket of the order-add screen: one ProductMenuRow per new line while the basket is shown,
// nothing while it is busy or the option page owns it. Each build brings the selected line into
// view. Rows are kept, out of sight while nothing is shown, and a row is made again only for a
// line that looks different, so a change of one line of a long basket redraws that line. A tap on a
// line selects it and hands its product to the owner; a tap on an option with a second level opens
// that level's option page.
class PurchaseMenuList : public QWidget
{
    Q_OBJECT
public:
    PurchaseMenuList(PurchaseProductBloc &basket,
                     std::function<void(const std::shared_ptr<Product> &product)> onLine,
                     QString storeCode, QWidget *parent = nullptr);

    const QList<ProductMenuRow *> &rows() const { return m_rows; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // Brings row `index` into view; an index with no row is ignored.
    void scrollToIndex(qsizetype index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void openSecondLevel(qsizetype groupIndex, qsizetype itemIndex, const ProductOptionItem &item);

    QPointer<PurchaseProductBloc> m_basket;
    std::function<void(const std::shared_ptr<Product> &)> m_onLine;
    QString m_storeCode;
    QScrollArea *m_scroll;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    // The selected line the list keeps in view while its rows settle into their sizes.
    qsizetype m_followed = -1;
    // The rows shown; while nothing is shown they wait in m_kept.
    QList<ProductMenuRow *> m_rows;
    QList<ProductMenuRow *> m_kept;
};

} // namespace brevane::mobile
